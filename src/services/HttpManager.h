#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace services {

// The signed login requests of start-up: the account service turns a device identity or a stored
// social sign into an account token, the user centre turns that token into the user-centre token
// and user group. Each request is an HTTP GET whose query carries the parameters, the channel id,
// a timestamp, the system language and an MD5 signature over the sorted parameters and the
// service's signing key. Each service has one response slot, used once and cleared.
// A component singleton on the object "HttpManager"; main thread only.
class HttpManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "HttpManager";
  // Parameters in insertion order.
  using Params = std::vector<std::pair<std::string, std::string>>;
  using Handler = std::function<void(int code, const std::string& content, int ext)>;
  using LoginResult = std::function<void(int code, int bindState, const std::string& token)>;

  // Settings (scene or template fields); the secrets are never logged.
  std::string SDK_URL = "https://127.0.0.1:8443";
  std::string SDK_Channel = "00000000000000000000000000000001";
  std::string SDK_Secret = "00000000000000000000000000000002";
  std::string UC_URL = "https://127.0.0.1:8444";
  std::string UC_Channel = "00000000000000000000000000000003";
  std::string UC_Secret = "00000000000000000000000000000004";
  std::string Test_UC_URL = "http://127.0.0.1:8081";
  std::string Test_UC_Channel = "00000000000000000000000000000005";
  std::string Test_UC_Secret = "00000000000000000000000000000006";

  // The tag of the last account-service request: 1 device, 2 Facebook, 3 Google, 4 Apple.
  int ext = 0;

  static HttpManager& GetInstance(engine::Engine& engine);

  // The account-service login; `success` gets (0, 0, token), (-1, result, "resultCode") on a
  // refusal, (-1, 999, "json resolve faild") for an unreadable reply, (-1, 400, error text) when
  // the request fails.
  void HttpSDKLogin(LoginResult success);
  void SendToSDK(Params param, Handler callback, int tag);
  // `urlName` is a path beginning with "/".
  void SendToUC(const std::string& urlName, Params param, Handler callback);

  // The account-service response handler used by HttpSDKLogin.
  void RequestCallback(int state, const std::string& result, int tag);
  // Hands a response to the waiting handler of the service that sent it, once.
  void HttpResponse(int code, const std::string& content, bool isUC);
  engine::Task GetRequest(std::string url, bool isUC);

  const std::string& GetUCURL() const;
  const std::string& GetUCChannel() const;
  const std::string& GetUCSecret() const;

  // Query building and signing.
  static std::string TranslateData(const Params& tParams);
  static std::string GetPacketSign(const Params& tParams, std::string_view signKey);
  static std::vector<std::string> SortNetData(const Params& params);
  static std::string MD5(std::string_view text);

 private:
  // Adds each of the common keys the caller left out, then the signature.
  void Complete(Params& param, bool withVersion, const std::string& channel,
                const std::string& secret) const;

  Handler callback;
  Handler uc_callback;
  LoginResult OnSDKLoginSuccess;
};

}  // namespace services

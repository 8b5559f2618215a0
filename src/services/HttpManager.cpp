#include "services/HttpManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>

#include "engine/core/Digest.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/web/WebForm.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequests.h"
#include "host/AnalyticsEvents.h"
#include "host/VelGlobal.h"
#include "services/LoginAnswer.h"

namespace services {
namespace {

using engine::Log;

bool Has(const HttpManager::Params& params, std::string_view key) {
  return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.first == key; });
}

// A value the caller already supplied is kept, so Complete's defaults can be overridden.
void AddMissing(HttpManager::Params& params, std::string key, std::string value) {
  if (!Has(params, key)) params.emplace_back(std::move(key), std::move(value));
}

// Letters compare without regard to case first; a lower-case letter then sorts before its
// capital.
bool KeyLess(const std::string& a, const std::string& b) {
  // Takes unsigned char because tolower is undefined for negative values other than EOF.
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(),
      [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
  if (less || greater) return less;
  // Reached only when the keys differ at most in case. The first letter that differs decides, so
  // the order runs a, A, b, B, and aB comes before Ab.
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](unsigned char x, unsigned char y) { return std::islower(x) && std::isupper(y); });
}

std::string WithoutQuery(const std::string& url) {
  return url.substr(0, url.find('?'));
}

}  // namespace

HttpManager& HttpManager::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<HttpManager>::Get(engine);
}

std::string HttpManager::MD5(std::string_view text) {
  return engine::Digest::Md5Hex(engine::Digest::BytesOf(text)).value_or("");
}

std::vector<std::string> HttpManager::SortNetData(const Params& params) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : params) keys.push_back(key);
  std::stable_sort(keys.begin(), keys.end(), KeyLess);
  return keys;
}

// Joins key=value pairs in sorted key order with no separator, appends signKey and hashes the
// result: b=2 and a=1 with key K hash the text a=1b=2K.
std::string HttpManager::GetPacketSign(const Params& tParams, std::string_view signKey) {
  std::string text;
  for (const std::string& key : SortNetData(tParams)) {
    const auto entry =
        std::find_if(tParams.begin(), tParams.end(), [&](const auto& p) { return p.first == key; });
    text += key + "=" + entry->second;
  }
  text += signKey;
  return MD5(text);
}

// Keys and values are percent-encoded, so that any text (an account name with a space, a sign
// with "&" or "+") reaches the service as it was given; the signature covers them unencoded.
std::string HttpManager::TranslateData(const Params& tParams) {
  engine::WebForm query;
  for (const auto& [key, value] : tParams) query.AddField(key, value);
  return tParams.empty() ? std::string() : "?" + query.UrlEncoded();
}

const std::string& HttpManager::GetUCURL() const {
  // The address, channel and secret switch on the same flag, so a request does not mix the two
  // sets.
  return host::VelGlobal::IsUseSDK ? UC_URL : Test_UC_URL;
}
const std::string& HttpManager::GetUCChannel() const {
  return host::VelGlobal::IsUseSDK ? UC_Channel : Test_UC_Channel;
}
const std::string& HttpManager::GetUCSecret() const {
  return host::VelGlobal::IsUseSDK ? UC_Secret : Test_UC_Secret;
}

void HttpManager::Complete(Params& param, bool withVersion, const std::string& channel,
                           const std::string& secret) const {
  using namespace std::chrono;
  if (withVersion) AddMissing(param, "version", host::VelGlobal::Version);
  AddMissing(param, "channel", channel);
  AddMissing(
      param, "timestamp",
      std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count()));
  AddMissing(param, "lang",
             std::to_string(static_cast<int>(engine().application().systemLanguage())));
  // Done last, since the signature has to cover the parameters added above; a sig supplied by the
  // caller is left as it is.
  if (!Has(param, "sig")) {
    const std::string sig = GetPacketSign(param, secret);
    param.emplace_back("sig", sig);
  }
}

void HttpManager::HttpSDKLogin(LoginResult success) {
  OnSDKLoginSuccess = std::move(success);
  engine::Preferences& prefs = engine().preferences();
  const int bound = prefs.GetInt("LM_ISBIND", 0);
  const std::string google = prefs.GetString("gg_sign");
  const std::string facebook = prefs.GetString("fb_sign");
  const std::string apple = prefs.GetString("ap_sign");
  Log::Info("LM_ISBIND = " + std::to_string(bound));
  Params param;
  int tag = 1;
  // An unbound account, or a bound one with no stored sign, logs in by a hash of the device id
  // with tag 1. Otherwise the first stored sign wins, in the order gg_sign (tag 3), fb_sign (tag
  // 2), ap_sign (tag 4).
  if (bound == 0 || (google.empty() && facebook.empty() && apple.empty())) {
    param.emplace_back("user_sign", MD5(engine().application().deviceUniqueIdentifier()));
  } else if (!google.empty()) {
    param.emplace_back("gg_sign", google);
    tag = 3;
  } else if (!facebook.empty()) {
    param.emplace_back("fb_sign", facebook);
    tag = 2;
  } else {
    param.emplace_back("ap_sign", apple);
    tag = 4;
  }
  SendToSDK(
      std::move(param),
      [this](int state, const std::string& result, int t) { RequestCallback(state, result, t); },
      tag);
}

void HttpManager::SendToSDK(Params param, Handler handler, int tag) {
  callback = std::move(handler);
  ext = tag;
  Complete(param, true, SDK_Channel, SDK_Secret);
  const std::string url = SDK_URL + "/login" + TranslateData(param);
  // The query carries the account sign and the signature, so only the part before it is logged.
  Log::Info(WithoutQuery(url) + " <<< sdk url");
  StartTask(GetRequest(url, false));
}

void HttpManager::SendToUC(const std::string& urlName, Params param, Handler handler) {
  uc_callback = std::move(handler);
  Complete(param, false, GetUCChannel(), GetUCSecret());
  const std::string url = GetUCURL() + urlName + TranslateData(param);
  Log::Info(WithoutQuery(url) + " <<< uc url");
  StartTask(GetRequest(url, true));
}

engine::Task HttpManager::GetRequest(std::string url, bool isUC) {
  const std::shared_ptr<engine::WebRequest> request = engine().web().Get(std::move(url));
  co_await engine::WaitForRequest(request);
  if (request->succeeded()) {
    Log::Info("111111111111111");
    HttpResponse(200, request->text(), isUC);
  } else {
    Log::Warning("###### Send :" + request->error());
    HttpResponse(-1, request->error(), isUC);
  }
}

void HttpManager::HttpResponse(int code, const std::string& content, bool isUC) {
  Log::Info("2222222222222222");
  Handler handler;
  if (isUC) {
    Log::Info("333333333333333");
    // The slot is emptied before the handler runs, so a handler that sends another request can
    // store its successor here without it being cleared afterwards.
    handler = std::exchange(uc_callback, nullptr);
    if (handler) Log::Info("44444444444444444");
  } else {
    handler = std::exchange(callback, nullptr);
    if (handler) Log::Info("55555555555555");
  }
  if (handler) handler(code, content, ext);
}

void HttpManager::RequestCallback(int state, const std::string& result, int /*tag*/) {
  LoginResult success = std::exchange(OnSDKLoginSuccess, nullptr);
  const auto report = [&](int code, int bindState, const std::string& token) {
    if (success) success(code, bindState, token);
  };
  if (state != 200) {
    report(-1, 400, result);
    return;
  }
  const std::optional<LoginAnswer> reply = LoginAnswer::Parse(result);
  const std::optional<int> resultCode = reply ? reply->Number("info", "result") : std::nullopt;
  const std::optional<std::string> token = reply ? reply->Text("data", "token") : std::nullopt;
  if (!resultCode || (*resultCode == 0 && !token)) {
    report(-1, 999, "json resolve faild");
    Log::Warning(!reply ? "SDK  ==> the reply is not a JSON object"
                        : "SDK  ==> the reply has no readable info.result or data.token");
    return;
  }
  if (*resultCode != 0) {
    report(-1, *resultCode, "resultCode");
    return;
  }
  Log::Info("SDK login: an account token arrived");
  host::AnalyticsEvents::AccountLoggedIn();
  report(0, 0, *token);
}

}  // namespace services

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "platform/AndroidGoogleSignInAccount.h"

namespace platform {

// Google sign-in through the Android plugin, which answers with a message to this component's
// scene object ("GoogleManager", kept across scene loads).
class GoogleManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GoogleManager";
  using SuccessCallback = std::function<void(const AndroidGoogleSignInAccount&)>;
  using ErrorCallback = std::function<void(const std::string&)>;

  static GoogleManager& Instance(engine::Engine& engine);

  void GoogleSignIn(const std::string& webClientId, SuccessCallback successCallback,
                    ErrorCallback errorCallback);
  void SignIn(const std::string& objName, const std::string& webClientId,
              SuccessCallback successCallback, ErrorCallback errorCallback);
  void OnSignInSuccess(const std::string& googleSignInAccountJson);
  void OnSignInError(const std::string& errorMsg);
  void ClearReferences();
  void test();

 protected:
  void Awake() override;

 private:
  SuccessCallback _successCallback;
  ErrorCallback _errorCallback;
};

}  // namespace platform

/*
 * Runs a Google sign-in as a request followed by a later message. Awake registers the two answer
 * messages, SignIn stores the handlers and starts the plugin, and the answer reaches one of the
 * two handlers. Both are cleared before either is called, so a request is answered at most once.
 */
#include "platform/GoogleManager.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "platform/PhoneDriver.h"
#include "sdk/GoogleSignInPlugin.h"

namespace platform {

using engine::Log;

GoogleManager& GoogleManager::Instance(engine::Engine& engine) {
  return engine::ComponentSingleton<GoogleManager>::Get(engine);
}

void GoogleManager::Awake() {
  // A missing or non-string argument becomes an empty string, which on the success path fails to
  // parse and ends as an error.
  auto text = [](const engine::MessageArgs& args) {
    const std::string* value = engine::MessageArg<std::string>(args, 0);
    return value != nullptr ? *value : std::string();
  };
  RegisterMessage(sdk::GoogleSignInPlugin::kSuccessMethod,
                  [this, text](const engine::MessageArgs& args) { OnSignInSuccess(text(args)); });
  RegisterMessage(sdk::GoogleSignInPlugin::kErrorMethod,
                  [this, text](const engine::MessageArgs& args) { OnSignInError(text(args)); });
}

void GoogleManager::GoogleSignIn(const std::string& webClientId, SuccessCallback successCallback,
                                 ErrorCallback errorCallback) {
  // The plugin answers to a scene object by name, so this object's own name brings the answer to
  // the handlers registered in Awake.
  SignIn(gameObject().name(), webClientId, std::move(successCallback), std::move(errorCallback));
}

void GoogleManager::SignIn(const std::string& objName, const std::string& webClientId,
                           SuccessCallback successCallback, ErrorCallback errorCallback) {
  // Stored before the plugin is called, so that even an immediate answer finds them.
  _successCallback = std::move(successCallback);
  _errorCallback = std::move(errorCallback);
  sdk::GoogleSignInPlugin& plugin = PhoneDriver::Phone(engine()).googleSignIn();
  try {
    plugin.SetReceiverObject(objName);
    plugin.SignIn(webClientId);
  } catch (const std::exception& e) {
    // No answer will come: the requester hears the failure instead of waiting for ever.
    Log::Error(std::string("--GoogleLogin----SignIn failed: ") + e.what());
    OnSignInError(e.what());
  }
}

void GoogleManager::OnSignInSuccess(const std::string& googleSignInAccountJson) {
  // The JSON carries the account's token: never logged.
  Log::Info("--GoogleLogin----googleSignInAccountJson = ");
  const std::optional<AndroidGoogleSignInAccount> account =
      AndroidGoogleSignInAccount::FromJson(googleSignInAccountJson);
  if (!account) {
    Log::Info("--GoogleLogin----account = ");
    // An unreadable account counts as a failed sign-in, so the requester still gets an answer,
    // with an empty message.
    OnSignInError("");
    return;
  }
  Log::Info("--GoogleLogin----account = " + account->ToString());
  // Moved out before the clearing, so the handler may start another sign-in without its new
  // handlers being wiped afterwards.
  SuccessCallback success = std::move(_successCallback);
  ClearReferences();
  if (success) success(*account);
}

void GoogleManager::OnSignInError(const std::string& errorMsg) {
  Log::Info("--GoogleLogin----errorMsg = " + errorMsg);
  // Same order as on success: take the handler, clear both slots, then call.
  ErrorCallback error = std::move(_errorCallback);
  ClearReferences();
  if (error) error(errorMsg);
}

void GoogleManager::ClearReferences() {
  _successCallback = nullptr;
  _errorCallback = nullptr;
}

void GoogleManager::test() { Log::Info("GoogleSignIn testttttttttttt"); }

}  // namespace platform

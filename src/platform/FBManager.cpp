#include "platform/FBManager.h"

#include "engine/log/Log.h"
#include "sdk/Phone.h"

namespace platform {
namespace {

using engine::Log;

sdk::FacebookSdk& Facebook() { return sdk::Phone::Current().facebook(); }
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void FBManager::FacebookInit() {
  if (Facebook().IsInitialized()) {
    Log::Info("Facebook IsInitialized");
    return;
  }
  // The lambda captures nothing and goes through Instance, so it holds no pointer to this object.
  Facebook().Init([] {
    Log::Info(std::string("loggedin = ") + TrueFalse(Facebook().IsLoggedIn()) +
              ",inited = " + TrueFalse(Facebook().IsInitialized()));
    FBManager::Instance().ActivateApp();
  });
}

void FBManager::ActivateApp() {
  if (Facebook().IsInitialized()) {
    Facebook().ActivateApp();
  } else {
    Log::Info("FacebookInit failed.");
  }
}

void FBManager::FacebookLogin(OnFBLoginSucced callback) {
  // There is one slot: a second login started before the first is answered sends both answers to
  // the newer handler.
  m_callback = std::move(callback);
  Facebook().LogInWithReadPermissions(
      {"public_profile", "email"},
      [](const sdk::FacebookLoginResult& result) { Instance().OnFacebookLoginCallback(result); });
}

void FBManager::OnFacebookLoginCallback(const sdk::FacebookLoginResult& result) {
  // The handler stays: a later login reuses the slot.
  // A login counts only once the SDK has finished starting: before that no session it reports
  // is one the app can use.
  const bool started = Facebook().IsInitialized();
  const std::optional<sdk::FacebookAccessToken> token =
      started && Facebook().IsLoggedIn() ? Facebook().CurrentAccessToken() : std::nullopt;
  if (token) {
    Log::Info("OnFacebookLoginCallback => " + token->userId);
    const std::string imageUrl = Facebook().CurrentProfileImageUrl().value_or("");
    if (m_callback) m_callback(0, token->tokenString, token->userId, imageUrl);
    return;
  }
  const std::string error =
      !started ? "the Facebook SDK has not finished starting" : result.error;
  Log::Info("OnFacebookLoginCallback failed => " + error);
  if (m_callback) m_callback(1, error, "", "");
}

void FBManager::FaceBookLogOut() {
  if (Facebook().IsLoggedIn()) Facebook().LogOut();
}

void FBManager::LoginEvent() {
  if (!Facebook().IsInitialized()) return;
  Log::Info("FBManager LoginEvent");
  Facebook().LogAppEvent("Login", std::nullopt, {});
}

void FBManager::Pay(double price, const std::string& payId, const std::string& orderId) {
  if (!Facebook().IsInitialized()) return;
  Facebook().LogPurchase(price, "USD", {{"payId", payId}, {"orderId", orderId}});
}

void FBManager::PayPurchase(double price, const std::string& payId, const std::string& orderId) {
  if (!Facebook().IsInitialized()) return;
  // Unlike Pay, this logs a named app event with the price as its value, and no currency is
  // passed.
  Facebook().LogAppEvent("fb_mobile_spent_credits", price,
                         {{"mygame_purchased_item", payId}, {"orderId", orderId}});
}

}  // namespace platform

/*
 * Offers one shared object for Facebook login and event logging. Login is asynchronous, and its
 * outcome arrives through the stored handler.
 */
#pragma once

#include <functional>
#include <string>

#include "sdk/FacebookSdk.h"
#include "services/Singleton.h"

namespace platform {

// Facebook login and app events. The SDK is initialised on first use of Instance.
class FBManager : public services::Singleton<FBManager> {
 public:
  using OnFBLoginSucced = std::function<void(int code, const std::string& token,
                                             const std::string& uId, const std::string& imageUrl)>;

  void Init() override { FacebookInit(); }
  // Can be called repeatedly: once the SDK is initialised, FacebookInit only logs and returns.
  void Initialize() { FacebookInit(); }
  void FacebookInit();
  void ActivateApp();
  void FacebookLogin(OnFBLoginSucced callback);
  void OnFacebookLoginCallback(const sdk::FacebookLoginResult& result);
  void FaceBookLogOut();
  void LoginEvent();
  void Pay(double price, const std::string& payId, const std::string& orderId);
  void PayPurchase(double price, const std::string& payId, const std::string& orderId);

 private:
  // Replaced by each FacebookLogin and kept after the answer, so it also keeps alive whatever the
  // handler captured.
  OnFBLoginSucced m_callback;
};

}  // namespace platform

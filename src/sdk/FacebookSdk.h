#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct FacebookAccessToken {
  std::string tokenString;
  std::string userId;
};

struct FacebookLoginResult {
  std::string error;  // "" on success
  bool cancelled = false;
};

// The Facebook login and app-events SDK. Answers arrive on the main thread.
class FacebookSdk {
 public:
  using Params = std::map<std::string, std::string>;

  virtual ~FacebookSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const FacebookLoginResult&)> done) = 0;
  virtual void LogOut() = 0;
  virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
  // The current profile's picture URL; none when there is no profile.
  virtual std::optional<std::string> CurrentProfileImageUrl() const = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<double> value,
                           const Params& params) = 0;
  virtual void LogPurchase(double amount, const std::string& currency, const Params& params) = 0;
};

}  // namespace sdk

/*
 * Declares a scripted Facebook SDK whose state is read directly but changes over frames. Init and
 * login results arrive later through the context's queue, so the getters keep their old answers
 * until then, while LogOut takes effect at once.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/FacebookSdk.h"
#include "sdk/SimulatorConfig.h"
#include "sdk/SimulatorContext.h"

namespace sdk {

// Facebook on the simulated phone: initialisation after some frames, then one scripted result
// per login (in order; the last one repeats).
class SimulatedFacebook : public FacebookSdk {
 public:
  // One scripted login result. On failure the token and picture are not applied, whatever they
  // hold.
  struct Login {
    std::string error;  // "" on success
    bool cancelled = false;
    FacebookAccessToken token;
    std::optional<std::string> picture;  // none: no profile
  };

  SimulatedFacebook(SimulatorContext& context, SimulatorConfig config);

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  bool IsLoggedIn() const override { return token_.has_value(); }
  void ActivateApp() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const FacebookLoginResult&)> done) override;
  void LogOut() override;
  std::optional<FacebookAccessToken> CurrentAccessToken() const override { return token_; }
  std::optional<std::string> CurrentProfileImageUrl() const override { return picture_; }
  void LogAppEvent(const std::string& name, std::optional<double> value,
                   const Params& params) override;
  void LogPurchase(double amount, const std::string& currency, const Params& params) override;

 private:
  SimulatorContext& context_;
  bool initWorks_ = true;
  int initAfter_ = 1;
  int loginAfter_ = 2;
  // Holds at least one entry after construction; logins remove entries from the front until one is
  // left.
  std::vector<Login> logins_;
  bool initialized_ = false;
  // Set when Init is accepted, frames before initialized_, so that a second Init in between posts
  // nothing.
  bool initStarted_ = false;
  // Having a value is what IsLoggedIn means; set and cleared together with picture_.
  std::optional<FacebookAccessToken> token_;
  std::optional<std::string> picture_;
};

}  // namespace sdk

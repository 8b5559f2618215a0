#pragma once

#include <string>
#include <vector>

#include "sdk/GoogleSignInPlugin.h"
#include "sdk/SimulatorConfig.h"
#include "sdk/SimulatorContext.h"

namespace sdk {

// The Google sign-in plugin of the simulated phone: one scripted answer per sign-in (in order;
// the last one repeats), sent as the plugin's message to its receiving object.
class SimulatedGoogleSignIn : public GoogleSignInPlugin {
 public:
  struct Answer {
    bool success = true;
    std::string text;  // the account JSON, or the error text
  };

  SimulatedGoogleSignIn(SimulatorContext& context, SimulatorConfig config);

  void SetReceiverObject(const std::string& objectName) override;
  void SignIn(const std::string& webClientId) override;

 private:
  SimulatorContext& context_;
  int after_ = 2;
  bool reachable_ = true;
  std::vector<Answer> answers_;
  std::string receiver_;
};

}  // namespace sdk

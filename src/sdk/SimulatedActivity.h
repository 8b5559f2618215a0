#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/AndroidActivity.h"
#include "sdk/SimulatorConfig.h"
#include "sdk/SimulatorContext.h"

namespace sdk {

// The Android side of the simulated phone: for each command name the replies it sends back, in
// order, each some frames after the one before it. Commands without replies get none.
class SimulatedActivity : public AndroidActivity {
 public:
  struct Reply {
    int after = 1;
    std::string text;
  };

  SimulatedActivity(SimulatorContext& context, SimulatorConfig config);

  void HostCallSystem(const std::string& message) override;

 private:
  SimulatorContext& context_;
  bool fails_ = false;
  std::map<std::string, std::vector<Reply>> replies_;
};

}  // namespace sdk

#pragma once

#include <memory>
#include <set>
#include <string>

#include "sdk/LocalNotifications.h"
#include "sdk/SimulatorConfig.h"
#include "sdk/SimulatorContext.h"

namespace sdk {

// The notification class of the simulated phone. The file may make the class missing or make
// named methods fail; every instance, call and release goes to the journal.
class SimulatedNotifications : public LocalNotifications {
 public:
  SimulatedNotifications(SimulatorContext& context, SimulatorConfig config);

  std::unique_ptr<NotificationObject> New(const std::string& classPath) override;

 private:
  SimulatorContext& context_;
  bool classMissing_ = false;
  std::set<std::string> failing_;
};

}  // namespace sdk

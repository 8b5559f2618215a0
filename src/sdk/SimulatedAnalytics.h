#pragma once

#include "sdk/AnalyticsSdk.h"
#include "sdk/SimulatorContext.h"

namespace sdk {

// Analytics on the simulated phone: every report goes to the journal, nowhere else.
class SimulatedAnalytics : public AnalyticsSdk {
 public:
  explicit SimulatedAnalytics(SimulatorContext& context) : context_(context) {}

  void SessionStarted(const std::string& appId, const std::string& channelId) override {
    context_.journal.Record("analytics", "SessionStarted",
                            {{"appId", appId}, {"channelId", channelId}});
  }
  void SessionEnded() override { context_.journal.Record("analytics", "SessionEnded"); }
  void Report(std::string_view operation, const nlohmann::json& args) override {
    context_.journal.Record("analytics", operation, args);
  }

 private:
  SimulatorContext& context_;
};

}  // namespace sdk

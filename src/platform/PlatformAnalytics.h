#pragma once

#include "host/AnalyticsEvents.h"

namespace platform {

// The receiver of the host's analytics events: milestones and the session go to the analytics
// facade, a finished account login to Facebook's app events.
class PlatformAnalytics : public host::AnalyticsEvents {
 public:
  void OnEvent(std::string_view actionId, std::span<const std::string> keyValueList) override;
  void OnSessionStart(const std::string& appId, const std::string& channelId) override;
  void OnSessionEnd() override;
  void OnAccountLogin() override;
};

}  // namespace platform

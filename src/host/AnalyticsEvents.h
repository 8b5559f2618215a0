#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace host {

// Where the host's analytics events go. The analytics service installs a receiver at start-up;
// until one is installed events go nowhere. Main thread only.
class AnalyticsEvents {
 public:
  // The event of the start-up and update milestones; its list holds the step text.
  static constexpr std::string_view kInstallStepEvent = "安装激活转化";

  virtual ~AnalyticsEvents() = default;
  virtual void OnEvent(std::string_view actionId, std::span<const std::string> keyValueList) = 0;

  // Replaces the receiver; null removes it.
  static void Install(std::shared_ptr<AnalyticsEvents> receiver);
  static void Report(std::string_view actionId, std::span<const std::string> keyValueList);
  static void ReportInstallStep(std::string_view step);

 private:
  static inline std::shared_ptr<AnalyticsEvents> receiver_;
};

}  // namespace host

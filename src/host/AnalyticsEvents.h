#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace host {

// Where the host's analytics events go: the milestones of start-up and update, the session's
// start (first scene) and end (release and quit), and a finished account login. The platform
// services install a receiver at start-up; until one is installed events go nowhere. Main
// thread only.
class AnalyticsEvents {
 public:
  // The event of the start-up and update milestones; its list holds the step text.
  static constexpr std::string_view kInstallStepEvent = "安装激活转化";

  virtual ~AnalyticsEvents() = default;
  virtual void OnEvent(std::string_view actionId, std::span<const std::string> keyValueList) = 0;
  virtual void OnSessionStart(const std::string& /*appId*/, const std::string& /*channelId*/) {}
  virtual void OnSessionEnd() {}
  virtual void OnAccountLogin() {}

  // Replaces the receiver; null removes it.
  static void Install(std::shared_ptr<AnalyticsEvents> receiver);
  static void Report(std::string_view actionId, std::span<const std::string> keyValueList);
  static void ReportInstallStep(std::string_view step);
  static void StartSession(const std::string& appId, const std::string& channelId);
  static void EndSession();
  static void AccountLoggedIn();

 private:
  static inline std::shared_ptr<AnalyticsEvents> receiver_;
};

}  // namespace host

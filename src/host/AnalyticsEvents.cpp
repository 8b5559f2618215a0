/*
 * Passes analytics calls on to the single installed receiver and drops them when there is none.
 * The static entries copy the shared pointer and make the virtual call on that copy; install steps
 * take the general event path as a one-element list.
 */
#include "host/AnalyticsEvents.h"

#include <utility>

namespace host {

void AnalyticsEvents::Install(std::shared_ptr<AnalyticsEvents> receiver) {
  receiver_ = std::move(receiver);
}

void AnalyticsEvents::Report(std::string_view actionId, std::span<const std::string> keyValueList) {
  // Held for the call, so a receiver that replaces itself stays alive until it returns.
  if (const std::shared_ptr<AnalyticsEvents> receiver = receiver_) {
    receiver->OnEvent(actionId, keyValueList);
  }
}

void AnalyticsEvents::ReportInstallStep(std::string_view step) {
  // Owns the text during the call, because the span handed to the receiver is just a view of it.
  const std::string list[] = {std::string(step)};
  Report(kInstallStepEvent, list);
}

void AnalyticsEvents::StartSession(const std::string& appId, const std::string& channelId) {
  if (const std::shared_ptr<AnalyticsEvents> receiver = receiver_)
    receiver->OnSessionStart(appId, channelId);
}

void AnalyticsEvents::EndSession() {
  if (const std::shared_ptr<AnalyticsEvents> receiver = receiver_) receiver->OnSessionEnd();
}

void AnalyticsEvents::AccountLoggedIn() {
  if (const std::shared_ptr<AnalyticsEvents> receiver = receiver_) receiver->OnAccountLogin();
}

}  // namespace host

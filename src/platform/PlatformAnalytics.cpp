/*
 * Forwards the host's analytics events, one direct call for each, and keeps no state of its own.
 */
#include "platform/PlatformAnalytics.h"

#include <vector>

#include "platform/FBManager.h"
#include "platform/TalkingDataInterface.h"

namespace platform {

void PlatformAnalytics::OnEvent(std::string_view actionId,
                                std::span<const std::string> keyValueList) {
  // The view and the span don't own their text, so both are copied into a string and a vector
  // before being passed on.
  TalkingDataInterface::OnEvent(std::string(actionId),
                                std::vector<std::string>(keyValueList.begin(), keyValueList.end()));
}

void PlatformAnalytics::OnSessionStart(const std::string& appId, const std::string& channelId) {
  TalkingDataInterface::OnStart(appId, channelId);
}

void PlatformAnalytics::OnSessionEnd() { TalkingDataInterface::OnEnd(); }

void PlatformAnalytics::OnAccountLogin() { FBManager::Instance().LoginEvent(); }

}  // namespace platform

/*
 * Shows rewarded videos and turns SDK events into results for the requester. An unavailable video
 * is answered at once; after a started show, the reward, the closing and a show failure are
 * reported from OnAdEvent. Demand-only videos have their own load and show calls, and their events
 * end in the log.
 */
#include "platform/RewardedVideoAgent.h"

#include "engine/log/Log.h"

namespace platform {

using engine::Log;

void RewardedVideoAgent::ShowRewardedVideo() {
  if (Ads().IsRewardedVideoAvailable()) {
    Ads().ShowRewardedVideo();
    return;
  }
  Log::Info("RewardedVideo is not available");
  OnReciveAdReslut(BOMA_STATE::NOT_READY);
}

void RewardedVideoAgent::LoadDemandOnlyRewardedVideo() {
  Ads().LoadDemandOnly(sdk::AdKind::RewardedVideo, REWARDED_INSTANCE_ID);
}

void RewardedVideoAgent::ShowDemandOnlyRewardedVideo() {
  if (Ads().IsDemandOnlyReady(sdk::AdKind::RewardedVideo, REWARDED_INSTANCE_ID)) {
    Ads().ShowDemandOnly(sdk::AdKind::RewardedVideo, REWARDED_INSTANCE_ID);
  } else {
    // The requester isn't told, unlike in ShowRewardedVideo.
    Log::Info("DemandOnly RewardedVideo is not ready");
  }
}

void RewardedVideoAgent::OnAdEvent(const sdk::AdEvent& e) {
  using T = sdk::AdEventType;
  // Left early so that a demand-only Rewarded or Closed event doesn't reach the requester of a
  // regular video.
  if (e.demandOnly) {
    Log::Info("RewardedVideoDemandOnly event " + std::to_string(static_cast<int>(e.type)) +
              " instance " + e.instanceId);
    return;
  }
  switch (e.type) {
    case T::Opened:
      Log::Info("RewardedVideoAdOpenedEvent");
      break;
    case T::Closed:
      Log::Info("RewardedVideoAdClosedEvent");
      // A video that is both rewarded and closed makes two reports, AdSucEvent (5) and ClosedEvent
      // (7); one closed without a reward makes just the second.
      OnReciveAdReslut(BOMA_STATE::ClosedEvent);
      break;
    case T::AvailabilityChanged:
      Log::Info(std::string("RewardedVideoAvailabilityChangedEvent, value = ") +
                (e.available ? "True" : "False"));
      break;
    case T::Started:
      Log::Info("RewardedVideoAdStartedEvent");
      break;
    case T::Ended:
      Log::Info("RewardedVideoAdEndedEvent");
      break;
    case T::Rewarded:
      Log::Info("RewardedVideoAdRewardedEvent, amount = " + std::to_string(e.rewardAmount) +
                " name = " + e.rewardName);
      // The reward counts as success; Ended, the end of playback, is just logged.
      OnReciveAdReslut(BOMA_STATE::AdSucEvent);
      break;
    case T::ShowFailed:
      Log::Info("RewardedVideoAdShowFailedEvent, code : " + std::to_string(e.errorCode) +
                ", description : " + e.errorDescription);
      OnReciveAdReslut(BOMA_STATE::FailedEvent);
      break;
    case T::Clicked:
      Log::Info("RewardedVideoAdClickedEvent " + e.placement);
      break;
    default:
      break;
  }
}

}  // namespace platform

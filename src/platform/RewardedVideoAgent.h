/*
 * Declares the ad agent for rewarded videos, with regular and demand-only shows whose events both
 * arrive in OnAdEvent.
 */
#pragma once

#include <string_view>

#include "platform/AdAgent.h"

namespace platform {

class RewardedVideoAgent : public AdAgent {
 public:
  static constexpr std::string_view kTypeName = "RewardedVideoAgent";
  // Goes with the demand-only calls alone.
  static constexpr const char* REWARDED_INSTANCE_ID = "0";

  RewardedVideoAgent() : AdAgent(sdk::AdKind::RewardedVideo) {}

  void ShowRewardedVideo();
  void LoadDemandOnlyRewardedVideo();
  void ShowDemandOnlyRewardedVideo();

 protected:
  void OnAdEvent(const sdk::AdEvent& event) override;
};

}  // namespace platform

/*
 * Declares the ad agent for interstitials, which fixes its ad kind in the constructor and receives
 * SDK events through OnAdEvent.
 */
#pragma once

#include <string_view>

#include "platform/AdAgent.h"

namespace platform {

class InterstitialAgent : public AdAgent {
 public:
  static constexpr std::string_view kTypeName = "InterstitialAgent";
  // Passed with the demand-only calls; the regular ones take no instance.
  static constexpr const char* INTERSTITIAL_INSTANCE_ID = "0";

  InterstitialAgent() : AdAgent(sdk::AdKind::Interstitial) {}

  void ShowInterstitial();
  void LoadInterstitialButtonClicked();
  void LoadDemandOnlyInterstitial();
  void ShowDemandOnlyInterstitial();

 protected:
  void OnAdEvent(const sdk::AdEvent& event) override;
};

}  // namespace platform

/*
 * Declares the ad agent for offerwalls, which shows the wall and receives its events through
 * OnAdEvent.
 */
#pragma once

#include <string_view>

#include "platform/AdAgent.h"

namespace platform {

class OfferwallAgent : public AdAgent {
 public:
  static constexpr std::string_view kTypeName = "OfferwallAgent";

  OfferwallAgent() : AdAgent(sdk::AdKind::Offerwall) {}

  void ShowOfferwall();

 protected:
  void OnAdEvent(const sdk::AdEvent& event) override;
};

}  // namespace platform

#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "platform/AdAgent.h"
#include "platform/InterstitialAgent.h"
#include "platform/OfferwallAgent.h"
#include "platform/RewardedVideoAgent.h"

namespace platform {

// The ad-mediation manager: initialises the SDK once and hands each show request to the agent
// of its ad kind, on the same scene object.
class IronManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "IronManager";

  // The manager on the object named by the settings' IronObjectName, made when missing; the
  // object survives scene loads.
  static IronManager& Instance(engine::Engine& engine);

  void Init();
  void OnAdmob(int _type, const std::string& _id, AdAgent::ReciveCall _onRecive);
  void PlayRewardVideo(const std::string& _params_id, AdAgent::ReciveCall _onRecive);
  void PlayInterstitial(const std::string& _params_id, AdAgent::ReciveCall _onRecive);
  void PlayOffWall(const std::string& _params_id, AdAgent::ReciveCall _onRecive);

  bool initialized() const { return _bInit; }

 protected:
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Ref<RewardedVideoAgent> _rewardvideoAgent;
  engine::Ref<InterstitialAgent> _interstitialAgent;
  engine::Ref<OfferwallAgent> _offerwallAgent;
  bool _bInit = false;
};

}  // namespace platform

/*
 * Brings the ad SDK up once and routes show requests to three agents. Start runs Init, which puts
 * the agents on this component's own scene object and then starts the SDK. OnAdmob turns a number
 * into one of the Play methods, which give the agent its requester and ask it to show; the result
 * comes back from the agent, not from the call.
 */
#include "platform/IronManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "host/VelGlobal.h"
#include "platform/PhoneDriver.h"

namespace platform {
namespace {

using engine::Log;

// Looks before adding, so a second call for the same object returns the first component instead of
// making a duplicate.
template <class T>
T& TakeOrAdd(engine::GameObject& object) {
  if (T* found = object.GetComponent<T>()) return *found;
  return object.AddComponent<T>();
}

}  // namespace

IronManager& IronManager::Instance(engine::Engine& engine) {
  engine::GameObject* object = engine.scenes().Find(host::VelGlobal::IronObjectName);
  if (object == nullptr) {
    object = engine::GameObject::Create(engine, host::VelGlobal::IronObjectName).get();
    engine.scenes().DontDestroyOnLoad(*object);
  }
  return TakeOrAdd<IronManager>(*object);
}

void IronManager::Start() { Init(); }

void IronManager::Init() {
  // Start and direct callers both end up here. The flag is set on the last line, so a run cut
  // short by an exception is repeated in full, and TakeOrAdd then reuses the agents already made.
  if (_bInit) return;
  sdk::AdMediation& ads = PhoneDriver::Phone(engine()).ads();
  Log::Info("IronManager Start");
  ads.SetClientSideCallbacks(true);
  Log::Info("AdvertiserId : " + ads.AdvertiserId());
  ads.ValidateIntegration();
  Log::Info("PluginVersion : " + ads.PluginVersion());
  engine::GameObject& object = gameObject();
  // The agents are in place before ads.Init below starts the SDK.
  _rewardvideoAgent = engine::Ref<RewardedVideoAgent>(&TakeOrAdd<RewardedVideoAgent>(object));
  _interstitialAgent = engine::Ref<InterstitialAgent>(&TakeOrAdd<InterstitialAgent>(object));
  _offerwallAgent = engine::Ref<OfferwallAgent>(&TakeOrAdd<OfferwallAgent>(object));
  Log::Info("shouldTrackNetworkState");
  ads.ShouldTrackNetworkState(true);
  ads.SetAdaptersDebug(true);
  ads.SetMetaData("Facebook_IS_CacheFlag", "ALL");
  ads.SetMetaData("AdMob_TFCD", "true");
  ads.SetMetaData("AdMob_TFUA", "true");
  Log::Info("IronSource init");
  ads.Init(host::VelGlobal::IronAppKey);
  _bInit = true;
}

void IronManager::OnApplicationPause(bool paused) {
  Log::Info(std::string("IronManager OnApplicationPause = ") + (paused ? "True" : "False"));
  PhoneDriver::Phone(engine()).ads().OnPause(paused);
}

void IronManager::OnAdmob(int _type, const std::string& _id, AdAgent::ReciveCall _onRecive) {
  Log::Info("调用到广告接口：Type:" + std::to_string(_type) + ",参数：" + _id);
  // For example, 2 becomes INTERSTITAL and leads to PlayInterstitial. A number outside 1 to 3 ends
  // in the default branch, and _onRecive isn't called.
  switch (static_cast<IRON_TYPE>(_type)) {
    case IRON_TYPE::OFFWALL:
      PlayOffWall(_id, std::move(_onRecive));
      break;
    case IRON_TYPE::INTERSTITAL:
      PlayInterstitial(_id, std::move(_onRecive));
      break;
    case IRON_TYPE::VIDEO:
      PlayRewardVideo(_id, std::move(_onRecive));
      break;
    default:
      break;
  }
}

void IronManager::PlayRewardVideo(const std::string& _params_id, AdAgent::ReciveCall _onRecive) {
  // The reference is empty until Init has run; a request made then returns without a result.
  if (RewardedVideoAgent* agent = _rewardvideoAgent.get()) {
    // The requester must be set before the show: an unavailable ad reports NOT_READY from inside
    // ShowRewardedVideo.
    agent->SetReciveAgent(_params_id, std::move(_onRecive));
    agent->ShowRewardedVideo();
  }
}

void IronManager::PlayInterstitial(const std::string& _params_id, AdAgent::ReciveCall _onRecive) {
  if (InterstitialAgent* agent = _interstitialAgent.get()) {
    agent->SetReciveAgent(_params_id, std::move(_onRecive));
    agent->ShowInterstitial();
  }
}

void IronManager::PlayOffWall(const std::string& _params_id, AdAgent::ReciveCall _onRecive) {
  if (OfferwallAgent* agent = _offerwallAgent.get()) {
    agent->SetReciveAgent(_params_id, std::move(_onRecive));
    agent->ShowOfferwall();
  }
}

}  // namespace platform

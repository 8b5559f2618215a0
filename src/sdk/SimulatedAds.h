#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/AdMediation.h"
#include "sdk/SimulatorConfig.h"
#include "sdk/SimulatorContext.h"

namespace sdk {

// The ad network of the simulated phone. Per ad kind the file sets whether an ad is there and
// the events a show (and, for interstitials, a load) produces, each some frames after the one
// before it.
class SimulatedAds : public AdMediation {
 public:
  // One event of a scripted sequence and its delay in frames after the previous one.
  struct Step {
    int after = 1;
    AdEvent event;
  };

  SimulatedAds(SimulatorContext& context, SimulatorConfig config);

  int Subscribe(AdKind kind, Listener listener) override;
  void Unsubscribe(int subscription) override;
  void SetClientSideCallbacks(bool on) override;
  std::string AdvertiserId() override;
  void ValidateIntegration() override;
  std::string PluginVersion() override;
  void ShouldTrackNetworkState(bool on) override;
  void SetAdaptersDebug(bool on) override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  void Init(const std::string& appKey) override;
  void OnPause(bool paused) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo() override;
  bool IsInterstitialReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  bool IsOfferwallAvailable() override;
  void ShowOfferwall() override;
  void LoadDemandOnly(AdKind kind, const std::string& instanceId) override;
  bool IsDemandOnlyReady(AdKind kind, const std::string& instanceId) override;
  void ShowDemandOnly(AdKind kind, const std::string& instanceId) override;

 private:
  struct KindState {
    bool available = false;  // rewarded video and offerwall; interstitials once loaded
    bool demandOnly = false;  // demand-only loads succeed
    std::vector<Step> show;
    std::vector<Step> load;  // interstitials
  };

  void ReadKind(SimulatorConfig config, AdKind kind);
  void Play(const std::vector<Step>& steps, AdKind kind, bool demandOnly = false,
            const std::string& instanceId = {});
  void Deliver(const AdEvent& event);
  void ShowFailed(AdKind kind, const std::string& why);

  SimulatorContext& context_;
  KindState kinds_[3];
  std::set<std::pair<int, std::string>> demandReady_;  // (kind, instance id)
  std::map<int, std::pair<AdKind, Listener>> listeners_;
  int nextSubscription_ = 1;
};

}  // namespace sdk

#pragma once

#include <functional>
#include <string>

namespace sdk {

enum class AdKind { RewardedVideo, Interstitial, Offerwall };

enum class AdEventType {
  Opened,
  Closed,
  AvailabilityChanged,
  Started,
  Ended,
  Rewarded,
  ShowFailed,
  Clicked,
  Ready,  // interstitial ready; a demand-only ad loaded
  LoadFailed,
  ShowSucceeded,
  CreditsReceived,
  CreditsFailed,
};

// One event of the ad-mediation SDK. Which members are filled depends on the type.
struct AdEvent {
  AdKind kind = AdKind::RewardedVideo;
  AdEventType type = AdEventType::Opened;
  bool demandOnly = false;
  std::string instanceId;  // demand-only events
  int errorCode = 0;       // failures
  std::string errorDescription;
  std::string placement;  // rewarded and clicked
  int rewardAmount = 0;
  std::string rewardName;
  int credits = 0;  // offerwall credits
  int totalCredits = 0;
  bool available = false;  // availability changes
};

// The ad-mediation SDK. Events reach the subscribers of their kind on the main thread.
class AdMediation {
 public:
  using Listener = std::function<void(const AdEvent&)>;

  virtual ~AdMediation() = default;

  virtual int Subscribe(AdKind kind, Listener listener) = 0;
  virtual void Unsubscribe(int subscription) = 0;

  virtual void SetClientSideCallbacks(bool on) = 0;
  virtual std::string AdvertiserId() = 0;
  virtual void ValidateIntegration() = 0;
  virtual std::string PluginVersion() = 0;
  virtual void ShouldTrackNetworkState(bool on) = 0;
  virtual void SetAdaptersDebug(bool on) = 0;
  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  virtual void Init(const std::string& appKey) = 0;
  virtual void OnPause(bool paused) = 0;

  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsOfferwallAvailable() = 0;
  virtual void ShowOfferwall() = 0;

  // Demand-only ads by instance id (rewarded video and interstitial).
  virtual void LoadDemandOnly(AdKind kind, const std::string& instanceId) = 0;
  virtual bool IsDemandOnlyReady(AdKind kind, const std::string& instanceId) = 0;
  virtual void ShowDemandOnly(AdKind kind, const std::string& instanceId) = 0;
};

}  // namespace sdk

/*
 * Shows interstitial ads and turns SDK events into results for the requester. Regular and
 * demand-only ads run side by side: both are logged, but results are reported for regular ones
 * alone. A regular show that starts is answered later from OnAdEvent, one that can't start is
 * answered at once.
 */
#include "platform/InterstitialAgent.h"

#include "engine/log/Log.h"

namespace platform {

using engine::Log;

void InterstitialAgent::ShowInterstitial() {
  if (Ads().IsInterstitialReady()) {
    Ads().ShowInterstitial();
    return;
  }
  Log::Info("Interstitial is not ready");
  // No show was started, so the requester is answered here instead of from an event.
  OnReciveAdReslut(BOMA_STATE::NOT_READY);
}

void InterstitialAgent::LoadInterstitialButtonClicked() { Ads().LoadInterstitial(); }

void InterstitialAgent::LoadDemandOnlyInterstitial() {
  Ads().LoadDemandOnly(sdk::AdKind::Interstitial, INTERSTITIAL_INSTANCE_ID);
}

void InterstitialAgent::ShowDemandOnlyInterstitial() {
  if (Ads().IsDemandOnlyReady(sdk::AdKind::Interstitial, INTERSTITIAL_INSTANCE_ID)) {
    Ads().ShowDemandOnly(sdk::AdKind::Interstitial, INTERSTITIAL_INSTANCE_ID);
  } else {
    // Unlike ShowInterstitial, this tells the requester nothing.
    Log::Info("DemandOnly Interstitial is not ready");
  }
}

void InterstitialAgent::OnAdEvent(const sdk::AdEvent& e) {
  using T = sdk::AdEventType;
  const std::string error =
      " code : " + std::to_string(e.errorCode) + ", description : " + e.errorDescription;
  // Handled apart and left early, so that a demand-only ShowFailed isn't reported as FailedEvent
  // to the requester of a regular show.
  if (e.demandOnly) {
    switch (e.type) {
      case T::Ready:
        Log::Info("已经加载好了插屏广告");
        break;
      case T::LoadFailed:
        Log::Info("插屏广告加载失败" + error);
        break;
      case T::ShowFailed:
        Log::Info("播放插屏广告加载失败" + error);
        break;
      case T::Opened:
        Log::Info("InterstitialAdOpenedDemandOnlyEvent");
        break;
      default:
        break;
    }
    return;
  }
  switch (e.type) {
    case T::Ready:
      Log::Info("Interstitial广告准备完成");
      break;
    case T::LoadFailed:
      Log::Info("Interstitial广告准备失败" + error);
      break;
    case T::ShowSucceeded:
      Log::Info("展示Interstitial广告完成");
      // Success means the ad was shown; the later Closed event adds no second result.
      OnReciveAdReslut(BOMA_STATE::AdSucEvent);
      break;
    case T::ShowFailed:
      Log::Info("展示Interstitial广告失败" + error);
      OnReciveAdReslut(BOMA_STATE::FailedEvent);
      break;
    case T::Clicked:
      Log::Info("点击Interstitial广告");
      break;
    case T::Opened:
      Log::Info("打开Interstitial广告");
      break;
    case T::Closed:
      Log::Info("关闭Interstitial广告");
      break;
    default:
      break;
  }
}

}  // namespace platform

/*
 * Shows the offerwall and reports to its requester. An unavailable wall is answered at once;
 * otherwise the answer waits for the credit events that reach OnAdEvent.
 */
#include "platform/OfferwallAgent.h"

#include "engine/log/Log.h"

namespace platform {

using engine::Log;

void OfferwallAgent::ShowOfferwall() {
  if (Ads().IsOfferwallAvailable()) {
    Ads().ShowOfferwall();
    return;
  }
  Log::Info("Offerwall is not available");
  // Nothing was opened, so no credit event can be counted on to answer this request.
  OnReciveAdReslut(BOMA_STATE::NOT_READY);
}

void OfferwallAgent::OnAdEvent(const sdk::AdEvent& e) {
  using T = sdk::AdEventType;
  switch (e.type) {
    case T::Opened:
      Log::Info("OfferwallOpenedEvent");
      break;
    case T::Closed:
      Log::Info("OfferwallClosedEvent");
      break;
    case T::ShowFailed:  // the requester stays pending
      Log::Info("OfferwallShowFailedEvent code : " + std::to_string(e.errorCode) +
                ", description : " + e.errorDescription);
      break;
    case T::CreditsReceived:
      Log::Info("OfferwallAdCreditedEvent credits = " + std::to_string(e.credits) +
                " totalCredits = " + std::to_string(e.totalCredits));
      // Success here means that credits arrived, not that the wall was shown, so Opened and Closed
      // are just logged. The amounts go to the log; the requester gets the state alone.
      OnReciveAdReslut(BOMA_STATE::AdSucEvent);
      break;
    case T::CreditsFailed:
      Log::Info("GetOfferwallCreditsFailedEvent code : " + std::to_string(e.errorCode) +
                ", description : " + e.errorDescription);
      OnReciveAdReslut(BOMA_STATE::FailedEvent);
      break;
    case T::AvailabilityChanged:
      Log::Info(std::string("OfferwallAvailableEvent value = ") +
                (e.available ? "True" : "False"));
      break;
    default:
      break;
  }
}

}  // namespace platform

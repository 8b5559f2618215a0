/*
 * Ties an ad agent to the SDK's events from Awake to OnDestroy and hands a result to the requester
 * waiting for it.
 */
#include "platform/AdAgent.h"

#include <utility>

#include "platform/PhoneDriver.h"

namespace platform {

sdk::AdMediation& AdAgent::Ads() { return PhoneDriver::Phone(engine()).ads(); }

void AdAgent::Awake() {
  subscription_ = Ads().Subscribe(kind_, [this](const sdk::AdEvent& event) { OnAdEvent(event); });
}

void AdAgent::OnDestroy() {
  // Zero means no subscription, so an agent that never woke unsubscribes nothing.
  if (subscription_ != 0) sdk::Phone::Current().ads().Unsubscribe(subscription_);
  subscription_ = 0;
}

void AdAgent::SetReciveAgent(const std::string& _params_id, ReciveCall _onRecive) {
  // A new request replaces a pending one, whose requester then hears nothing.
  mParamsId = _params_id;
  mOnReciveCall = std::move(_onRecive);
}

void AdAgent::OnReciveAdReslut(BOMA_STATE _state) {
  if (!mOnReciveCall || mParamsId.empty()) return;
  // Cleared before the call: the requester may ask for the next show from inside it.
  ReciveCall call = std::exchange(mOnReciveCall, nullptr);
  const std::string id = std::exchange(mParamsId, "");
  call(static_cast<int>(_state), id);
}

}  // namespace platform

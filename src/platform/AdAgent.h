#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "platform/IronTypes.h"
#include "sdk/AdMediation.h"

namespace platform {

// What the three ad agents share: one pending show request (the one-shot handler slot) and the
// subscription to the SDK's events of their ad kind, taken when the agent is created.
class AdAgent : public engine::Component {
 public:
  using ReciveCall = std::function<void(int state, const std::string& id)>;

  void SetReciveAgent(const std::string& _params_id, ReciveCall _onRecive);
  // Reports `_state` to the pending requester, if any, and forgets it.
  void OnReciveAdReslut(BOMA_STATE _state);

  std::string mParamsId;
  ReciveCall mOnReciveCall;

 protected:
  explicit AdAgent(sdk::AdKind kind) : kind_(kind) {}
  void Awake() override;
  void OnDestroy() override;
  virtual void OnAdEvent(const sdk::AdEvent& event) = 0;
  sdk::AdMediation& Ads();

 private:
  sdk::AdKind kind_;
  int subscription_ = 0;
};

}  // namespace platform

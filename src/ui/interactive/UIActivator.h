#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ui {

// Mirrors a state onto `targets` every frame: with no `objects`, its own object's active flag;
// otherwise whether all (or, with `anyOf`, any) of `objects` match, an object matching when its
// state (its own UIActivator's, else its active flag) differs from `whenHidden`.
class UIActivator : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIActivator";

  bool anyOf = false;
  std::vector<engine::Ref<engine::GameObject>> objects;
  bool whenHidden = false;
  std::vector<engine::Ref<engine::GameObject>> targets;

  // The last computed state.
  bool State() const { return mLastState; }
  // Computes the state and applies it to the targets, at most once per frame.
  bool UpdateState();

 protected:
  void OnEnable() override { mUpdateFrame = -1; }
  void Update() override { UpdateState(); }

 private:
  std::int64_t mUpdateFrame = -1;
  bool mLastState = false;
};

}  // namespace ui

#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "uikit/TweenColor.h"

namespace ui {

// Drives one colour tween on each mesh renderer at or below its object (or, when there is none,
// each sprite renderer); the list is built on first use and kept.
class CommonTwColor : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonTwColor";

  // The tweens, added on first use.
  std::vector<uikit::TweenColor*> GetTwCol();
  // Loops every tween from `from` to `to` over `durationTime` seconds.
  void SetTwCol(engine::Color from, engine::Color to, float durationTime);
  // Resets every tween to its start and enables or disables it.
  void EnableTW(bool flag);
  // Resets and disables the tweens made so far.
  void Clear();

 protected:
  void OnDestroy() override { Clear(); }

 private:
  std::vector<engine::Ref<uikit::TweenColor>> twCols;
};

}  // namespace ui

#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Material.h"
#include "uikit/UITweener.h"

namespace ui {

// Moves the clip values of the shared material of its object's mesh renderer (every object
// drawn with that material is clipped alike).
class TweenUVAnim : public uikit::UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenUVAnim";

  // Which clip values `value` writes: "_clip_left_U", "_clip_right_U", both (right = 1 - v), or
  // the same for "_clip_down_V" / "_clip_up_V".
  enum class eUVAnimType { LeftTo, RightTo, LeftRightTo, DownTo, UpTo, DownUpTo };

  float from = 1;
  float to = 1;
  eUVAnimType mUVAnimType = eUVAnimType::LeftTo;

  // Takes the shared material once.
  void Cache();
  // 0 without a material; setting it then does nothing.
  float value();
  void setValue(float v) { SetAttrVal(static_cast<int>(mUVAnimType), v); }
  // False (nothing changed) for a number that is no type.
  bool SetAnimType(int type);
  // Writes `val` as the type numbered `attr` does; false (nothing written) for no such type.
  bool SetAttrVal(int attr, float val);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  static TweenUVAnim& Begin(engine::GameObject& object, float duration, float val);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  bool cached_ = false;
  std::shared_ptr<engine::Material> material_;
};

}  // namespace ui

/*
 * Animates the clip limits of a material shared between objects. The chosen type decides which one
 * or two material values a single number drives: value reads one of them, while SetAttrVal writes
 * them, fetching the material on first use.
 */
#include "ui/TweenUVAnim.h"

#include "engine/math/MathUtil.h"
#include "engine/render/MeshRenderer.h"

namespace ui {
namespace {

// These are looked up by name in the material, so they must match the names its shader uses.
constexpr std::string_view kClipLeftU = "_clip_left_U";
constexpr std::string_view kClipRightU = "_clip_right_U";
constexpr std::string_view kClipDownV = "_clip_down_V";
constexpr std::string_view kClipUpV = "_clip_up_V";

bool IsUVAnimType(int n) {
  // Relies on DownUpTo being the last type; one added after it would be refused.
  return n >= 0 && n <= static_cast<int>(TweenUVAnim::eUVAnimType::DownUpTo);
}

}  // namespace

void TweenUVAnim::Cache() {
  cached_ = true;
  // The values are written to the shared material itself, so they remain there after the tween
  // ends.
  if (auto* r = gameObject().GetComponent<engine::MeshRenderer>()) material_ = r->sharedMaterial();
}

float TweenUVAnim::value() {
  if (!cached_) Cache();
  if (!material_) return 0;
  switch (mUVAnimType) {
    case eUVAnimType::LeftTo:
    // For the paired types the first value is enough, as the second is derived from it on writing.
    case eUVAnimType::LeftRightTo: return material_->GetFloat(kClipLeftU);
    case eUVAnimType::RightTo: return material_->GetFloat(kClipRightU);
    case eUVAnimType::DownTo:
    case eUVAnimType::DownUpTo: return material_->GetFloat(kClipDownV);
    case eUVAnimType::UpTo: return material_->GetFloat(kClipUpV);
  }
  return 0;
}

bool TweenUVAnim::SetAnimType(int type) {
  if (!IsUVAnimType(type)) return false;
  mUVAnimType = static_cast<eUVAnimType>(type);
  return true;
}

bool TweenUVAnim::SetAttrVal(int attr, float val) {
  if (!IsUVAnimType(attr)) return false;
  if (!cached_) Cache();
  // The result tells only whether the type number is valid, so a missing material still gives
  // true.
  if (!material_) return true;
  switch (static_cast<eUVAnimType>(attr)) {
    case eUVAnimType::LeftTo: material_->SetFloat(kClipLeftU, val); break;
    case eUVAnimType::RightTo: material_->SetFloat(kClipRightU, val); break;
    case eUVAnimType::LeftRightTo:
      material_->SetFloat(kClipLeftU, val);
      // The right value mirrors the left: 0.25 on the left goes with 0.75 on the right.
      material_->SetFloat(kClipRightU, 1 - val);
      break;
    case eUVAnimType::DownTo: material_->SetFloat(kClipDownV, val); break;
    case eUVAnimType::UpTo: material_->SetFloat(kClipUpV, val); break;
    case eUVAnimType::DownUpTo:
      material_->SetFloat(kClipDownV, val);
      material_->SetFloat(kClipUpV, 1 - val);
      break;
  }
  return true;
}

void TweenUVAnim::OnUpdate(float factor, bool /*isFinished*/) {
  setValue(from + engine::MathUtil::Clamp01(factor) * (to - from));
}

TweenUVAnim& TweenUVAnim::Begin(engine::GameObject& object, float duration, float val) {
  auto& t = UITweener::Begin<TweenUVAnim>(object, duration);
  // Read through the type held at this moment; a type set after Begin changes what is written but
  // not this start.
  t.from = t.value();
  t.to = val;
  t.FinishIfInstant();
  return t;
}

}  // namespace ui

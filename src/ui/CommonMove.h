#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ui {

// Has a 3D object follow a UI object that a position tween moves: UI pixels (x, y) map to the
// local position (x / 72, 0, co * y / 72), co being `m_2d_to_3d_co`.
class CommonMove : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonMove";
  static constexpr float kPixelsPerUnit = 72;

  float m_2d_to_3d_co = 1;
  engine::Vector3 m_targetPos;
  float duration = 1;

  void RegMoveEndFunc(std::function<void()> callback) { mOnMoveEndFunc = std::move(callback); }
  void Set2dTo3dCo(float value) { m_2d_to_3d_co = value; }
  engine::Vector3 Map2DPosTo3D(float x, float y) const;
  // Tweens `moveObj` to the UI position over the seconds, turning this object to face the way
  // it goes (or away from it without `setDir`).
  void MoveTo(engine::GameObject& moveObj, float toX, float toY, float seconds, bool setDir);
  void Stop();
  void OnMoveFinished();

 protected:
  void Start() override { mAnim = gameObject().GetComponent<engine::Animation>(); }
  void Update() override;

 private:
  // Puts this object where the UI object maps to.
  void Follow(const engine::GameObject& moving);

  engine::Ref<engine::GameObject> mMoveObj;
  engine::Ref<engine::Animation> mAnim;
  std::function<void()> mOnMoveEndFunc;
};

}  // namespace ui

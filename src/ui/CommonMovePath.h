#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ui {

// Has a 3D object follow a UI object along a list of UI-pixel nodes at `mSpeed` pixels per
// second, playing its run clip while it moves and its stand clip otherwise. UI pixels (x, y)
// map to (x / 72, own height, co * (`mWorldHeight` - y) / 72): y counts down from the top.
class CommonMovePath : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonMovePath";
  static constexpr float kPixelsPerUnit = 72;

  float m_2d_to_3d_co = 1;
  float mWorldHeight = 0;
  std::string MoveAnimationName = "Run_c";
  std::string StandAnimationName = "Stand_c";
  bool IsAnimate = true;

  // Called as each node is reached; dropped after the last.
  void RegMoveEndFunc(std::function<void()> callback) { mOnMoveEndFunc = std::move(callback); }
  void AddPathNode(float x, float y, float z) { mListPos.push_back({x, y, z}); }
  void ClearPath() { mListPos.clear(); }
  void Set2dTo3dCo(float value) { m_2d_to_3d_co = value; }
  void SetWorldHeight(float value) { mWorldHeight = value; }
  engine::Vector3 Map2DPosTo3D(float x, float y) const;
  // Sets off along the nodes; a speed that is not positive is refused (logged).
  void BeginPath(float speed, engine::GameObject& moveObj);
  void MovePath();
  void Stop();
  void OnCommonMovePathFinished();

  const std::vector<engine::Vector3>& nodes() const { return mListPos; }
  bool hasEndCallback() const { return static_cast<bool>(mOnMoveEndFunc); }

 protected:
  void Start() override { mAnim = gameObject().GetComponent<engine::Animation>(); }
  void Update() override;

 private:
  // Puts this object where the UI object maps to; false when it is there already.
  bool Follow(const engine::GameObject& moving);

  std::vector<engine::Vector3> mListPos;
  float mSpeed = 1;
  engine::Ref<engine::GameObject> mMoveObj;
  engine::Ref<engine::Animation> mAnim;
  std::function<void()> mOnMoveEndFunc;
};

}  // namespace ui

/*
 * Steps through the texture lists by real time and sets the current frame's textures on the
 * renderer found in Awake. Both lists use one frame index, which wraps by the length of
 * mMainTexList; where mSubTTexList is shorter, the mask texture stays as it was.
 */
#include "ui/render/PlayFrameAnim.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace ui {
namespace {

// Depth-first, the object itself before its children; the first renderer found wins.
engine::MeshRenderer* FindMeshRenderer(engine::GameObject& object) {
  if (auto* r = object.GetComponent<engine::MeshRenderer>()) return r;
  for (const auto& child : object.children())
    if (auto* r = FindMeshRenderer(*child)) return r;
  return nullptr;
}

}  // namespace

std::int64_t PlayFrameAnim::Ticks(engine::Engine& engine) {
  return static_cast<std::int64_t>(std::llround(engine.time().realtimeSinceStartup() * 1e7));
}

void PlayFrameAnim::Awake() { render = FindMeshRenderer(gameObject()); }

void PlayFrameAnim::Update() {
  if (!mIsPlaying) return;
  const std::int64_t now = Ticks(engine());
  // With mSeconds = 0.5 a step needs 5,000,000 ticks. A late update still advances by one frame
  // only.
  if (static_cast<double>(now - mCurTick) >= static_cast<double>(mSeconds) * 1e7) {
    mCurTick = now;
    ++mCurFrameIdx;
    if (mCurFrameIdx >= static_cast<int>(mMainTexList.size())) {
      if (!mIsLoop) return;
      mCurFrameIdx = 0;
    }
  }
  engine::MeshRenderer* r = render.get();
  if (r == nullptr || !r->material()) return;
  const auto i = static_cast<std::size_t>(mCurFrameIdx);
  if (i < mMainTexList.size()) r->material()->SetTexture("_MainTex", mMainTexList[i]);
  if (i < mSubTTexList.size()) r->material()->SetTexture("_MaskTex", mSubTTexList[i]);
}

}  // namespace ui

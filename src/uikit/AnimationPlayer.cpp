/*
 * Starts a clip and a timed task together; the task, not the clip, decides when the play is over.
 */
#include "uikit/AnimationPlayer.h"

#include "engine/render/Animation.h"
#include "engine/scene/GameObject.h"

namespace uikit {

void AnimationPlayer::Play(bool forward) {
  forward_ = forward;
  if (auto* animation = gameObject().GetComponent<engine::Animation>()) animation->Play(clipName);
  // Cancelled first, so that a replaced play does not run the finish entries too.
  play_.Cancel();
  play_ = StartTask(Run());
}

engine::Task AnimationPlayer::Run() {
  if (duration > 0) co_await engine::WaitSeconds(duration);
  if (auto* animation = gameObject().GetComponent<engine::Animation>())
    if (animation->IsPlaying(clipName)) animation->Stop();
  EventDelegate::Execute(onFinished);
}

}  // namespace uikit

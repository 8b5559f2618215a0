/*
 * Registers the motion and effect components with the component registry and binds the names of
 * their configurable members to those members. A plain value goes through Field, a reference to
 * another object through Link, and an atlas through an asset field adapter. Callbacks and path
 * nodes are not bound, so running code supplies them through the components' own methods.
 */
#include "ui/MotionComponents.h"

#include "engine/resources/AssetFields.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"
#include "ui/CommonAccelerateMove.h"
#include "ui/CommonAnimationEvent.h"
#include "ui/CommonCricularMotion.h"
#include "ui/CommonLookAtObject.h"
#include "ui/CommonMove.h"
#include "ui/CommonMovePath.h"
#include "ui/CommonRotationAnim.h"
#include "ui/CommonShakeEffect.h"
#include "ui/CommonSpriteAnim.h"
#include "ui/CommonSpriteMovePath.h"
#include "ui/CommonSpriteRotationEffect.h"
#include "ui/CommonSpriteScaleEffect.h"
#include "ui/CommonTweenMovePath.h"
#include "ui/CommonWalk.h"

namespace ui {
namespace {

// T is deduced from the builder that Register returns, so one helper serves each keyframe effect
// while binding members of their shared base. The keys themselves are not bound; they come from
// the AddPath calls.
template <class T>
void KeyframeFields(engine::ComponentRegistry::Builder<T> b) {
  b.Field("mIsBegin", &KeyframeEffect::mIsBegin).Field("mIsInit", &KeyframeEffect::mIsInit);
}

}  // namespace

void RegisterMotionComponents(engine::ComponentRegistry& registry) {
  registry.Register<CommonMove>()
      .Field("m_2d_to_3d_co", &CommonMove::m_2d_to_3d_co)
      .Field("duration", &CommonMove::duration);
  // Speed is left out because BeginPath takes it. As an example of the mapping, co 1 and
  // mWorldHeight 720 put y = 0 at z = 720 / 72 = 10.
  registry.Register<CommonMovePath>()
      .Field("m_2d_to_3d_co", &CommonMovePath::m_2d_to_3d_co)
      .Field("mWorldHeight", &CommonMovePath::mWorldHeight)
      .Field("MoveAnimationName", &CommonMovePath::MoveAnimationName)
      .Field("StandAnimationName", &CommonMovePath::StandAnimationName)
      .Field("IsAnimate", &CommonMovePath::IsAnimate);
  KeyframeFields(registry.Register<CommonSpriteMovePath>());
  KeyframeFields(registry.Register<CommonSpriteRotationEffect>());
  // mIsBegin does not gate this effect's clock: its Running override tests for the scale tween
  // instead.
  KeyframeFields(registry.Register<CommonSpriteScaleEffect>());
  // With a last tween of 1 s, a longest delay of 0.5 s and stayTime 5, the replay period is 6.5 s.
  registry.Register<CommonTweenMovePath>().Field("stayTime", &CommonTweenMovePath::stayTime);
  // Binding running lets the motion be configured to go without a Play call. The default 12 points
  // lie 360 / 12 = 30 degrees apart.
  registry.Register<CommonCricularMotion>()
      .Field("centerPos", &CommonCricularMotion::centerPos)
      .Field("radiusX", &CommonCricularMotion::radiusX)
      .Field("radiusY", &CommonCricularMotion::radiusY)
      .Field("ellipseAliquots", &CommonCricularMotion::ellipseAliquots)
      .Field("moveSpeed", &CommonCricularMotion::moveSpeed)
      .Field("running", &CommonCricularMotion::running)
      .Link("lookAtTarget", &CommonCricularMotion::lookAtTarget);
  // The countdown is not bound: it stays 0 until Play copies shakeTime into it.
  registry.Register<CommonShakeEffect>()
      .Field("shakeDir", &CommonShakeEffect::shakeDir)
      .Field("shakeTime", &CommonShakeEffect::shakeTime);
  registry.Register<CommonAccelerateMove>()
      .Field("speed", &CommonAccelerateMove::speed)
      .Field("maxSpeed", &CommonAccelerateMove::maxSpeed)
      .Field("glideTime", &CommonAccelerateMove::glideTime)
      .Field("brakeSpeed", &CommonAccelerateMove::brakeSpeed)
      .Field("currentTime", &CommonAccelerateMove::currentTime);
  registry.Register<CommonRotationAnim>().Field("duration", &CommonRotationAnim::duration);
  // The link may stay empty, in which case the component takes the main camera's transform.
  registry.Register<CommonLookAtObject>().Link("lookAtTarget", &CommonLookAtObject::lookAtTarget);
  registry.Register<CommonWalk>()
      .Field("speed", &CommonWalk::speed)
      .Field("sensitivityX", &CommonWalk::sensitivityX);
  registry.Register<CommonSpriteAnim>().Field(
      "atlas", engine::AssetFields::Atlas<CommonSpriteAnim>(&CommonSpriteAnim::atlas));
  registry.Register<CommonAnimationEvent>();
}

}  // namespace ui

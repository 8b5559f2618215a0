/*
 * Exposes ui::UIModel to Lua with UIParticle as its base. The camera depth and the attach root are
 * static properties that act on the context's engine, not on one model. Per-model settings are
 * mostly plain fields, with wrappers where an accessor or an object handle is involved.
 */
#include "engine/scene/Transform.h"
#include "luabind/Class.h"
#include "script/ScriptContext.h"
#include "script/bind/ClassBindings.h"
#include "ui/render/UIModel.h"

namespace script {
namespace {

using ui::UIModel;

float CameraDepth(ScriptContext& context) { return UIModel::cameraDepth(context.engine()); }
// The depth is stored per engine through a static call, so a script that writes it affects more
// than the model it is working with.
void SetCameraDepth(ScriptContext& context, float depth) {
  UIModel::setCameraDepth(context.engine(), depth);
}
// Gives scripts the transform of the object that root2attachCamera returns, ready to be used as a
// parent, not the object itself.
engine::Transform* CameraRoot(ScriptContext& context) {
  return &UIModel::root2attachCamera(context.engine())->transform();
}
bool Orthographic(const UIModel& m) { return m.orthographic(); }
void SetOrthographic(UIModel& m, bool value) { m.setOrthographic(value); }
// fx and modelCamera are handles on the model, read with get() and assigned directly. The
// interface camera below goes through uiCamera() and setUICamera() instead, so keep its writes on
// that path.
engine::GameObject* Effect(const UIModel& m) { return m.fx.get(); }
void SetEffect(UIModel& m, engine::GameObject* fx) { m.fx = fx; }
engine::Camera* ModelCamera(const UIModel& m) { return m.modelCamera.get(); }
void SetModelCamera(UIModel& m, engine::Camera* camera) { m.modelCamera = camera; }
engine::Camera* InterfaceCamera(const UIModel& m) { return m.uiCamera(); }
void SetInterfaceCamera(UIModel& m, engine::Camera* camera) { m.setUICamera(camera); }

}  // namespace

void BindUIModel(lua_State* L, ScriptContext& context) {
  luabind::Class<UIModel>(L, "UIModel", "UIParticle", context.upvalue())
      .StaticProperty("cameraDepth", luabind::Fn<&CameraDepth>, luabind::Fn<&SetCameraDepth>)
      .StaticProperty("root2attachCamera", luabind::Fn<&CameraRoot>)
      .Property("orthographic", luabind::Fn<&Orthographic>, luabind::Fn<&SetOrthographic>)
      .Field<&UIModel::mOffsetX>("mOffsetX")
      .Field<&UIModel::mOffsetY>("mOffsetY")
      .Field<&UIModel::mOffsetZ>("mOffsetZ")
      .Field<&UIModel::mFov>("mFov")
      .Field<&UIModel::mFarClipPlane>("mFarClipPlane")
      .Field<&UIModel::mDepressionAngle>("mDepressionAngle")
      .Field<&UIModel::mAutoDestroy>("mAutoDestroy")
      .Property("fx", luabind::Fn<&Effect>, luabind::Fn<&SetEffect>)
      .Property("modelCamera", luabind::Fn<&ModelCamera>, luabind::Fn<&SetModelCamera>)
      .Property("uiCamera", luabind::Fn<&InterfaceCamera>, luabind::Fn<&SetInterfaceCamera>)
      .Field<&UIModel::mUITextureOffsetPos>("mUITextureOffsetPos");
}

}  // namespace script

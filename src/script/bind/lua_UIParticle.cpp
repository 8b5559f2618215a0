/*
 * Exposes ui::UIParticle to Lua with UIWidget as its base, giving scripts its hosted object either
 * as a GameObject or, through mModel, as that object's transform.
 */
#include "engine/scene/Transform.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/render/UIParticle.h"

namespace script {
namespace {

using ui::UIParticle;

engine::GameObject* HostedObject(const UIParticle& p) { return p.modelSceneObject(); }
void SetHostedObject(UIParticle& p, engine::GameObject* object) { p.setModelSceneObject(object); }
bool LayerChangeable(const UIParticle& p) { return p.IsLayerChanglable(); }
// Reads the same object as HostedObject; the null test lets an empty host read as null without
// dereferencing it.
engine::Transform* HostedTransform(const UIParticle& p) {
  engine::GameObject* model = p.modelSceneObject();
  return model != nullptr ? &model->transform() : nullptr;
}
// Goes through ChangeModelSceneObject, as the method of that name does, whereas assigning
// modelSceneObject calls setModelSceneObject. A null transform is passed on as a null object.
void SetHostedTransform(UIParticle& p, engine::Transform* t) {
  p.ChangeModelSceneObject(t != nullptr ? &t->gameObject() : nullptr);
}
void ChangeHostedObject(UIParticle& p, engine::GameObject* object) {
  p.ChangeModelSceneObject(object);
}

}  // namespace

void BindUIParticle(lua_State* L, ScriptContext& context) {
  luabind::Class<UIParticle>(L, "UIParticle", "UIWidget", context.upvalue())
      .Property("modelSceneObject", luabind::Fn<&HostedObject>, luabind::Fn<&SetHostedObject>)
      .Property("IsLayerChanglable", luabind::Fn<&LayerChangeable>)
      .Property("mModel", luabind::Fn<&HostedTransform>, luabind::Fn<&SetHostedTransform>)
      .Method("ChangeModelSceneObject", luabind::Fn<&ChangeHostedObject>);
}

}  // namespace script

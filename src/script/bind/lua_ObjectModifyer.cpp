/*
 * Exposes the ObjectModifyer component to Lua. SetCommand acts on one component, while
 * SetSkeletonMaterial and GetMaterial are static and work without an instance. Thin wrappers adapt
 * the signatures for the binding.
 */
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "luabind/Class.h"
#include "script/ScriptContext.h"
#include "script/bind/ClassBindings.h"
#include "ui/render/ObjectModifyer.h"

namespace script {
namespace {

using ui::ObjectModifyer;

void SetCommand(ObjectModifyer& m, int ctrl, int type, std::string msg) {
  m.SetCommand(ctrl, type, msg);
}
void SwapSkeletonMaterial(engine::GameObject& object, std::string shaderName) {
  ObjectModifyer::SetSkeletonMaterial(object, shaderName);
}
// The engine comes from the script context, so Lua passes only the shader and texture names. The
// result is a shared pointer, so the script's handle co-owns the material.
std::shared_ptr<engine::Material> CachedMaterial(ScriptContext& context, std::string shaderName,
                                                 std::string txtName) {
  return ObjectModifyer::GetMaterial(context.engine(), shaderName, txtName);
}

}  // namespace

void BindObjectModifyer(lua_State* L, ScriptContext& context) {
  luabind::Class<ObjectModifyer>(L, "ObjectModifyer", "Component", context.upvalue())
      .Method("SetCommand", luabind::Fn<&SetCommand>)
      .Static("SetSkeletonMaterial", luabind::Fn<&SwapSkeletonMaterial>)
      .Static("GetMaterial", luabind::Fn<&CachedMaterial>);
}

}  // namespace script

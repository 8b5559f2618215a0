/*
 * Applies a named shader to the skeleton materials of an object and its whole subtree.
 */
#include "script/gameutil/lua_GameUtilRender.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "luabind/Bind.h"
#include "script/ScriptContext.h"
#include "ui/render/ObjectModifyer.h"

namespace script::gameutil {
namespace {

// Handles the object before its children; the recursion ends at objects without children and goes
// as deep as the hierarchy.
void SwapUnder(engine::GameObject& object, const std::string& shaderName) {
  ui::ObjectModifyer::SetSkeletonMaterial(object, shaderName);
  for (const auto& child : object.children()) SwapUnder(*child, shaderName);
}

// The object and every object below it.
void SkeletonShader(engine::GameObject& object, std::string shaderName) {
  SwapUnder(object, shaderName);
}

}  // namespace

const lua_CFunction SetSkeletonShader = luabind::Fn<&SkeletonShader>;

}  // namespace script::gameutil

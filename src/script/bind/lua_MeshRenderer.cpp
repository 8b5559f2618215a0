#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::MeshRenderer;

std::shared_ptr<engine::Material> SharedMaterial(const MeshRenderer& r) {
  return r.sharedMaterial();
}
// A material, or one loaded from a pack (the one material its users share); nil for none.
void SetSharedMaterial(MeshRenderer& r, engine::Object* material) {
  r.setSharedMaterial(MaterialOf(material, r.engine()));
}
// This renderer's own copy of its shared material, made on first use; nil without one.
std::shared_ptr<engine::Material> OwnMaterial(MeshRenderer& r) { return r.material(); }
// The material itself becomes the renderer's own (no copy is made of it).
void SetOwnMaterial(MeshRenderer& r, engine::Object* material) {
  r.setMaterial(MaterialOf(material, r.engine()));
}

}  // namespace

void BindMeshRenderer(lua_State* L, ScriptContext& context) {
  luabind::Class<MeshRenderer>(L, "MeshRenderer", "Component", context.upvalue())
      .Property("sharedMaterial", luabind::Fn<&SharedMaterial>, luabind::Fn<&SetSharedMaterial>)
      .Property("material", luabind::Fn<&OwnMaterial>, luabind::Fn<&SetOwnMaterial>)
      .Field<&MeshRenderer::sortingOrder>("sortingOrder");
}

}  // namespace script

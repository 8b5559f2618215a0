/*
 * Binds materials for Lua and provides MaterialOf, which turns a script-supplied object into a
 * material the renderer can hold. Two C++ types, the live Material and the pack's MaterialAsset,
 * are registered under the one script name "Material". Reading the shader works for both, while
 * the setters and the float, colour and texture methods take a live Material.
 */
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/MaterialAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::Material;

// A material loaded from a pack reads as a material too; its shader is the document's.
std::string MaterialShader(const engine::Object& o) {
  if (const auto* m = dynamic_cast<const Material*>(&o)) return m->shader;
  if (const auto* a = dynamic_cast<const engine::MaterialAsset*>(&o)) return a->shader();
  // An object of neither type reads as an empty shader name.
  return {};
}
void SetMaterialShader(Material& m, std::string shader) { m.shader = std::move(shader); }
std::shared_ptr<engine::Texture2D> MaterialTexture(const Material& m, std::string_view property) {
  return m.GetTexture(property);
}
// nil clears the texture.
void SetMaterialTexture(Material& m, std::string_view property, engine::Texture2D* texture) {
  // The script hands over a raw pointer, so self() is used to obtain a shared pointer that lets
  // the material co-own the texture. The static cast suffices because the argument is already a
  // Texture2D.
  m.SetTexture(property, texture != nullptr ? std::static_pointer_cast<engine::Texture2D>(
                                                  texture->self())
                                            : nullptr);
}

}  // namespace

// Also used by the SpriteRenderer binding for its sharedMaterial setter. A live material comes
// back as the same shared object, whereas each call with a pack asset builds a new one, so two
// renderers given the same asset do not share a material.
std::shared_ptr<Material> MaterialOf(engine::Object* material) {
  if (auto* shared = dynamic_cast<Material*>(material))
    return std::static_pointer_cast<Material>(shared->self());
  if (auto* packed = dynamic_cast<engine::MaterialAsset*>(material)) {
    auto copy = std::make_shared<Material>(packed->name());
    copy->shader = packed->shader();
    return copy;
  }
  // Reached for null as well, since dynamic_cast of a null pointer gives null.
  return nullptr;
}

void BindMaterial(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::MaterialAsset>(L, "Material", "Object", context.upvalue());
  luabind::Class<Material>(L, "Material", "Object", context.upvalue())
      .Property("shader", luabind::Fn<&MaterialShader>, luabind::Fn<&SetMaterialShader>)
      .Method("GetFloat", luabind::Fn<&Material::GetFloat>)
      .Method("SetFloat", luabind::Fn<&Material::SetFloat>)
      .Method("GetColor", luabind::Fn<&Material::GetColor>)
      .Method("SetColor", luabind::Fn<&Material::SetColor>)
      .Method("GetTexture", luabind::Fn<&MaterialTexture>)
      .Method("SetTexture", luabind::Fn<&SetMaterialTexture>);
}

}  // namespace script

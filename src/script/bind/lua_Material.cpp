/*
 * Binds materials to Lua and resolves the two kinds a script can hold, a scene Material and a
 * pack's MaterialAsset. The accessors take a plain engine::Object and pass it to MaterialIn, which
 * returns a Material directly or asks MaterialOf for the one built from the asset. Writing to a
 * pack material therefore changes it for all its users; Material.New with that material gives a
 * separate copy to change.
 */
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/AssetLookup.h"
#include "engine/resources/MaterialAsset.h"
#include "luabind/Class.h"
#include "luabind/Objects.h"
#include "luabind/ScriptError.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::Material;

// Scripts see one class for the materials of the scene and the materials loaded from packs; a
// pack's material stands for the one material every user of it shares.
Material& MaterialIn(lua_State* L, engine::Object& o) {
  if (auto* m = dynamic_cast<Material*>(&o)) return *m;
  std::shared_ptr<Material> shared = MaterialOf(&o, ScriptContext::From(L).engine());
  if (!shared) throw luabind::ScriptError("Material: not a material");
  return *shared;  // kept alive by its asset
}

// Accessors take engine::Object& because a MaterialAsset is not a Material and could not be passed
// as one.
std::string Shader(lua_State* L, engine::Object& m) { return MaterialIn(L, m).shader; }
void SetShader(lua_State* L, engine::Object& m, std::string shader) {
  MaterialIn(L, m).shader = std::move(shader);
}
engine::Color MainColor(lua_State* L, engine::Object& m) { return MaterialIn(L, m).color; }
void SetMainColor(lua_State* L, engine::Object& m, engine::Color c) { MaterialIn(L, m).color = c; }
float GetFloat(lua_State* L, engine::Object& m, std::string_view p) {
  return MaterialIn(L, m).GetFloat(p);
}
void SetFloat(lua_State* L, engine::Object& m, std::string_view p, float v) {
  MaterialIn(L, m).SetFloat(p, v);
}
engine::Color GetColor(lua_State* L, engine::Object& m, std::string_view p) {
  return MaterialIn(L, m).GetColor(p);
}
void SetColor(lua_State* L, engine::Object& m, std::string_view p, engine::Color c) {
  MaterialIn(L, m).SetColor(p, c);
}
std::shared_ptr<engine::Texture2D> GetTexture(lua_State* L, engine::Object& m,
                                              std::string_view p) {
  return MaterialIn(L, m).GetTexture(p);
}
// A texture of the scene or an image loaded from a pack; nil clears it.
void SetTexture(lua_State* L, engine::Object& m, std::string_view p, engine::Object* texture) {
  MaterialIn(L, m).SetTexture(p, TextureOf(texture));
}
// A new material of the shader (a name), or a copy of a material (its properties included).
std::shared_ptr<Material> NewMaterial(lua_State* L) {
  // lua_type is used because lua_isstring would also accept a number as a shader name.
  if (lua_type(L, 1) == LUA_TSTRING) {
    auto material = std::make_shared<Material>(lua_tostring(L, 1));
    material->shader = lua_tostring(L, 1);
    return material;
  }
  const auto* entry = luabind::FindObject(L, 1);
  // Stays null both for a value that is no bound object and for an entry without an object.
  engine::Object* object = entry != nullptr ? entry->object : nullptr;
  if (object == nullptr)
    throw luabind::ScriptError("Material.New: expected a shader name or a material");
  // For a pack material the shared one is resolved first and then cloned, so the copy is
  // independent of it.
  return MaterialIn(L, *object).Clone();
}

}  // namespace

std::shared_ptr<Material> MaterialOf(engine::Object* material, engine::Engine& engine) {
  // self() joins the ownership the object already has; a new shared_ptr from the raw pointer would
  // delete it a second time. A null argument fails both casts and ends as null.
  if (auto* shared = dynamic_cast<Material*>(material))
    return std::static_pointer_cast<Material>(shared->self());
  if (auto* packed = dynamic_cast<engine::MaterialAsset*>(material)) {
    std::string error;
    std::shared_ptr<Material> built =
        packed->material(engine.Service<engine::AssetLookup>(), error);
    if (!built) throw luabind::ScriptError("material " + packed->name() + ": " + error);
    return built;
  }
  return nullptr;
}

void BindMaterial(lua_State* L, ScriptContext& context) {
  // Both C++ types are registered under the same script name, so scripts need not know which kind
  // they hold.
  luabind::Class<engine::MaterialAsset>(L, "Material", "Object", context.upvalue());
  luabind::Class<Material>(L, "Material", "Object", context.upvalue())
      .Static("New", luabind::Fn<&NewMaterial>)
      .Property("shader", luabind::Fn<&Shader>, luabind::Fn<&SetShader>)
      .Property("color", luabind::Fn<&MainColor>, luabind::Fn<&SetMainColor>)
      .Method("GetFloat", luabind::Fn<&GetFloat>)
      .Method("SetFloat", luabind::Fn<&SetFloat>)
      .Method("GetColor", luabind::Fn<&GetColor>)
      .Method("SetColor", luabind::Fn<&SetColor>)
      .Method("GetTexture", luabind::Fn<&GetTexture>)
      .Method("SetTexture", luabind::Fn<&SetTexture>);
}

}  // namespace script

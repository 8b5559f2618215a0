/*
 * Binds two native texture types under the one script name Texture2D, with getters that take the
 * base object and find the real type by dynamic_cast. TextureOf turns either type into the shared
 * Texture2D that a native object can hold.
 */
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/resources/TextureAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

// Scripts see one class for the textures of the scene and the images loaded from packs.
int TextureWidth(const engine::Object& o) {
  if (const auto* t = dynamic_cast<const engine::Texture2D*>(&o)) return t->width();
  if (const auto* t = dynamic_cast<const engine::TextureAsset*>(&o)) return t->width();
  return 0;
}
int TextureHeight(const engine::Object& o) {
  if (const auto* t = dynamic_cast<const engine::Texture2D*>(&o)) return t->height();
  if (const auto* t = dynamic_cast<const engine::TextureAsset*>(&o)) return t->height();
  return 0;
}

}  // namespace

// A null pointer fails both casts and ends as nullptr, just like an object of another type, so a
// setter built on this clears its texture in both cases.
std::shared_ptr<engine::Texture2D> TextureOf(engine::Object* texture) {
  if (auto* scene = dynamic_cast<engine::Texture2D*>(texture))
    return std::static_pointer_cast<engine::Texture2D>(scene->self());
  if (auto* image = dynamic_cast<engine::TextureAsset*>(texture)) return image->texture();
  return nullptr;
}

void BindTexture2D(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::TextureAsset>(L, "Texture2D", "Object", context.upvalue());
  luabind::Class<engine::Texture2D>(L, "Texture2D", "Object", context.upvalue())
      .Property("width", luabind::Fn<&TextureWidth>)
      .Property("height", luabind::Fn<&TextureHeight>);
}

}  // namespace script

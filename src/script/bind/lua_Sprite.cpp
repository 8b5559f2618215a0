#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteAsset.h"
#include "engine/resources/TextureAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

// Scripts see one class for the sprites of the scene and those loaded from packs (a pack's sprite
// covers its whole texture, pivot at the centre).
engine::Rect SpriteRect(const engine::Object& o) {
  if (const auto* s = dynamic_cast<const engine::Sprite*>(&o)) return s->rect();
  if (const auto* s = dynamic_cast<const engine::SpriteAsset*>(&o)) return s->rect();
  return {};
}
// As a fraction of the rectangle.
engine::Vector2 SpritePivot(const engine::Object& o) {
  if (const auto* s = dynamic_cast<const engine::Sprite*>(&o)) {
    const engine::Rect& r = s->rect();
    return {r.width > 0 ? s->pivot().x / r.width : 0, r.height > 0 ? s->pivot().y / r.height : 0};
  }
  return {0.5f, 0.5f};
}
std::shared_ptr<engine::Object> SpriteTexture(const engine::Object& o) {
  if (const auto* s = dynamic_cast<const engine::Sprite*>(&o)) return s->texture();
  if (const auto* a = dynamic_cast<const engine::SpriteAsset*>(&o)) return a->texture();
  return nullptr;
}

}  // namespace

void BindSprite(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::SpriteAsset>(L, "Sprite", "Object", context.upvalue());
  luabind::Class<engine::Sprite>(L, "Sprite", "Object", context.upvalue())
      .Property("rect", luabind::Fn<&SpriteRect>)
      .Property("pivot", luabind::Fn<&SpritePivot>)
      .Property("texture", luabind::Fn<&SpriteTexture>);
}

}  // namespace script

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/resources/AtlasAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UISprite.h"

namespace script {
namespace {

using uikit::UISprite;

int AtlasWidth(const engine::AtlasAsset& a) { return a.width(); }
int AtlasHeight(const engine::AtlasAsset& a) { return a.height(); }
int AtlasSpriteCount(const engine::AtlasAsset& a) { return static_cast<int>(a.entries().size()); }
bool AtlasHasSprite(const engine::AtlasAsset& a, const std::string& name) {
  return a.Find(name) != nullptr;
}
// Its image, drawable (for a material's texture, say).
std::shared_ptr<engine::Texture2D> AtlasTexture(const engine::AtlasAsset& a) { return a.texture(); }

std::shared_ptr<engine::AtlasAsset> SpriteAtlas(const UISprite& s) { return s.atlas; }
// An atlas loaded from a pack; anything else (nil too) clears it.
void SetSpriteAtlas(UISprite& s, engine::Object* atlas) {
  // The cast gives null both for a null pointer and for an object of another type, so the single
  // test below covers both cases.
  auto* a = dynamic_cast<engine::AtlasAsset*>(atlas);
  // Goes through self() to share ownership with the atlas's existing owners; a new shared pointer
  // made from the raw one would delete the atlas a second time.
  s.atlas = a ? std::static_pointer_cast<engine::AtlasAsset>(a->self()) : nullptr;
}

}  // namespace

// The atlas a sprite draws from, bound beside the sprite that uses it.
void BindUIAtlas(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::AtlasAsset>(L, "UIAtlas", "Object", context.upvalue())
      .Property("width", luabind::Fn<&AtlasWidth>)
      .Property("height", luabind::Fn<&AtlasHeight>)
      .Property("spriteCount", luabind::Fn<&AtlasSpriteCount>)
      .Property("texture", luabind::Fn<&AtlasTexture>)
      .Method("HasSprite", luabind::Fn<&AtlasHasSprite>);
}

void BindUISprite(lua_State* L, ScriptContext& context) {
  luabind::Class<UISprite>(L, "UISprite", "UIWidget", context.upvalue())
      .Property("atlas", luabind::Fn<&SpriteAtlas>, luabind::Fn<&SetSpriteAtlas>)
      .Field<&UISprite::spriteName>("spriteName")
      .Field<&UISprite::fillAmount>("fillAmount");
}

}  // namespace script

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteAsset.h"
#include "engine/resources/TextureAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::SpriteRenderer;

std::shared_ptr<engine::Sprite> RendererSprite(const SpriteRenderer& r) { return r.sprite; }
// A scene sprite, or one loaded from a pack (drawn from the image's one texture); nil clears it.
void SetRendererSprite(SpriteRenderer& r, engine::Object* sprite) {
  if (auto* scene = dynamic_cast<engine::Sprite*>(sprite)) {
    r.sprite = std::static_pointer_cast<engine::Sprite>(scene->self());
  } else if (auto* packed = dynamic_cast<engine::SpriteAsset*>(sprite)) {
    r.sprite = engine::Sprite::Create(packed->texture()->texture(), packed->rect(), {0.5f, 0.5f});
    if (r.sprite) r.sprite->setName(packed->name());
  } else {
    r.sprite = nullptr;
  }
}
std::shared_ptr<engine::Material> RendererMaterial(const SpriteRenderer& r) { return r.sharedMaterial; }
// A material, or one loaded from a pack (the one material its users share); nil for the default.
void SetRendererMaterial(SpriteRenderer& r, engine::Object* material) {
  r.sharedMaterial = MaterialOf(material, r.engine());
}

}  // namespace

void BindSpriteRenderer(lua_State* L, ScriptContext& context) {
  luabind::Class<SpriteRenderer>(L, "SpriteRenderer", "Component", context.upvalue())
      .Property("sprite", luabind::Fn<&RendererSprite>, luabind::Fn<&SetRendererSprite>)
      .Field<&SpriteRenderer::color>("color")
      .Field<&SpriteRenderer::sortingOrder>("sortingOrder")
      .Field<&SpriteRenderer::flipX>("flipX")
      .Field<&SpriteRenderer::flipY>("flipY")
      .Property("sharedMaterial", luabind::Fn<&RendererMaterial>, luabind::Fn<&SetRendererMaterial>);
}

}  // namespace script

#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/resources/TextureAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UITexture.h"

namespace script {
namespace {

using uikit::UITexture;

std::shared_ptr<engine::Texture2D> WidgetTexture(const UITexture& t) { return t.mainTexture; }
// A scene texture, or an image loaded from a pack (its one texture, shared by every widget that
// shows it); nil clears it.
void SetWidgetTexture(UITexture& t, engine::Object* texture) {
  if (auto* scene = dynamic_cast<engine::Texture2D*>(texture)) {
    t.mainTexture = std::static_pointer_cast<engine::Texture2D>(scene->self());
  } else if (auto* image = dynamic_cast<engine::TextureAsset*>(texture)) {
    t.mainTexture = image->texture();
  } else {
    t.mainTexture = nullptr;
  }
}

std::shared_ptr<engine::Material> WidgetMaterial(const UITexture& t) { return t.material; }
void SetWidgetMaterial(UITexture& t, engine::Object* material) { t.material = MaterialOf(material); }

}  // namespace

void BindUITexture(lua_State* L, ScriptContext& context) {
  luabind::Class<UITexture>(L, "UITexture", "UIWidget", context.upvalue())
      .Property("mainTexture", luabind::Fn<&WidgetTexture>, luabind::Fn<&SetWidgetTexture>)
      .Property("material", luabind::Fn<&WidgetMaterial>, luabind::Fn<&SetWidgetMaterial>)
      .Method("MakePixelPerfect", luabind::Fn<&UITexture::MakePixelPerfect>);
}

}  // namespace script

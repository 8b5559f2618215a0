#include <memory>

#include "engine/render/Texture2D.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UITexture.h"

namespace script {
namespace {

using uikit::UITexture;

std::shared_ptr<engine::Texture2D> WidgetTexture(const UITexture& t) { return t.mainTexture; }
// A scene texture, or an image loaded from a pack (its one texture, shared by every widget that
// shows it); nil clears it.
void SetWidgetTexture(UITexture& t, engine::Object* texture) { t.mainTexture = TextureOf(texture); }

std::shared_ptr<engine::Material> WidgetMaterial(const UITexture& t) { return t.material; }
void SetWidgetMaterial(UITexture& t, engine::Object* material) {
  t.material = MaterialOf(material, t.engine());
}

}  // namespace

void BindUITexture(lua_State* L, ScriptContext& context) {
  luabind::Class<UITexture>(L, "UITexture", "UIWidget", context.upvalue())
      .Property("mainTexture", luabind::Fn<&WidgetTexture>, luabind::Fn<&SetWidgetTexture>)
      .Property("material", luabind::Fn<&WidgetMaterial>, luabind::Fn<&SetWidgetMaterial>)
      .Method("MakePixelPerfect", luabind::Fn<&UITexture::MakePixelPerfect>);
}

}  // namespace script

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenMeshColor.h"

namespace script {
namespace {

using ui::TweenMeshColor;

// Colours reach scripts as 4-vectors (x, y, z, w = red, green, blue, alpha).
engine::Vector4 MeshColorToVector(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
engine::Color MeshColorFromVector(const engine::Vector4& v) { return {v.x, v.y, v.z, v.w}; }

engine::Vector4 MeshValue(TweenMeshColor& t) { return MeshColorToVector(t.value()); }
void SetMeshValue(TweenMeshColor& t, const engine::Vector4& v) {
  t.setValue(MeshColorFromVector(v));
}
engine::Vector4 MeshFrom(TweenMeshColor& t) { return MeshColorToVector(t.from); }
void SetMeshFrom(TweenMeshColor& t, const engine::Vector4& v) { t.from = MeshColorFromVector(v); }
engine::Vector4 MeshTo(TweenMeshColor& t) { return MeshColorToVector(t.to); }
void SetMeshTo(TweenMeshColor& t, const engine::Vector4& v) { t.to = MeshColorFromVector(v); }
void MeshStartToCurrent(TweenMeshColor& t) { t.SetStartToCurrentValue(); }
void MeshEndToCurrent(TweenMeshColor& t) { t.SetEndToCurrentValue(); }
uikit::TweenColor* BeginMeshColor(engine::GameObject& go, float duration,
                                  const engine::Vector4& color) {
  return &TweenMeshColor::Begin(go, duration, MeshColorFromVector(color));
}

}  // namespace

void BindTweenMeshColor(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenMeshColor>(L, "TweenMeshColor", "Component", context.upvalue())
      .Property("value", luabind::Fn<&MeshValue>, luabind::Fn<&SetMeshValue>)
      .Property("from", luabind::Fn<&MeshFrom>, luabind::Fn<&SetMeshFrom>)
      .Property("to", luabind::Fn<&MeshTo>, luabind::Fn<&SetMeshTo>)
      .Method("SetStartToCurrentValue", luabind::Fn<&MeshStartToCurrent>)
      .Method("SetEndToCurrentValue", luabind::Fn<&MeshEndToCurrent>)
      .Static("Begin", luabind::Fn<&BeginMeshColor>);
}

}  // namespace script

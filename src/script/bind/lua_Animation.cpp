#include <string_view>

#include "engine/render/Animation.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::Animation;

// PlayState() plays the first state; false for a name that is not a state.
bool PlayState(Animation& a, std::string_view name) { return a.Play(name); }
bool StateIsPlaying(const Animation& a, std::string_view name) { return a.IsPlaying(name); }
bool AnimationPlaying(const Animation& a) { return a.isPlaying(); }

}  // namespace

void BindAnimation(lua_State* L, ScriptContext& context) {
  luabind::Class<Animation>(L, "Animation", "Component", context.upvalue())
      .Property("isPlaying", luabind::Fn<&AnimationPlaying>)
      .Method("Play", luabind::Fn<&PlayState>)
      .Method("Stop", luabind::Fn<&Animation::Stop>)
      .Method("IsPlaying", luabind::Fn<&StateIsPlaying>)
      .Method("GetClipCount", luabind::Fn<&Animation::GetClipCount>);
}

}  // namespace script

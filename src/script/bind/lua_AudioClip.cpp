/*
 * Lets scripts read the length, channel count and frequency of an audio clip; each is registered
 * with a getter alone, so a script has no way to assign them here.
 */
#include "engine/resources/AudioClipAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

double ClipLength(const engine::AudioClipAsset& clip) { return clip.length(); }

}  // namespace

void BindAudioClip(lua_State* L, ScriptContext& context) {
  using engine::AudioClipAsset;
  luabind::Class<AudioClipAsset>(L, "AudioClip", "Object", context.upvalue())
      .Property("length", luabind::Fn<&ClipLength>)
      .Property("channels", luabind::Fn<&AudioClipAsset::channels>)
      .Property("frequency", luabind::Fn<&AudioClipAsset::frequency>);
}

}  // namespace script

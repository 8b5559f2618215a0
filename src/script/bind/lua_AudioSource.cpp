/*
 * Exposes audio sources to scripts, with clip, volume and loop writable and the playing state and
 * time read-only. Clips come in as raw pointers while the source takes shared ones, so both
 * SetSourceClip and PlayClipOnce convert through SharedClip.
 */
#include <memory>

#include "engine/audio/AudioSource.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::AudioClipAsset;
using engine::AudioSource;

// Takes the owning pointer from the clip itself; a new shared_ptr around the raw pointer would
// start a second count and delete the clip twice. Null stays null.
std::shared_ptr<AudioClipAsset> SharedClip(AudioClipAsset* clip) {
  return clip != nullptr ? std::static_pointer_cast<AudioClipAsset>(clip->self()) : nullptr;
}
std::shared_ptr<AudioClipAsset> SourceClip(const AudioSource& s) { return s.clip; }
void SetSourceClip(AudioSource& s, AudioClipAsset* clip) { s.clip = SharedClip(clip); }
// A missing volume scale is 1.
void PlayClipOnce(lua_State* L, AudioSource& s, AudioClipAsset* clip) {
  // lua_isnumber also accepts numeric text, so "0.5" scales like 0.5.
  s.PlayOneShot(SharedClip(clip), lua_isnumber(L, 3) ? static_cast<float>(lua_tonumber(L, 3)) : 1.0f);
}

}  // namespace

void BindAudioSource(lua_State* L, ScriptContext& context) {
  luabind::Class<AudioSource>(L, "AudioSource", "Component", context.upvalue())
      .Property("clip", luabind::Fn<&SourceClip>, luabind::Fn<&SetSourceClip>)
      .Property("volume", luabind::Fn<&AudioSource::volume>, luabind::Fn<&AudioSource::setVolume>)
      .Field<&AudioSource::loop>("loop")
      .Property("isPlaying", luabind::Fn<&AudioSource::isPlaying>)
      .Property("time", luabind::Fn<&AudioSource::time>)
      .Method("Play", luabind::Fn<&AudioSource::Play>)
      .Method("Stop", luabind::Fn<&AudioSource::Stop>)
      .Method("PlayOneShot", luabind::Fn<&PlayClipOnce>);
}

}  // namespace script

#include <memory>

#include "engine/resources/AudioClipAsset.h"
#include "luabind/Class.h"
#include "luabind/ScriptCallbackRef.h"
#include "script/bind/ClassBindings.h"
#include "services/VelSoundManager.h"

namespace script {
namespace {

using engine::AudioClipAsset;
using services::VelSoundManager;

// The clip kept alive by the channel that plays it; nil gives none.
std::shared_ptr<AudioClipAsset> Shared(AudioClipAsset* clip) {
  return clip != nullptr ? std::static_pointer_cast<AudioClipAsset>(clip->self()) : nullptr;
}

VelSoundManager* SoundManagerInstance(ScriptContext& c) {
  return &VelSoundManager::GetInstance(c.engine());
}

// A callback that is not a function means none; it does nothing once its script state is gone.
void PlayBackgroundMusic(VelSoundManager& manager, AudioClipAsset* clip, bool loop, double volume,
                         std::shared_ptr<luabind::ScriptCallbackRef> callback) {
  VelSoundManager::Callback done;
  if (callback) done = [callback] { callback->Call(); };
  manager.PlayBackgroundMusic(Shared(clip), loop, static_cast<float>(volume), std::move(done));
}
void StopBackgroundMusic(VelSoundManager& manager) { manager.StopBackgroundMusic(); }
void PlaySound(VelSoundManager& manager, AudioClipAsset* clip, double volume) {
  manager.PlaySound(Shared(clip), static_cast<float>(volume));
}

}  // namespace

void BindVelSoundManager(lua_State* L, ScriptContext& context) {
  luabind::Class<VelSoundManager>(L, "VelSoundManager", "Component", context.upvalue())
      .Static("GetInstance", luabind::Fn<&SoundManagerInstance>)
      .Method("PlayBackgroundMusic", luabind::Fn<&PlayBackgroundMusic>)
      .Method("StopBackgroundMusic", luabind::Fn<&StopBackgroundMusic>)
      .Method("PlaySound", luabind::Fn<&PlaySound>);
}

}  // namespace script

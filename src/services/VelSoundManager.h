#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/resources/AudioClipAsset.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace services {

// The game's audio for scripts: one background-music channel that can call back once its piece
// has played for its length, and a pool of effect channels for overlapping sounds. A component
// singleton on the object "VelSoundManager", kept across scene loads; its channels are child
// objects with an audio source each. Main thread only.
class VelSoundManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "VelSoundManager";
  using Callback = std::function<void()>;

  static VelSoundManager& GetInstance(engine::Engine& engine);

  // Stores `callback` (also when there is no clip: the playing piece and its pending wait then
  // stay, and the wait ends in the new callback). With a clip: stops the current piece, plays
  // this one and, after its length in game time, calls the stored callback once (also when the
  // piece loops).
  void PlayBackgroundMusic(std::shared_ptr<engine::AudioClipAsset> clip, bool loop, float volume,
                           Callback callback);
  // Cancels the pending end-of-piece call and stops the background channel; the stored callback
  // stays for a later piece.
  void StopBackgroundMusic();
  // Plays `clip` once on the first effect channel that is not playing, or on a new one.
  void PlaySound(std::shared_ptr<engine::AudioClipAsset> clip, float volume);

  // The background channel, once made.
  engine::AudioSource* background() const { return m_background.get(); }
  // The effect channels, in creation order.
  const std::vector<engine::Ref<engine::AudioSource>>& sounds() const { return m_sounds; }

 private:
  engine::AudioSource& CreateChannel(const char* name);
  engine::Task CallBackAfter(double seconds);

  Callback m_luaCallback;
  engine::Ref<engine::AudioSource> m_background;
  std::vector<engine::Ref<engine::AudioSource>> m_sounds;
};

}  // namespace services

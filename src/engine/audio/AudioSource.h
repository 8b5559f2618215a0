#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/resources/AudioClipAsset.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays a clip on its object: the main clip (looping or not) and any number of one-shot clips on
// top. It moves on with game time (the engine's mixer drives it), so a paused game holds it;
// it never starts by itself, and stops when disabled or destroyed.
class AudioSource : public Component {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";

  ~AudioSource() override;

  // Both take effect at the next Play.
  std::shared_ptr<AudioClipAsset> clip;
  bool loop = false;

  float volume() const { return volume_; }
  // Clamped to 0..1 (a value that is not a number counts as 0); applies to what plays now too.
  void setVolume(float volume);

  // Starts the clip from its beginning (nothing when there is none); one-shots go on.
  void Play();
  // Plays `oneShot` once on top of whatever plays, at the source's volume times `volumeScale`;
  // the source counts as playing until it ends.
  void PlayOneShot(std::shared_ptr<AudioClipAsset> oneShot, float volumeScale = 1.0f);
  // Stops the clip and every one-shot.
  void Stop();
  bool isPlaying() const;
  // Seconds into the main clip, 0 when it does not play.
  double time() const;

  // The mixer's side: adds (or only moves on by) `frames` output frames at `rate`.
  struct Shot {
    AudioVoice voice;
    float scale;
  };
  // The one-shots still playing.
  const std::vector<Shot>& oneShots() const { return shots_; }

  void MixInto(float* out, std::size_t frames, int rate);
  void Advance(std::size_t frames, int rate);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Prune();

  float volume_ = 1.0f;
  std::optional<AudioVoice> main_;
  std::vector<Shot> shots_;
  bool registered_ = false;
};

}  // namespace engine

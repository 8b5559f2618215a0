#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/resources/AudioClipAsset.h"
#include "engine/scene/Component.h"

namespace engine {

// A sound player on a scene object: its clip, volume and looping, and what is playing. It keeps
// the playing state in step with game time (a clip plays for its length, a looping clip until
// stopped); the sound output reads that state.
class AudioSource : public Component {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";

  std::shared_ptr<AudioClipAsset> clip;
  bool loop = false;

  float volume() const { return volume_; }
  // Clamped to 0..1.
  void setVolume(float volume);

  // Plays the clip from its start (nothing without a clip).
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  double time() const { return time_; }

  // Plays a clip once over whatever plays, at volume() * volumeScale; it does not count as the
  // source playing, and Stop does not end it.
  void PlayOneShot(std::shared_ptr<AudioClipAsset> oneShot, float volumeScale = 1);
  struct OneShot {
    std::shared_ptr<AudioClipAsset> clip;
    float volume = 1;
    double time = 0;
  };
  const std::vector<OneShot>& oneShots() const { return oneShots_; }

 protected:
  void Update() override;

 private:
  float volume_ = 1;
  bool playing_ = false;
  double time_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine

#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  time_ = 0;
  playing_ = clip != nullptr && clip->length() > 0;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClipAsset> oneShot, float volumeScale) {
  if (!oneShot || oneShot->length() <= 0) return;
  oneShots_.push_back({std::move(oneShot), std::clamp(volume_ * volumeScale, 0.0f, 1.0f), 0});
}

void AudioSource::Update() {
  const double dt = engine().time().deltaTime();
  if (playing_) {
    if (!clip) {
      Stop();
    } else {
      time_ += dt;
      const double length = clip->length();
      if (time_ >= length) {
        if (loop) {
          time_ -= length * static_cast<long long>(time_ / length);
        } else {
          Stop();
        }
      }
    }
  }
  for (OneShot& shot : oneShots_) shot.time += dt;
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.time >= shot.clip->length(); });
}

}  // namespace engine

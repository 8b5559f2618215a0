/*
 * Plays one main voice and any number of overlapping one-shots, mixed into the same frames.
 * Enabling registers the source with the engine's mixer, which then calls MixInto or Advance; both
 * drop finished voices afterwards. Disabling stops all sound and unregisters.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace engine {

// The mixer keeps a plain pointer, so a source that is still registered must leave it here.
AudioSource::~AudioSource() {
  if (registered_) engine().audio().Remove(*this);
}

void AudioSource::setVolume(float volume) {
  // NaN is handled apart because clamp's comparisons are all false for it and would let it
  // through.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
  main_.reset();
  // The old voice is already gone, so playing without a usable clip leaves the main voice silent.
  if (clip && clip->samples() > 0) main_.emplace(clip, loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClipAsset> oneShot, float volumeScale) {
  if (!oneShot || oneShot->samples() == 0) return;
  // Only negative scales are cut; one above 1 makes the shot louder than the source's volume.
  const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  shots_.push_back({AudioVoice(std::move(oneShot), false), scale});
}

void AudioSource::Stop() {
  main_.reset();
  shots_.clear();
}

bool AudioSource::isPlaying() const {
  return (main_ && main_->playing()) ||
         std::any_of(shots_.begin(), shots_.end(), [](const Shot& s) { return s.voice.playing(); });
}

double AudioSource::time() const {
  return main_ && main_->playing() ? main_->position() / main_->clip().frequency() : 0.0;
}

void AudioSource::MixInto(float* out, std::size_t frames, int rate) {
  if (main_) main_->MixInto(out, frames, rate, volume_);
  for (Shot& s : shots_) s.voice.MixInto(out, frames, rate, volume_ * s.scale);
  Prune();
}

void AudioSource::Advance(std::size_t frames, int rate) {
  if (main_) main_->Advance(frames, rate);
  for (Shot& s : shots_) s.voice.Advance(frames, rate);
  Prune();
}

void AudioSource::Prune() {
  if (main_ && !main_->playing()) main_.reset();
  std::erase_if(shots_, [](const Shot& s) { return !s.voice.playing(); });
}

void AudioSource::OnEnable() {
  // A second entry in the mixer's list would mix this source twice.
  if (!registered_) engine().audio().Add(*this);
  registered_ = true;
}

void AudioSource::OnDisable() {
  Stop();
  if (registered_) engine().audio().Remove(*this);
  registered_ = false;
}

void AudioSource::OnDestroy() {
  // Harmless after an earlier disable, as registered_ is then false.
  OnDisable();
}

}  // namespace engine

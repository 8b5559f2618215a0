/*
 * Turns the advance of game time into a number of stereo frames and has the registered sources
 * fill or skip them. RunTo measures from a base pair of time and frame count, which SetOutput
 * moves when the rate changes. Sources are held as plain pointers, so each must be removed before
 * it dies.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/audio/none/NullAudioOutput.h"

namespace engine {
namespace {

// Frames mixed at a time: bounds the buffer when a frame covers a long stretch of game time.
constexpr std::size_t kMixChunkFrames = 4096;

// Identity below the knee, then a curve that meets it smoothly and approaches 1.
inline float SoftClip(float v) {
  const float a = std::fabs(v);
  if (a <= AudioMixer::kKnee) return v;
  // An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
  constexpr float room = 1.0f - AudioMixer::kKnee;
  const float c = AudioMixer::kKnee + room * std::tanh((a - AudioMixer::kKnee) / room);
  return v < 0 ? -c : c;
}

}  // namespace

AudioMixer::AudioMixer() : output_(std::make_unique<NullAudioOutput>()), rate_(output_->rate()) {}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> output) {
  output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
  if (output_->rate() != rate_) {
    // Uses the old rate, so it must precede the change: 48000 frames at 48000 move the base to
    // second 1, and at 24000 second 2 is then frame 72000.
    timeBase_ += static_cast<double>(mixed_ - framesBase_) / rate_;
    framesBase_ = mixed_;
    rate_ = output_->rate();
  }
}

void AudioMixer::Add(AudioSource& source) { sources_.push_back(&source); }

void AudioMixer::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioMixer::RunTo(double gameTime) {
  // Counting from the base instead of adding up steps keeps rounding errors from piling up.
  const std::int64_t target =
      framesBase_ + std::llround((gameTime - timeBase_) * static_cast<double>(rate_));
  if (target <= mixed_) return;
  std::size_t frames = static_cast<std::size_t>(target - mixed_);
  mixed_ = target;
  if (!output_->listening()) {
    for (AudioSource* s : sources_) s->Advance(frames, rate_);
    return;
  }
  while (frames > 0) {
    const std::size_t n = std::min(frames, kMixChunkFrames);
    // Write receives the whole buffer, so its size must fit the chunk: 10000 frames go out as
    // 4096, 4096 and 1808.
    buffer_.resize(2 * n);
    Mix(buffer_.data(), n);
    output_->Write(buffer_);
    frames -= n;
  }
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  std::memset(out, 0, 2 * frames * sizeof(float));
  for (AudioSource* s : sources_) s->MixInto(out, frames, rate_);
  for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = SoftClip(out[i]);
}

}  // namespace engine

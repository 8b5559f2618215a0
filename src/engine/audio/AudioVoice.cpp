#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioVoice::AudioVoice(std::shared_ptr<const AudioClipAsset> clip, bool loop)
    : clip_(std::move(clip)),
      samples_(clip_->pcm().data()),
      length_(clip_->samples()),
      channels_(clip_->channels()),
      loop_(loop),
      playing_(length_ > 0) {}

void AudioVoice::PastEnd() {
  const double end = static_cast<double>(length_);
  if (position_ < end) return;
  if (loop_) {
    position_ = std::fmod(position_, end);
  } else {
    playing_ = false;
  }
}

void AudioVoice::Advance(std::size_t frames, int rate) {
  if (!playing_) return;
  position_ += static_cast<double>(frames) * Step(rate);
  PastEnd();
}

void AudioVoice::MixInto(float* out, std::size_t frames, int rate, float gain) {
  const double step = Step(rate);
  const int right = channels_ > 1 ? 1 : 0;  // mono plays on both sides; beyond two, the first two
  const std::size_t stride = static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  while (playing_ && done < frames) {
    // The output frames left before the clip's end (or its wrap, when looping).
    const double left = (static_cast<double>(length_) - position_) / step;
    std::size_t run = std::min<std::size_t>(frames - done, static_cast<std::size_t>(std::ceil(left)));
    if (run == 0) run = 1;
    float* o = out + 2 * done;
    const double start = position_;
    if (step == 1.0 && start == std::floor(start)) {
      // Same rate, on a sample: no interpolation.
      const float* s = samples_ + static_cast<std::size_t>(start) * stride;
      if (stride == 1) {
        for (std::size_t i = 0; i < run; ++i) {
          const float v = gain * s[i];
          o[2 * i] += v;
          o[2 * i + 1] += v;
        }
      } else {
        for (std::size_t i = 0; i < run; ++i) {
          o[2 * i] += gain * s[i * stride];
          o[2 * i + 1] += gain * s[i * stride + right];
        }
      }
    } else {
      for (std::size_t i = 0; i < run; ++i) {
        const double at = start + static_cast<double>(i) * step;
        const std::size_t a = std::min(static_cast<std::size_t>(at), length_ - 1);
        const float t = static_cast<float>(at - static_cast<double>(a));
        // The sample after the last is the first again when looping, silence otherwise.
        const std::size_t b = a + 1 < length_ ? a + 1 : (loop_ ? 0 : a);
        const float* sa = samples_ + a * stride;
        const float* sb = samples_ + b * stride;
        const float fade = a + 1 < length_ || loop_ ? 1.0f : 0.0f;
        o[2 * i] += gain * (sa[0] + t * (fade * sb[0] - sa[0]));
        o[2 * i + 1] += gain * (sa[right] + t * (fade * sb[right] - sa[right]));
      }
    }
    position_ = start + static_cast<double>(run) * step;
    done += run;
    PastEnd();
  }
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <memory>

#include "engine/resources/AudioClipAsset.h"

namespace engine {

// One clip being played: where it is, at what gain, looping or not.
class AudioVoice {
 public:
  AudioVoice(std::shared_ptr<const AudioClipAsset> clip, bool loop);

  bool playing() const { return playing_; }
  const AudioClipAsset& clip() const { return *clip_; }
  // Position in the clip's sample frames.
  double position() const { return position_; }

  // Adds `frames` output frames (interleaved stereo at `rate`) at `gain` into `out`, resampling
  // the clip linearly to the output rate, and moves on by them.
  void MixInto(float* out, std::size_t frames, int rate, float gain);
  // Moves on by `frames` output frames at `rate` without mixing, exactly as MixInto would.
  void Advance(std::size_t frames, int rate);

 private:
  // Frames the clip moves on per output frame.
  double Step(int rate) const { return static_cast<double>(clip_->frequency()) / rate; }
  // Wraps or ends the voice once its position passes the clip's end.
  void PastEnd();

  std::shared_ptr<const AudioClipAsset> clip_;
  const float* samples_;
  std::size_t length_;  // sample frames
  int channels_;
  bool loop_;
  bool playing_;
  double position_ = 0;
};

}  // namespace engine

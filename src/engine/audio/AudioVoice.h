#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClipReader.h"
#include "engine/resources/AudioClipAsset.h"

namespace engine {

// One clip being played: where it is, at what gain, looping or not. The position is kept in
// 32.32 fixed point, so mixing in pieces of any size and moving on without mixing land on the
// same sample exactly.
class AudioVoice {
 public:
  AudioVoice(std::shared_ptr<const AudioClipAsset> clip, bool loop);

  bool playing() const { return playing_; }
  const AudioClipAsset& clip() const { return *clip_; }
  // Position in the clip's sample frames.
  double position() const { return static_cast<double>(position_) / kOne; }

  // Adds `frames` output frames (interleaved stereo at `rate`) at `gain` into `out`, resampling
  // the clip linearly to the output rate, and moves on by them.
  void MixInto(float* out, std::size_t frames, int rate, float gain);
  // Moves on by `frames` output frames at `rate` without mixing, exactly as MixInto would.
  void Advance(std::size_t frames, int rate);

 private:
  static constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

  // Clip frames (fixed point) the voice moves on per output frame.
  std::uint64_t Step(int rate) const;
  // Wraps or ends the voice once its position reaches the clip's end.
  void PastEnd();
  // The output frame at the last clip frame, which leans towards the first when looping and
  // towards silence otherwise.
  void MixLastFrame(float* out, float gain);

  std::shared_ptr<const AudioClipAsset> clip_;
  AudioClipReader reader_;
  std::size_t length_;  // sample frames
  std::size_t channels_;
  bool loop_;
  bool playing_;
  std::uint64_t position_ = 0;
  std::uint64_t end_;       // length_ in fixed point
  std::uint64_t interior_;  // positions below it have their next sample inside the clip
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

// Sums every enabled audio source into stereo frames at the output's rate, once per frame, for
// exactly the game time that frame advanced (so a paused game mixes nothing). The sum is kept
// inside [-1, 1] by a soft knee above kKnee; below it samples pass unchanged. With an output
// that does not listen, the sources only move on.
class AudioMixer {
 public:
  static constexpr float kKnee = 0.8f;

  AudioMixer();  // no output
  ~AudioMixer();

  // Null means none. The frames mixed so far keep counting at the new rate.
  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput& output() { return *output_; }
  int rate() const { return rate_; }

  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  std::size_t sourceCount() const { return sources_.size(); }

  // Mixes (or moves the sources on by) the frames between the last call's game time and
  // `gameTime`, and hands them to the output.
  void RunTo(double gameTime);
  // Mixes `frames` frames of every source into `out` (2 floats a frame, overwritten).
  void Mix(float* out, std::size_t frames);
  // Output frames produced since start.
  std::int64_t framesMixed() const { return mixed_; }

 private:
  std::unique_ptr<AudioOutput> output_;
  int rate_;
  std::vector<AudioSource*> sources_;  // in the order they were enabled
  std::vector<float> buffer_;
  std::int64_t mixed_ = 0;
  double timeBase_ = 0;  // game time at which the current rate took over
  std::int64_t framesBase_ = 0;
};

}  // namespace engine

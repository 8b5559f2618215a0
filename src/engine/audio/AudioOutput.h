#pragma once

#include <span>

namespace engine {

// Where the mixer's output goes: a device, a file, or nowhere. The mixer hands it interleaved
// stereo float frames, once per frame, covering the game time that frame advanced.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Frames per second the output takes.
  virtual int rate() const = 0;
  // False when nothing listens: the mixer then only moves the sources on, without mixing.
  virtual bool listening() const = 0;
  virtual void Write(std::span<const float> frames) = 0;
};

}  // namespace engine

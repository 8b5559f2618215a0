#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

// Writes exactly what the mixer produced into a RIFF WAVE file of 32-bit float stereo frames.
// The header's sizes are filled in by Finish.
class WavFileOutput : public AudioOutput {
 public:
  // Null, with the reason in `error`, when the file cannot be made.
  static std::unique_ptr<WavFileOutput> Open(const std::string& path, int rate,
                                             std::string& error);
  ~WavFileOutput() override;

  int rate() const override { return rate_; }
  bool listening() const override { return true; }
  void Write(std::span<const float> frames) override;
  // Completes the header and closes the file; false, with the reason in `error`, when a write
  // failed on the way.
  bool Finish(std::string& error);

  std::uint64_t framesWritten() const { return frames_; }

 private:
  WavFileOutput(std::FILE* file, std::string path, int rate)
      : file_(file), path_(std::move(path)), rate_(rate) {}

  std::FILE* file_;
  std::string path_;
  int rate_;
  std::uint64_t frames_ = 0;
  bool failed_ = false;
  std::string error_;
};

}  // namespace engine

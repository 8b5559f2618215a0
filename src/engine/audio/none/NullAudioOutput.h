#pragma once

#include "engine/audio/AudioOutput.h"

namespace engine {

// Headless runs: no device, nothing mixed.
class NullAudioOutput : public AudioOutput {
 public:
  static constexpr int kRate = 48000;
  int rate() const override { return kRate; }
  bool listening() const override { return false; }
  void Write(std::span<const float>) override {}
};

}  // namespace engine

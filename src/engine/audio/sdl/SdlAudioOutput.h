#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// The default audio device through SDL2, fed from a queue: each frame's mix is queued as it is
// made, behind a short lead of silence that absorbs uneven frames (queued again whenever the
// queue has run dry).
class SdlAudioOutput : public AudioOutput {
 public:
  // Null, with SDL's reason in `error`, when there is no device to open.
  static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
  ~SdlAudioOutput() override;

  int rate() const override { return rate_; }
  bool listening() const override { return true; }
  void Write(std::span<const float> frames) override;
  // Seconds of sound queued that the device has not played yet.
  double queuedSeconds() const;

 private:
  SdlAudioOutput(SDL_AudioDeviceID device, int rate);

  SDL_AudioDeviceID device_;
  int rate_;
  std::vector<float> lead_;  // silence queued ahead of the mix whenever the queue is empty
};

}  // namespace engine

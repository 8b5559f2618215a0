#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/audio/sdl/SdlAudioOutput.h"

namespace engine {
class Engine;
}

namespace velhost {

// The default audio device of a window run, opened on a thread of its own: SDL probing the
// audio systems (PulseAudio, then each of ALSA's devices) can take a tenth of a second on a
// machine that has none, which must not hold up the first frame. Until the device is open the
// mixer has no output: nothing is mixed and the sources move on with game time.
class DeviceAudio {
 public:
  DeviceAudio();
  // Waits for the opening to end, so that no SDL call outlives the run.
  ~DeviceAudio();
  DeviceAudio(const DeviceAudio&) = delete;
  DeviceAudio& operator=(const DeviceAudio&) = delete;

  // Once the opening has ended: hands the device to the engine's mixer, or warns that there is
  // no sound. Nothing before that, or after.
  void Poll(engine::Engine& engine);

 private:
  struct Opened {
    std::unique_ptr<engine::SdlAudioOutput> device;
    std::string error;
  };
  std::future<Opened> opening_;
};

}  // namespace velhost

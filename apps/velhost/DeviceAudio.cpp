/*
 * Starts opening the SDL audio device on construction and hands the result to the mixer from
 * `Poll`, which the run loop calls before each frame.
 */
#include "DeviceAudio.h"

#include <chrono>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace velhost {

DeviceAudio::DeviceAudio()
    : opening_(std::async(std::launch::async, [] {
        Opened opened;
        opened.device = engine::SdlAudioOutput::Open(opened.error);
        return opened;
      })) {}

DeviceAudio::~DeviceAudio() {
  if (opening_.valid()) opening_.wait();
}

void DeviceAudio::Poll(engine::Engine& engine) {
  if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  // `get()` leaves the future invalid, so later polls return at the test above.
  Opened opened = opening_.get();
  if (opened.device) {
    engine.audio().SetOutput(std::move(opened.device));
  } else {
    engine::Log::Warning("velhost run: no sound: " + opened.error);
  }
}

}  // namespace velhost

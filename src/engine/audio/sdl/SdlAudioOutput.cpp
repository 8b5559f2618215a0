#include "engine/audio/sdl/SdlAudioOutput.h"

namespace engine {
namespace {

constexpr double kLeadSeconds = 0.05;
// More than this queued means frames come faster than the device plays them (a run faster than
// real time): further mixes are dropped instead of piling up.
constexpr double kMaxQueuedSeconds = 0.5;
constexpr Uint32 kSdlBytesPerFrame = 2 * sizeof(float);

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, have.freq));
}

SdlAudioOutput::SdlAudioOutput(SDL_AudioDeviceID device, int rate)
    : device_(device), rate_(rate), lead_(static_cast<std::size_t>(kLeadSeconds * rate) * 2, 0.0f) {}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioOutput::queuedSeconds() const {
  return SDL_GetQueuedAudioSize(device_) / (static_cast<double>(rate_) * kSdlBytesPerFrame);
}

void SdlAudioOutput::Write(std::span<const float> frames) {
  if (frames.empty()) return;
  const Uint32 queued = SDL_GetQueuedAudioSize(device_);
  if (queued > kMaxQueuedSeconds * rate_ * kSdlBytesPerFrame) return;
  // An empty queue (the start, or after a pause or a long frame let it run dry) gets the lead
  // of silence again, so the next frames do not play the moment they come, gap after gap.
  if (queued == 0) {
    SDL_QueueAudio(device_, lead_.data(), static_cast<Uint32>(lead_.size() * sizeof(float)));
  }
  SDL_QueueAudio(device_, frames.data(), static_cast<Uint32>(frames.size() * sizeof(float)));
}

}  // namespace engine

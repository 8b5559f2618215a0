#include "engine/audio/sdl/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "EngineFixture.h"
#include "ToneMeter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::SdlAudioOutput;

// Chooses SDL's audio driver for one test: "dummy" plays in real time into nothing.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv(kVariable)) old_ = old;
    setenv(kVariable, name, 1);
  }
  ~AudioDriver() {
    if (old_) {
      setenv(kVariable, old_->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
  }

 private:
  static constexpr const char* kVariable = "SDL_AUDIODRIVER";
  std::optional<std::string> old_;
};

class SdlAudio : public testsupport::EngineFixture {
 protected:
  ~SdlAudio() override { engine().Shutdown(); }
  AudioDriver driver{"dummy"};
};

TEST_F(SdlAudio, DeviceTakesTheMixAndPlaysItOut) {
  std::string error;
  auto device = SdlAudioOutput::Open(error);
  ASSERT_NE(device, nullptr) << error;
  SdlAudioOutput& output = *device;
  EXPECT_EQ(output.rate(), 48000);
  EXPECT_TRUE(output.listening());
  engine().audio().SetOutput(std::move(device));
  auto object = engine::GameObject::Create(engine(), "source");
  object->AddComponent<engine::AudioSource>().PlayOneShot(
      testsupport::SineClip(440, 0.5, 1.0, 44100));
  Frame();
  Frames(12);  // 0.2 s of mix behind the lead of silence
  const double queued = output.queuedSeconds();
  EXPECT_GT(queued, 0.0);
  EXPECT_LE(queued, 0.25 + 1e-9);

  // The device plays what was queued: the queue runs dry in about that much real time.
  testsupport::WaitUntil([&] { return output.queuedSeconds() <= 0; }, std::chrono::seconds(10));
  EXPECT_EQ(output.queuedSeconds(), 0.0);
  // Run dry, the next frame's mix goes behind a new lead of silence (50 ms).
  Frame();
  EXPECT_GT(output.queuedSeconds(), 1.0 / 60 + 0.02);
}

TEST_F(SdlAudio, FramesFasterThanTheDeviceDoNotPileUp) {
  std::string error;
  auto device = SdlAudioOutput::Open(error);
  ASSERT_NE(device, nullptr) << error;
  SdlAudioOutput& output = *device;
  engine().audio().SetOutput(std::move(device));
  auto object = engine::GameObject::Create(engine(), "source");
  auto& source = object->AddComponent<engine::AudioSource>();
  source.clip = testsupport::SineClip(440, 0.5, 1.0, 48000);
  source.loop = true;
  source.Play();
  Frames(300);  // 5 s of game time, made in far less real time
  // At most the limit plus one frame's mix (a frame of 1/60 s).
  EXPECT_LE(output.queuedSeconds(), 0.5 + 1.0 / 60 + 1e-9);
  EXPECT_GT(output.queuedSeconds(), 0.0);
}

TEST(SdlAudioDevice, ClosingReleasesAudioAndAMissingDriverIsReported) {
  {
    AudioDriver driver("dummy");
    for (int i = 0; i < 2; ++i) {
      std::string error;
      EXPECT_NE(SdlAudioOutput::Open(error), nullptr) << i << ": " << error;
      EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << i;
    }
  }
  AudioDriver driver("velhost-no-such-driver");
  std::string error;
  EXPECT_EQ(SdlAudioOutput::Open(error), nullptr);
  EXPECT_NE(error.find("not available"), std::string::npos) << error;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace

/*
 * Checks the audio path from clip bytes to mixed sound: decoding to floats, reading compressed
 * clips in windows, resampling in a voice, and summing sources in the engine's mixer. Tests on the
 * Audio fixture move game time on by frames or with RunTo, and the mixer hands interleaved stereo
 * to the output set on it: Capture, which fills the fixture's mixed vector, or a WAV file. The
 * other tests drive clips and voices directly. Expected values are worked out by hand, by a
 * separate interpolation in doubles, or checked by measuring pitch and level.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "EngineFixture.h"
#include "TempDir.h"
#include "ToneMeter.h"
#include <cstring>

#include "engine/audio/AudioClipReader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/wav/WavFileOutput.h"
#include "engine/resources/OggStream.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::AudioClipAsset;
using engine::AudioSource;
using testsupport::FloatClip;
using testsupport::MeasureTone;
using testsupport::SineClip;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Keeps everything the mixer hands over.
class Capture : public engine::AudioOutput {
 public:
  explicit Capture(std::vector<float>& into) : into_(into) {}
  int rate() const override { return 48000; }
  bool listening() const override { return true; }
  void Write(std::span<const float> frames) override {
    into_.insert(into_.end(), frames.begin(), frames.end());
  }

 private:
  // Only a reference: the vector must live as long as the mixer may write to this output.
  std::vector<float>& into_;
};

class Audio : public testsupport::EngineFixture {
 protected:
  // The body of the destructor runs before the members are destroyed, so the engine shuts down
  // while mixed and the objects still exist.
  ~Audio() override { engine().Shutdown(); }
  void Listen() { engine().audio().SetOutput(std::make_unique<Capture>(mixed)); }
  AudioSource& NewSource() {
    // The shared pointer kept in objects holds on to the object, so the returned reference stays
    // usable during the test; objects.back() is the newest source's object.
    objects.push_back(engine::GameObject::Create(engine(), "source"));
    return objects.back()->AddComponent<AudioSource>();
  }
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  std::vector<float> mixed;  // interleaved stereo
};

TEST(AudioClip, SamplesOfEveryFormatBecomeFloats) {
  struct Case {
    AudioClipAsset::Format format;
    int bits;
    std::vector<std::uint8_t> bytes;
    std::vector<float> expected;
  };
  // 8-bit samples are unsigned around 128, so 255 gives (255 - 128) / 128. The wider ones are
  // signed and little-endian: bytes 00 80 are -32768, which over 32768 gives -1, and 00 00 40 is
  // 0x400000 over 0x800000, or 0.5.
  const Case cases[] = {
      {AudioClipAsset::Format::Pcm, 8, {0, 128, 255}, {-1.0f, 0.0f, 127 / 128.0f}},
      {AudioClipAsset::Format::Pcm, 16, {0x00, 0x80, 0xFF, 0x7F, 0, 0}, {-1.0f, 32767 / 32768.0f, 0}},
      {AudioClipAsset::Format::Pcm, 24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}, {-1.0f, 0.5f}},
      {AudioClipAsset::Format::Pcm, 32, {0, 0, 0, 0xC0}, {-0.5f}},
      // 2.0 and NaN are out of range: clamped and silenced.
      {AudioClipAsset::Format::Float, 32, {0, 0, 0, 0x40, 0, 0, 0xC0, 0x7F}, {1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    AudioClipAsset clip(c.format, 1, 8000, c.bits, c.bytes);
    EXPECT_EQ(clip.pcm(), c.expected);
  }
}

// The whole Ogg Vorbis stream read from its start in one go.
std::vector<float> DecodeWhole(const std::vector<std::uint8_t>& bytes) {
  std::string error;
  const auto stream = engine::OggStream::Open(bytes, error);
  EXPECT_NE(stream, nullptr) << error;
  // ASSERT_NE cannot be used in a function that returns a value, so a null stream is reported
  // above and the function is left here by hand.
  if (!stream) return {};
  std::vector<float> samples(stream->frames() * static_cast<std::size_t>(stream->channels()));
  EXPECT_EQ(stream->Read(samples.data(), stream->frames()), stream->frames());
  return samples;
}

TEST(AudioClip, OggVorbisDecodesWithItsLengthAndPitch) {
  std::string error;
  const auto bytes = ReadBytes(std::string(VELHOST_TEST_DATA_DIR) + "/audio/tone-330.ogg");
  const auto clip = AudioClipAsset::FromOgg(bytes, error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_NEAR(clip->length(), 0.5, 0.01);
  // Kept compressed: nothing decoded is held.
  EXPECT_EQ(clip->data().size(), bytes.size());
  EXPECT_EQ(clip->decodedBytes(), 0u);
  // Read as a voice reads it, a window at a time.
  engine::AudioClipReader reader(*clip);
  std::vector<float> samples;
  for (std::size_t at = 0; at < clip->samples(); at += 1000) {
    const std::size_t n = std::min<std::size_t>(1000, clip->samples() - at);
    const float* s = reader.Frames(at, n);
    // The clip is mono, so n frames are n floats; they are copied out before the reader is asked
    // for the next window.
    samples.insert(samples.end(), s, s + n);
  }
  EXPECT_EQ(samples.size(), DecodeWhole(bytes).size());
  const auto tone = MeasureTone(samples.data(), clip->samples(), 1, clip->frequency());
  EXPECT_NEAR(tone.frequency, 330, 1);
  EXPECT_NEAR(tone.peak, 0.5, 0.05);
}

// A streamed Vorbis clip mixes to exactly what the same samples held whole mix to: at the clip's
// rate and resampled, looping past its end, after jumps made without mixing, in pieces of any
// size. The samples are compared as bits: both paths must do the same arithmetic on the same
// inputs.
TEST(AudioClip, AStreamedVorbisClipMixesToTheSameSamplesAsTheWholeDecode) {
  const std::string folder = std::string(VELHOST_TEST_DATA_DIR) + "/audio/";
  for (const char* file : {"tone-330.ogg", "chord-stereo.ogg"}) {
    SCOPED_TRACE(file);
    std::string error;
    const auto bytes = ReadBytes(folder + file);
    const auto streamed = AudioClipAsset::FromOgg(bytes, error);
    ASSERT_NE(streamed, nullptr) << error;
    const std::vector<float> whole = DecodeWhole(bytes);
    // The decoded floats are handed over as raw bytes, the form a 32-bit Float clip takes, so no
    // rounding comes between the two clips.
    std::vector<std::uint8_t> floats(whole.size() * sizeof(float));
    std::memcpy(floats.data(), whole.data(), floats.size());
    const auto held = std::make_shared<AudioClipAsset>(
        AudioClipAsset::Format::Float, streamed->channels(), streamed->frequency(), 32, floats);
    for (const int rate : {streamed->frequency(), 48000, 8000}) {
      SCOPED_TRACE(rate);
      engine::AudioVoice a(streamed, true);
      engine::AudioVoice b(held, true);
      // Pieces of 1 to 7000 frames; every fourth piece is skipped over without mixing.
      const std::size_t pieces[] = {1, 800, 7000, 333, 4096, 2, 5000, 1201};
      // The twelve pieces add up to 26567 output frames, about 0.55 s at 48000 Hz, so the
      // half-second tone passes its end at that rate too.
      for (int round = 0; round < 12; ++round) {
        const std::size_t n = pieces[round % 8];
        if (round % 4 == 3) {
          // Both voices skip the same stretch; the next piece then shows whether the streamed one
          // picks up at the right sample.
          a.Advance(n, rate);
          b.Advance(n, rate);
          continue;
        }
        std::vector<float> outA(2 * n, 0.0f), outB(2 * n, 0.0f);
        a.MixInto(outA.data(), n, rate, 0.7f);
        b.MixInto(outB.data(), n, rate, 0.7f);
        ASSERT_EQ(std::memcmp(outA.data(), outB.data(), outA.size() * sizeof(float)), 0)
            << "piece " << round;
        ASSERT_EQ(a.position(), b.position());
      }
    }
  }
}

TEST(AudioClip, BadOggIsRefusedWithAReason) {
  auto good = ReadBytes(std::string(VELHOST_TEST_DATA_DIR) + "/audio/tone-330.ogg");
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},
      {'O', 'g', 'g', 'S', 0, 0, 0},
      std::vector<std::uint8_t>(good.begin(), good.begin() + 200),  // headers cut short
  };
  for (const auto& bytes : bad) {
    std::string error;
    EXPECT_EQ(AudioClipAsset::FromOgg(bytes, error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(Audio, SourcePlaysForItsLengthInGameTimeAndHoldsWhilePaused) {
  Listen();
  AudioSource& source = NewSource();
  source.clip = FloatClip(std::vector<float>(24000, 0.5f), 1, 48000);  // 0.5 s
  source.setVolume(0.5f);
  // This frame starts the clock, so the fifteen after Play each bring 1/60 s: 15 times 800 frames
  // is 12000, each sample 0.5 times the volume of 0.5.
  Frame();
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  mixed.clear();
  Frames(15);  // 0.25 s
  ASSERT_EQ(mixed.size(), 2u * 12000);
  EXPECT_EQ(mixed.front(), 0.25f);
  EXPECT_EQ(mixed.back(), 0.25f);
  EXPECT_NEAR(source.time(), 0.25, 1e-9);

  // With a time scale of 0 frames still run but game time stands still, so nothing is mixed and
  // the source keeps its place.
  engine().time().SetTimeScale(0);
  mixed.clear();
  Frames(30);
  EXPECT_TRUE(mixed.empty());
  EXPECT_TRUE(source.isPlaying());

  engine().time().SetTimeScale(1);
  // The remaining 0.25 s brings the clip to its end. The mixer still hands over 800 frames for the
  // next frame, now silence.
  Frames(15);
  EXPECT_FALSE(source.isPlaying());
  mixed.clear();
  Frame();
  ASSERT_EQ(mixed.size(), 2u * 800);
  EXPECT_EQ(mixed.back(), 0.0f);
}

TEST_F(Audio, LoopingSourceWrapsAndOneShotsPlayOnTop) {
  Listen();
  AudioSource& source = NewSource();
  source.clip = FloatClip({0.1f, 0.2f, 0.3f}, 1, 48000);
  source.loop = true;
  source.Play();
  source.PlayOneShot(FloatClip({0.5f, 0.5f}, 1, 48000), 0.5f);
  // Seven frames: the loop gives 0.1, 0.2, 0.3 over and over, and the one-shot adds 0.5 * 0.5 =
  // 0.25 to the first two. Even indexes of mixed are the left side.
  engine().audio().RunTo(7 / 48000.0);
  const std::vector<float> left = {mixed[0], mixed[2], mixed[4], mixed[6], mixed[8], mixed[10],
                                   mixed[12]};
  const std::vector<float> expected = {0.35f, 0.45f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(left[i], expected[i]) << i;
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Audio, ChannelsMapToStereoAndOtherRatesAreResampled) {
  Listen();
  // Mono goes to both sides, stereo keeps its sides; a 24 kHz ramp gains the midpoints.
  NewSource().PlayOneShot(FloatClip({0.1f, 0.2f, 0.3f, 0.4f}, 1, 24000));
  NewSource().PlayOneShot(FloatClip({0.0f, 0.5f, 0.0f, 0.5f}, 2, 48000));
  engine().audio().RunTo(4 / 48000.0);
  // Left and right by turns: the ramp gives 0.1, 0.15, 0.2, 0.25 on both sides, and the stereo
  // clip adds 0.5 on the right for the first two frames only.
  const std::vector<float> expected = {0.1f, 0.6f, 0.15f, 0.65f, 0.2f, 0.2f, 0.25f, 0.25f};
  ASSERT_EQ(mixed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(mixed[i], expected[i]) << i;

  // A 440 Hz tone at 22.05 kHz keeps its pitch and level at 48 kHz.
  mixed.clear();
  NewSource().PlayOneShot(SineClip(440, 0.5, 1.0, 22050));
  // RunTo takes a point in time, not a length, so this mixes the 47996 frames after the four
  // above. The ramp's last four output frames are among them, too low to raise the peak.
  engine().audio().RunTo(1.0);
  const auto tone = MeasureTone(mixed.data(), mixed.size() / 2, 2, 48000);
  EXPECT_NEAR(tone.frequency, 440, 0.5);
  EXPECT_NEAR(tone.peak, 0.5, 0.01);
}

// Linear interpolation worked out in doubles: output frame k of a clip of `channels` at `rate`
// heard at `outRate`, left or right (mono on both sides); the frame after the last is the first
// again when looping, silence otherwise.
double InterpolatedSample(const std::vector<float>& s, int channels, int rate, bool loop,
                          int outRate, std::size_t k, int side) {
  const std::size_t length = s.size() / channels;
  // Position in clip frames: output frame 1 of a 44100 Hz clip heard at 48000 Hz lies at 0.91875,
  // so it is 0.08125 of the first sample plus 0.91875 of the second.
  double at = static_cast<double>(k) * rate / outRate;
  if (at >= length && !loop) return 0;
  at = std::fmod(at, static_cast<double>(length));
  const auto a = static_cast<std::size_t>(at);
  // A clip with more than two channels is heard through its first two only.
  const std::size_t ch = channels > 1 ? side : 0;
  const double from = s[a * channels + ch];
  const double to = a + 1 < length ? s[(a + 1) * channels + ch] : loop ? s[ch] : 0.0;
  return from + (at - a) * (to - from);
}

TEST(AudioVoice, ResamplesLikeLinearInterpolationInPiecesOfAnySize) {
  struct Case {
    int channels, rate;
    bool loop;
  };
  const Case cases[] = {{1, 44100, false}, {2, 44100, true}, {3, 22050, false}, {2, 96000, true},
                        {1, 48000, true},  {2, 8000, false}, {2, 48000, false}};
  constexpr int kOut = 48000;
  constexpr std::size_t kFrames = 4000;
  const std::size_t pieces[] = {1, 7, 2, 333, 64, 5, 1000};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate
                                    << (c.loop ? " looping" : ""));
    // At 8000 Hz, the lowest rate, 4000 output frames cover about 667 clip frames, so each case
    // runs past the 557 here, into the loop or into silence.
    std::vector<float> s(static_cast<std::size_t>(c.channels) * 557);  // shorter than the run
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<float>(std::sin(0.37 * i + 0.1 * (i % 3)));
    const auto clip = FloatClip(s, c.channels, c.rate);

    engine::AudioVoice whole(clip, c.loop);
    std::vector<float> once(2 * kFrames, 0.0f);
    whole.MixInto(once.data(), kFrames, kOut, 0.5f);
    for (std::size_t k = 0; k < kFrames; ++k) {
      for (int side = 0; side < 2; ++side) {
        ASSERT_NEAR(once[2 * k + side],
                    0.5 * InterpolatedSample(s, c.channels, c.rate, c.loop, kOut, k, side), 1e-5)
            << k;
      }
    }
    EXPECT_EQ(whole.playing(), c.loop);

    // Mixed in uneven pieces, or moved on without mixing and then mixed: the same samples.
    engine::AudioVoice piecewise(clip, c.loop);
    std::vector<float> inPieces(2 * kFrames, 0.0f);
    for (std::size_t done = 0, p = 0; done < kFrames; ++p) {
      const std::size_t n = std::min(pieces[p % std::size(pieces)], kFrames - done);
      piecewise.MixInto(inPieces.data() + 2 * done, n, kOut, 0.5f);
      done += n;
    }
    // Compared exactly, not within a tolerance: a voice may not gather rounding error that depends
    // on where the pieces are cut.
    EXPECT_EQ(inPieces, once);
    engine::AudioVoice skipped(clip, c.loop);
    skipped.Advance(777, kOut);
    std::vector<float> tail(2 * (kFrames - 777), 0.0f);
    skipped.MixInto(tail.data(), kFrames - 777, kOut, 0.5f);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), once.begin() + 2 * 777));
  }
}

TEST_F(Audio, LoudSumsStayInsideFullScaleAndQuietOnesPassUnchanged) {
  Listen();
  // The four clips sum to 3.6, 0.4 and -3.6: the outer two must be brought inside full scale, with
  // the same magnitude for both signs, and 0.4 left alone.
  for (int i = 0; i < 4; ++i) NewSource().PlayOneShot(FloatClip({0.9f, 0.1f, -0.9f}, 1, 48000));
  engine().audio().RunTo(3 / 48000.0);
  EXPECT_GT(mixed[0], 0.99f);
  EXPECT_LE(mixed[0], 1.0f);
  EXPECT_FLOAT_EQ(mixed[2], 0.4f);
  EXPECT_FLOAT_EQ(mixed[4], -mixed[0]);
}

TEST_F(Audio, SilentRunsMoveSourcesOnWithoutMixing) {
  AudioSource& source = NewSource();
  source.PlayOneShot(FloatClip(std::vector<float>(4800, 0.5f), 1, 48000));  // 0.1 s
  // Five steps of 1/60 s make 4000 of the clip's 4800 frames; the seventh frame brings the rest.
  // This test sets no output, yet the frames still count as mixed.
  Frames(6);  // the first frame starts the clock at 0
  EXPECT_TRUE(source.isPlaying());
  Frame();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(engine().audio().framesMixed(), 4800);
}

TEST_F(Audio, DisabledSourceStopsAndIsLeftOut) {
  Listen();
  AudioSource& source = NewSource();
  source.PlayOneShot(FloatClip(std::vector<float>(48000, 0.5f), 1, 48000));
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(engine().audio().sourceCount(), 0u);
  // The disabled source is on the same object, so a count of 1 shows that only the new one takes
  // part.
  objects.back()->AddComponent<AudioSource>();
  EXPECT_EQ(engine().audio().sourceCount(), 1u);
  objects.back()->Destroy();
  Frame();
  EXPECT_EQ(engine().audio().sourceCount(), 0u);
}

TEST_F(Audio, WavFileHoldsExactlyTheFramesOfTheGameTimeMixed) {
  testsupport::TempDir dir;
  const std::string path = (dir.path() / "out.wav").string();
  std::string error;
  auto file = engine::WavFileOutput::Open(path, 48000, error);
  ASSERT_NE(file, nullptr) << error;
  // Taken before the pointer is moved away: the mixer owns the file from then on, and Finish is
  // still called through this reference.
  engine::WavFileOutput& wav = *file;
  engine().audio().SetOutput(std::move(file));
  NewSource().PlayOneShot(SineClip(1000, 0.25, 1.0, 44100));
  Frames(61, 0.0125);  // 60 steps of 12.5 ms after the first frame: 0.75 s
  EXPECT_EQ(engine().audio().framesMixed(), 36000);
  ASSERT_TRUE(wav.Finish(error)) << error;

  const auto clip = AudioClipAsset::FromWav(ReadBytes(path), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 48000);
  EXPECT_EQ(clip->samples(), 36000u);
  const auto tone = MeasureTone(clip->pcm().data(), clip->samples(), 2, 48000);
  EXPECT_NEAR(tone.frequency, 1000, 1);
  // The RMS of a sine is its amplitude over the square root of two, here about 0.177; the
  // one-second tone still sounds at 0.75 s, so no silence lowers it.
  EXPECT_NEAR(tone.rms, 0.25 / std::sqrt(2.0), 0.005);

  EXPECT_EQ(engine::WavFileOutput::Open((dir.path() / "no/such/folder.wav").string(), 48000, error),
            nullptr);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace

// Mixing 32 playing sources into one second of 48 kHz stereo through the engine's mixer (gain,
// soft clipping, and for the second case resampling 44.1 kHz clips), against a baseline loop
// over the same decoded buffers in the same run: a plain sum at the mix rate, and for clips at
// another rate a plain loop that resamples them with linear interpolation as it sums.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/resources/AudioClipAsset.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr int kSources = 32;
constexpr int kMixRate = 48000;

std::shared_ptr<engine::AudioClipAsset> NoiseClip(int rate, unsigned seed) {
  std::vector<float> samples(static_cast<std::size_t>(rate) * 2 * 2);  // 2 s of stereo
  for (float& s : samples) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 0.2f - 0.1f;
  }
  std::vector<std::uint8_t> bytes(samples.size() * 4);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return std::make_shared<engine::AudioClipAsset>(engine::AudioClipAsset::Format::Float, 2, rate,
                                                  32, std::move(bytes));
}

void MixSources(benchmark::State& state, int clipRate) {
  engine::Engine engine;
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  std::vector<engine::AudioSource*> sources;
  std::vector<std::shared_ptr<engine::AudioClipAsset>> clips;
  for (int i = 0; i < kSources; ++i) {
    clips.push_back(NoiseClip(clipRate, 17u + i));
    clips.back()->pcm();  // decoded once, as a loaded clip is after its first play
    objects.push_back(engine::GameObject::Create(engine, "source"));
    auto& source = objects.back()->AddComponent<engine::AudioSource>();
    source.clip = clips.back();
    source.setVolume(0.8f);
    sources.push_back(&source);
  }
  std::vector<float> out(2 * kMixRate);
  std::vector<float> sum(2 * kMixRate);
  // The baseline reads as many clip samples as the mixer does: one second of each clip.
  const std::size_t baselineSamples = std::min<std::size_t>(sum.size(), 2u * clipRate);
  const double step = double(clipRate) / kMixRate;
  bench::CompareWithBaseline(
      state,
      [&] {
        for (engine::AudioSource* s : sources) s->Play();
      },
      [&] {
        engine.audio().Mix(out.data(), kMixRate);
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const auto& clip : clips) {
          const float* s = clip->pcm().data();
          if (clipRate == kMixRate) {
            for (std::size_t i = 0; i < baselineSamples; ++i) sum[i] += s[i];
            continue;
          }
          double position = 0;
          for (std::size_t i = 0; i < sum.size(); i += 2, position += step) {
            const std::size_t whole = static_cast<std::size_t>(position);
            const std::size_t k = 2 * whole;
            const float f = static_cast<float>(position - static_cast<double>(whole));
            sum[i] += s[k] + (s[k + 2] - s[k]) * f;
            sum[i + 1] += s[k + 1] + (s[k + 3] - s[k + 1]) * f;
          }
        }
        benchmark::DoNotOptimize(sum.data());
      });
  engine.Shutdown();
}

void BM_AudioMix32SourcesOneSecond(benchmark::State& state) { MixSources(state, kMixRate); }
void BM_AudioMix32ResampledSourcesOneSecond(benchmark::State& state) { MixSources(state, 44100); }

}  // namespace

BENCHMARK(BM_AudioMix32SourcesOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioMix32ResampledSourcesOneSecond)->Unit(benchmark::kMillisecond);

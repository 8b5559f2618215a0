/*
 * Makes test tones and measures them. SineClip computes mono samples and hands them to FloatClip,
 * which packs them into a clip asset, while MeasureTone walks interleaved floats once and derives
 * frequency, peak and RMS from that pass.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/resources/AudioClipAsset.h"

namespace testsupport {

// Frequency (from upward zero crossings) and level of one channel of interleaved samples.
struct ToneReading {
  // In hertz when the rate is in frames per second; stays 0 with fewer than two upward crossings.
  double frequency = 0;
  double peak = 0;
  double rms = 0;
};

inline ToneReading MeasureTone(const float* samples, std::size_t frames, int channels, int rate) {
  ToneReading r;
  std::size_t first = 0, last = 0, crossings = 0;
  double sum = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    // Reads the first channel; for another one, pass a pointer advanced by that channel's index.
    const double v = samples[i * channels];
    r.peak = std::max(r.peak, std::fabs(v));
    sum += v * v;
    if (i > 0 && samples[(i - 1) * channels] < 0 && v >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  // N crossings enclose N - 1 whole periods, so partial cycles at the ends don't count. Crossings
  // at frames 100, 200 and 300 at rate 48000 give 2 * 48000 / 200 = 480.
  if (crossings > 1) r.frequency = (crossings - 1) * static_cast<double>(rate) / (last - first);
  r.rms = frames > 0 ? std::sqrt(sum / frames) : 0;
  return r;
}

// A float clip from interleaved samples.
inline std::shared_ptr<engine::AudioClipAsset> FloatClip(const std::vector<float>& samples,
                                                         int channels, int rate) {
  std::vector<std::uint8_t> bytes(samples.size() * 4);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return std::make_shared<engine::AudioClipAsset>(engine::AudioClipAsset::Format::Float, channels,
                                                  rate, 32, std::move(bytes));
}

// `seconds` of a mono sine at `frequency` and `amplitude`.
inline std::shared_ptr<engine::AudioClipAsset> SineClip(double frequency, double amplitude,
                                                        double seconds, int rate) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * frequency * i / rate));
  return FloatClip(s, 1, rate);
}

}  // namespace testsupport

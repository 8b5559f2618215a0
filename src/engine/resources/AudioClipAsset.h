#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// A sound from a RIFF WAVE file holding integer PCM or 32-bit float samples, or from an Ogg
// Vorbis file (decoded on load to 32-bit float samples).
class AudioClipAsset : public Asset {
 public:
  enum class Format { Pcm, Float };

  AudioClipAsset(Format format, int channels, int frequency, int bitsPerSample,
                 std::vector<std::uint8_t> data)
      : format_(format),
        channels_(channels),
        frequency_(frequency),
        bitsPerSample_(bitsPerSample),
        data_(std::move(data)) {}

  // Null, with the reason in `error`, when the bytes are not such a file.
  static std::shared_ptr<AudioClipAsset> FromWav(std::span<const std::uint8_t> bytes,
                                                 std::string& error);

  // Null, with the reason in `error`, when the bytes are not a decodable Ogg Vorbis file.
  static std::shared_ptr<AudioClipAsset> FromOgg(std::span<const std::uint8_t> bytes,
                                                 std::string& error);

  Format format() const { return format_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int bitsPerSample() const { return bitsPerSample_; }
  // Interleaved little-endian samples, as in the file.
  std::span<const std::uint8_t> data() const { return data_; }
  // Sample frames (one sample per channel each).
  std::size_t samples() const;
  double length() const { return static_cast<double>(samples()) / frequency_; }
  // The samples as interleaved floats in [-1, 1], converted on first use and kept.
  const std::vector<float>& pcm() const;

 private:
  Format format_;
  int channels_;
  int frequency_;
  int bitsPerSample_;
  std::vector<std::uint8_t> data_;
  mutable std::vector<float> pcm_;
  mutable bool converted_ = false;
};

}  // namespace engine

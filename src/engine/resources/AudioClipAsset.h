#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// A sound from a RIFF WAVE file holding integer PCM or 32-bit float samples, or from an Ogg
// Vorbis file, kept compressed and decoded as it plays (AudioClipReader): a ten-minute piece
// holds its few megabytes, not the hundreds its samples would take.
class AudioClipAsset : public Asset {
 public:
  enum class Format { Pcm, Float, Vorbis };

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

  // Null, with the reason in `error`, when the bytes are not an Ogg Vorbis file with samples
  // (its headers are read; damage further on silences the rest of it as it plays).
  static std::shared_ptr<AudioClipAsset> FromOgg(std::vector<std::uint8_t> bytes,
                                                 std::string& error);

  Format format() const { return format_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int bitsPerSample() const { return bitsPerSample_; }
  // Interleaved little-endian samples, as in the file; for Vorbis the Ogg file itself.
  std::span<const std::uint8_t> data() const { return data_; }
  // Sample frames (one sample per channel each).
  std::size_t samples() const;
  double length() const { return static_cast<double>(samples()) / frequency_; }
  // The samples as interleaved floats in [-1, 1], converted on first use and kept; none for
  // Vorbis, which is read through AudioClipReader.
  const std::vector<float>& pcm() const;
  // What the clip holds besides its file's bytes: the floats pcm() makes.
  std::uint64_t decodedBytes() const;

 private:
  Format format_;
  int channels_;
  int frequency_;
  int bitsPerSample_;
  std::vector<std::uint8_t> data_;
  std::size_t vorbisFrames_ = 0;
  mutable std::vector<float> pcm_;
  mutable bool converted_ = false;
};

}  // namespace engine

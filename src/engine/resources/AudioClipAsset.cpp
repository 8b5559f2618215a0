/*
 * Reads a RIFF WAVE file into a clip and turns its stored bytes into floats when they are first
 * asked for. FromWav walks the chunks, remembers the format chunk and copies the first data chunk
 * unconverted once the two agree. samples() and pcm() do no checks of their own: they lean on
 * FromWav having admitted only whole frames, a non-zero channel count and the sample widths pcm()
 * can convert. Vorbis clips skip this path, giving a stored frame count and no floats.
 */
#include "engine/resources/AudioClipAsset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Little-endian whatever the host. The top byte is made unsigned before its shift, so 0x80 and
// above does not land in an int's sign bit.
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Compares exactly four bytes, so `tag` needs four characters, which is why "fmt " carries a
// space.
bool Tag(const std::uint8_t* p, std::string_view tag) {
  return std::memcmp(p, tag.data(), 4) == 0;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// Bytes over frame size: 400 bytes of 16-bit stereo are 400 / (2 * 2) = 100 frames. The divisor
// must not be zero.
std::size_t AudioClipAsset::samples() const {
  if (format_ == Format::Vorbis) return vorbisFrames_;
  return data_.size() / (static_cast<std::size_t>(channels_) * (bitsPerSample_ / 8));
}

// Worked out from the frame count, so the answer is the same before and after pcm() has run.
std::uint64_t AudioClipAsset::decodedBytes() const {
  if (format_ == Format::Vorbis) return 0;
  return std::uint64_t{samples()} * static_cast<std::uint64_t>(channels_) * sizeof(float);
}

const std::vector<float>& AudioClipAsset::pcm() const {
  if (converted_ || format_ == Format::Vorbis) return pcm_;
  // A flag rather than a test for an empty `pcm_`, since a clip with no frames also converts to an
  // empty vector.
  converted_ = true;
  const std::size_t count = samples() * static_cast<std::size_t>(channels_);
  pcm_.resize(count);
  const std::uint8_t* p = data_.data();
  if (format_ == Format::Float) {
    for (std::size_t i = 0; i < count; ++i, p += 4) {
      const std::uint32_t bits = U32(p);
      float v;
      std::memcpy(&v, &bits, 4);
      // NaN would pass through clamp unchanged, so non-finite values become silence first.
      pcm_[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    return pcm_;
  }
  // Each width is divided by the size of its most negative value: -32768 gives exactly -1, 32767
  // just under 1.
  switch (bitsPerSample_) {
    case 8:  // unsigned, centred on 128
      for (std::size_t i = 0; i < count; ++i) pcm_[i] = (static_cast<int>(p[i]) - 128) / 128.0f;
      break;
    case 16:
      for (std::size_t i = 0; i < count; ++i, p += 2)
        pcm_[i] = static_cast<std::int16_t>(U16(p)) / 32768.0f;
      break;
    case 24:
      for (std::size_t i = 0; i < count; ++i, p += 3) {
        // The three bytes fill the top of a 32-bit word, so the sample's sign bit becomes the
        // word's. Bytes 00 00 80 make 0x80000000, which is -1.0 after the division.
        const std::int32_t v = static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(p[0]) << 8) | (static_cast<std::uint32_t>(p[1]) << 16) |
            (static_cast<std::uint32_t>(p[2]) << 24));
        pcm_[i] = static_cast<float>(v / 2147483648.0);
      }
      break;
    default:  // 32
      for (std::size_t i = 0; i < count; ++i, p += 4)
        pcm_[i] = static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
      break;
  }
  return pcm_;
}

std::shared_ptr<AudioClipAsset> AudioClipAsset::FromWav(std::span<const std::uint8_t> bytes,
                                                        std::string& error) {
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  struct Fmt {
    std::uint16_t format, channels, blockAlign, bits;
    std::uint32_t rate;
  };
  std::optional<Fmt> fmt;
  std::size_t at = 12;
  // `at` never exceeds the size here, so the unsigned subtraction cannot wrap.
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t size = U32(chunk + 4);
    const std::size_t body = at + 8;
    // Compared with what is left instead of adding `size` to an offset, which could overflow where
    // size_t is 32 bits.
    if (size > bytes.size() - body) {
      error = "a chunk runs past the end of the file";
      return nullptr;
    }
    if (Tag(chunk, "fmt ")) {
      if (size < 16) {
        error = "the format chunk is too short";
        return nullptr;
      }
      const std::uint8_t* f = bytes.data() + body;
      fmt = Fmt{U16(f), U16(f + 2), U16(f + 12), U16(f + 14), U32(f + 4)};
      // The extensible form carries the real format in the first bytes of its sub-format.
      if (fmt->format == kFormatExtensible && size >= 26) fmt->format = U16(f + 24);
    } else if (Tag(chunk, "data")) {
      if (!fmt) {
        error = "the data chunk comes before the format chunk";
        return nullptr;
      }
      const bool pcm = fmt->format == kFormatPcm &&
                       (fmt->bits == 8 || fmt->bits == 16 || fmt->bits == 24 || fmt->bits == 32);
      const bool floats = fmt->format == kFormatFloat && fmt->bits == 32;
      if (!pcm && !floats) {
        error = "unsupported sample format " + std::to_string(fmt->format) + " with " +
                std::to_string(fmt->bits) + " bits";
        return nullptr;
      }
      // The rate ceiling also keeps the cast to int in range. The block must be tightly packed, as
      // 2 channels of 16 bits are 4 bytes, because samples() assumes no gaps.
      if (fmt->channels == 0 || fmt->rate == 0 || fmt->rate > 1'000'000 ||
          fmt->blockAlign != fmt->channels * (fmt->bits / 8)) {
        error = "inconsistent format: " + std::to_string(fmt->channels) + " channels at " +
                std::to_string(fmt->rate) + " Hz, block of " + std::to_string(fmt->blockAlign);
        return nullptr;
      }
      if (size % fmt->blockAlign != 0) {
        error = "the data chunk holds a partial sample frame";
        return nullptr;
      }
      std::vector<std::uint8_t> data(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
      return std::make_shared<AudioClipAsset>(pcm ? Format::Pcm : Format::Float, fmt->channels,
                                              static_cast<int>(fmt->rate), fmt->bits,
                                              std::move(data));
    }
    // A 5-byte body at 20 puts the next chunk at 26. If the file ends without the pad byte, `at`
    // lands one past the end, and the loop must stop before its subtraction wraps.
    at = body + size + (size & 1);  // chunks are padded to an even length
    if (at > bytes.size()) break;
  }
  error = fmt ? "no data chunk" : "no format chunk";
  return nullptr;
}

}  // namespace engine

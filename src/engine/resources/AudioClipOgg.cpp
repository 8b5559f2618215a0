/*
 * Decodes an Ogg Vorbis file held in memory into one interleaved buffer of 32-bit float samples
 * and wraps it in a clip. The library pulls the bytes through callbacks that share one cursor over
 * the caller's span, so the span has to stay valid until FromOgg returns. Once the stream is open,
 * the returns below come after ov_clear, which frees the decoder's state.
 */
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "engine/resources/AudioClipAsset.h"

namespace engine {
namespace {

// The largest decoded sound taken from one file (about eleven minutes of 48 kHz stereo).
constexpr std::size_t kMaxOggDecodedBytes = std::size_t{256} << 20;

struct OggMemory {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t OggRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto& m = *static_cast<OggMemory*>(source);
  if (size == 0) return 0;
  // Whole items only, as with fread: 10 bytes left, a size of 4 and a count of 5 give 2 items and
  // leave 2 bytes unread.
  const std::size_t n = std::min(count, (m.bytes.size() - m.at) / size);
  if (n == 0) return 0;  // an empty span may have no data pointer to copy from
  std::memcpy(out, m.bytes.data() + m.at, n * size);
  m.at += n * size;
  return n;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
  auto& m = *static_cast<OggMemory*>(source);
  const auto size = static_cast<ogg_int64_t>(m.bytes.size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(m.at);
  if (whence == SEEK_END) to += size;
  // The end itself is a valid position. A refused seek leaves the cursor alone, so `at` stays
  // within the span and the subtraction in OggRead cannot wrap.
  if (to < 0 || to > size) return -1;
  m.at = static_cast<std::size_t>(to);
  return 0;
}

long OggTell(void* source) { return static_cast<long>(static_cast<OggMemory*>(source)->at); }

}  // namespace

std::shared_ptr<AudioClipAsset> AudioClipAsset::FromOgg(std::span<const std::uint8_t> bytes,
                                                        std::string& error) {
  OggMemory memory{bytes};
  // There is no close callback because the bytes belong to the caller.
  const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
  OggVorbis_File file;
  if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info != nullptr ? info->channels : 0;
  const long rate = info != nullptr ? info->rate : 0;
  if (channels < 1 || channels > 8 || rate < 1 || rate > 1'000'000) {
    ov_clear(&file);
    error = "inconsistent format: " + std::to_string(channels) + " channels at " +
            std::to_string(rate) + " Hz";
    return nullptr;
  }
  std::vector<std::uint8_t> data;
  int section = 0;
  for (;;) {
    float** planes = nullptr;
    // Returns at most 4096 frames, often fewer. `planes` then points to the decoder's own memory,
    // one array per channel, so the samples are copied out before the next call.
    const long frames = ov_read_float(&file, &planes, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      ov_clear(&file);
      error = "the Vorbis stream is damaged";
      return nullptr;
    }
    // A chained stream may change its layout; only the first one's is kept.
    const vorbis_info* now = ov_info(&file, section);
    if (now == nullptr || now->channels != channels || now->rate != rate) {
      ov_clear(&file);
      error = "the stream changes its channels or rate";
      return nullptr;
    }
    // Four bytes per float: 1024 stereo frames add 1024 x 2 x 4 = 8192 bytes. The cap is tested
    // before the buffer grows.
    const std::size_t add = static_cast<std::size_t>(frames) * channels * 4;
    if (data.size() + add > kMaxOggDecodedBytes) {
      ov_clear(&file);
      error = "decodes to more than " + std::to_string(kMaxOggDecodedBytes >> 20) + " MiB";
      return nullptr;
    }
    std::size_t at = data.size();
    data.resize(at + add);
    for (long f = 0; f < frames; ++f) {
      // Interleaves the planes, so stereo comes out as left 0, right 0, left 1, right 1.
      for (int c = 0; c < channels; ++c, at += 4) std::memcpy(&data[at], &planes[c][f], 4);
    }
  }
  ov_clear(&file);
  if (data.empty()) {
    error = "the Vorbis stream holds no samples";
    return nullptr;
  }
  return std::make_shared<AudioClipAsset>(Format::Float, channels, static_cast<int>(rate), 32,
                                          std::move(data));
}

}  // namespace engine

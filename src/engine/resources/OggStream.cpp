/*
 * Decodes Ogg Vorbis from memory by giving vorbisfile callbacks that act like a file over a byte
 * span. Open validates the stream and records its layout; Read and Seek then move one shared
 * decode position. Once either meets damage, `damaged_` stays set and later reads return no
 * frames.
 */
#include "engine/resources/OggStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// The bytes as a seekable file for the decoder.
struct Memory {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Follows fread: the result counts whole items, not bytes. Dividing the remaining bytes by `size`
// avoids multiplying two caller-given numbers that might overflow.
std::size_t MemoryRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto& m = *static_cast<Memory*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (m.bytes.size() - m.at) / size);
  if (n == 0) return 0;  // an empty span may have no data pointer to copy from
  std::memcpy(out, m.bytes.data() + m.at, n * size);
  m.at += n * size;
  return n;
}

// Follows fseek. The end itself is a valid position, and a refused move leaves `at` as it was, so
// `at` never passes the size.
int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto& m = *static_cast<Memory*>(source);
  const auto size = static_cast<ogg_int64_t>(m.bytes.size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(m.at);
  if (whence == SEEK_END) to += size;
  if (to < 0 || to > size) return -1;
  m.at = static_cast<std::size_t>(to);
  return 0;
}

long MemoryTell(void* source) {
  return static_cast<long>(static_cast<Memory*>(source)->at);
}

}  // namespace

// Lives on the heap because the decoder keeps a pointer to `memory`. `open` guards ov_clear, as
// `vorbis` is uninitialized until opening succeeds.
struct OggStream::File {
  Memory memory;
  OggVorbis_File vorbis;
  bool open = false;
  ~File() {
    if (open) ov_clear(&vorbis);
  }
};

OggStream::OggStream() : file_(std::make_unique<File>()) {}
OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::Open(std::span<const std::uint8_t> bytes,
                                           std::string& error) {
  std::unique_ptr<OggStream> stream(new OggStream());
  File& f = *stream->file_;
  f.memory.bytes = bytes;
  // No close callback: the bytes belong to the caller.
  const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
  if (ov_open_callbacks(&f.memory, &f.vorbis, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  f.open = true;
  const vorbis_info* info = ov_info(&f.vorbis, 0);
  const int channels = info != nullptr ? info->channels : 0;
  const long rate = info != nullptr ? info->rate : 0;
  if (channels < 1 || channels > 8 || rate < 1 || rate > 1'000'000) {
    error = "inconsistent format: " + std::to_string(channels) + " channels at " +
            std::to_string(rate) + " Hz";
    return nullptr;
  }
  stream->channels_ = channels;
  stream->rate_ = static_cast<int>(rate);
  // A chained stream may change its layout; one that does is refused whole.
  for (long link = 1; link < ov_streams(&f.vorbis); ++link) {
    const vorbis_info* now = ov_info(&f.vorbis, static_cast<int>(link));
    if (now == nullptr || now->channels != channels || now->rate != rate) {
      error = "the stream changes its channels or rate";
      return nullptr;
    }
  }
  // -1 asks for the total over all links; a negative result is an error.
  const ogg_int64_t total = ov_pcm_total(&f.vorbis, -1);
  if (total <= 0) {
    error = "the Vorbis stream holds no samples";
    return nullptr;
  }
  stream->frames_ = static_cast<std::size_t>(total);
  return stream;
}

std::size_t OggStream::Read(float* out, std::size_t count) {
  std::size_t done = 0;
  int section = 0;
  const auto channels = static_cast<std::size_t>(channels_);
  while (done < count && !damaged_) {
    float** planes = nullptr;
    // The cap keeps the request within int. The decoder may return fewer frames than asked, hence
    // the loop.
    const int want = static_cast<int>(std::min<std::size_t>(count - done, 4096));
    const long n = ov_read_float(&file_->vorbis, &planes, want, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (n < 0) {
      damaged_ = true;
      break;
    }
    // Kept inside [-1, 1] as every clip's samples are.
    for (long i = 0; i < n; ++i) {
      for (std::size_t c = 0; c < channels; ++c) {
        const float v = planes[c][i];
        // From one array per channel to interleaved: in stereo with `done` 100, frame 2 of channel
        // 1 goes to (100 + 2) * 2 + 1 = 205.
        out[(done + i) * channels + c] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
      }
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// A failed seek leaves the position unreliable, so it marks the stream damaged and stops further
// reads.
bool OggStream::Seek(std::size_t frame) {
  if (ov_pcm_seek(&file_->vorbis, static_cast<ogg_int64_t>(frame)) == 0) return true;
  damaged_ = true;
  return false;
}

}  // namespace engine

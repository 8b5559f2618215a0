#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

// An Ogg Vorbis stream decoded from bytes held in memory (which must outlive it), from any
// sample frame on. Every link of a chained stream has the first one's channels and rate.
class OggStream {
 public:
  // Null, with the reason in `error`, when the bytes are not Ogg Vorbis, hold no samples or
  // change their layout between links.
  static std::unique_ptr<OggStream> Open(std::span<const std::uint8_t> bytes, std::string& error);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  // Sample frames in the whole stream.
  std::size_t frames() const { return frames_; }

  // Decodes up to `count` frames on from the current position into `out` (interleaved); fewer
  // only at the end of the stream or where it is damaged (then false from damaged()).
  std::size_t Read(float* out, std::size_t count);
  // Moves to `frame` exactly (the samples read on are those a read from the start gives there).
  bool Seek(std::size_t frame);
  bool damaged() const { return damaged_; }

 private:
  struct File;
  OggStream();

  std::unique_ptr<File> file_;
  int channels_ = 0;
  int rate_ = 0;
  std::size_t frames_ = 0;
  bool damaged_ = false;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/resources/AudioClipAsset.h"
#include "engine/resources/OggStream.h"

namespace engine {

// A clip's samples as a voice reads them, as interleaved floats: a clip of samples in place; an
// Ogg Vorbis clip decoded from its compressed bytes into a window that moves on as it plays
// (seeking exactly where a voice jumps), so a long piece holds kilobytes. Frames a damaged
// stream does not give read as silence.
class AudioClipReader {
 public:
  // The most frames one Frames call may ask for.
  static constexpr std::size_t kWindowFrames = 4096;

  // `clip` must outlive the reader.
  explicit AudioClipReader(const AudioClipAsset& clip);

  // Frames [first, first + count) of the clip, count at most kWindowFrames, all inside the
  // clip; valid until the next call.
  const float* Frames(std::size_t first, std::size_t count);
  // The clip's first frame (a looping voice leans towards it at its end).
  const float* FirstFrame() const { return first_.data(); }

 private:
  // Decodes on until the window reaches `end`, or the stream gives no more (then silence).
  void Fill(std::size_t end);

  const float* samples_ = nullptr;  // a clip of samples
  std::size_t channels_;
  std::unique_ptr<OggStream> stream_;
  std::vector<float> window_;  // frames [windowStart_, windowStart_ + windowFrames_)
  std::size_t windowStart_ = 0;
  std::size_t windowFrames_ = 0;
  std::vector<float> first_;
};

}  // namespace engine

/*
 * Gives voices interleaved float frames, straight from memory for a PCM clip or through a sliding
 * window of decoded Vorbis. Frames decides whether the window serves the request, slides or
 * restarts, and Fill decodes behind the frames it holds. Frames that cannot be decoded become
 * silence, so callers get the full count.
 */
#include "engine/audio/AudioClipReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/log/Log.h"

namespace engine {

AudioClipReader::AudioClipReader(const AudioClipAsset& clip)
    : channels_(static_cast<std::size_t>(clip.channels())), first_(channels_, 0.0f) {
  if (clip.format() != AudioClipAsset::Format::Vorbis) {
    samples_ = clip.pcm().data();
    if (clip.samples() > 0) std::copy(samples_, samples_ + channels_, first_.begin());
    return;
  }
  std::string error;
  stream_ = OggStream::Open(clip.data(), error);  // opened once on load already
  if (!stream_) Log::Error("sound " + clip.name() + " does not play: " + error);
  // Twice the largest request, so a full one still fits after the window slides.
  window_.assign(2 * kWindowFrames * channels_, 0.0f);
  Fill(std::min(kWindowFrames, clip.samples()));
  std::copy(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(channels_),
            first_.begin());
}

const float* AudioClipReader::Frames(std::size_t first, std::size_t count) {
  if (samples_ != nullptr) return samples_ + first * channels_;
  const std::size_t end = windowStart_ + windowFrames_;
  // A request starting exactly at the window's end is no jump: the stream already stands there, so
  // no seek is needed.
  if (first < windowStart_ || first > end) {
    // A jump: decoding starts over there.
    windowStart_ = first;
    windowFrames_ = 0;
    if (stream_ && !stream_->damaged()) stream_->Seek(first);
  } else if (first + count > end) {
    // Moving on: the frames still ahead stay, the rest of the window is decoded anew.
    const std::size_t kept = end - first;
    // Old and new ranges may overlap, hence memmove. With frames 0 to 8192 held and 512 wanted
    // from 8000, 192 are kept and decoding goes on behind them.
    std::memmove(window_.data(), window_.data() + (first - windowStart_) * channels_,
                 kept * channels_ * sizeof(float));
    windowStart_ = first;
    windowFrames_ = kept;
  }
  if (first + count > windowStart_ + windowFrames_) Fill(first + count);
  return window_.data() + (first - windowStart_) * channels_;
}

void AudioClipReader::Fill(std::size_t end) {
  // As much as the window holds, so that refills are few.
  const std::size_t room = window_.size() / channels_ - windowFrames_;
  float* at = window_.data() + windowFrames_ * channels_;
  std::size_t got = 0;
  if (stream_ && !stream_->damaged()) {
    got = stream_->Read(at, room);
    if (stream_->damaged()) Log::Error("a sound's Vorbis stream is damaged; the rest is silent");
  }
  const std::size_t need = end - windowStart_;
  // Silence is added only up to the requested end, not through the whole window.
  if (windowFrames_ + got < need) {
    std::fill(at + got * channels_, at + (need - windowFrames_) * channels_, 0.0f);
    got = need - windowFrames_;
  }
  windowFrames_ += got;
}

}  // namespace engine

#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Longer clips play their first 2^31 frames (over 12 hours at 48 kHz): it keeps every fixed-point
// sum below 2^64.
constexpr std::size_t kMaxVoiceFrames = std::size_t{1} << 31;
constexpr float kFractionScale = 1.0f / (1 << 24);
// How far (fixed point) the positions of one piece mixed may spread: with the frame before the
// first's fraction and the one after the last, they stay within a reader's window.
constexpr std::uint64_t kWindowSpan = std::uint64_t{AudioClipReader::kWindowFrames - 3} << 32;

// Four floats in one register: two output frames, left and right, worked on at once.
typedef float Float4 __attribute__((vector_size(16)));

// The top 24 bits of a position's fraction, as a float in [0, 1): all a float holds.
inline float Fraction(std::uint64_t position) {
  return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(position) >> 8)) *
         kFractionScale;
}

// Adds `n` output frames interpolated between clip frames a and a + 1, both inside the clip, and
// returns the position after them. kChannels 0 takes the channel count from `channels`.
template <std::size_t kChannels>
std::uint64_t AddInterpolated(const float* samples, std::size_t channels, float* o, std::size_t n,
                              std::uint64_t position, std::uint64_t step, float gain) {
  const std::size_t stride = kChannels > 0 ? kChannels : channels;
  const std::size_t right = stride > 1 ? 1 : 0;  // mono plays on both sides
  const Float4 g = {gain, gain, gain, gain};
  std::size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const std::uint64_t next = position + step;
    const float* a = samples + (position >> 32) * stride;
    const float* b = samples + (next >> 32) * stride;
    const float ta = Fraction(position);
    const float tb = Fraction(next);
    const Float4 from = {a[0], a[right], b[0], b[right]};
    const Float4 to = {a[stride], a[stride + right], b[stride], b[stride + right]};
    const Float4 t = {ta, ta, tb, tb};
    Float4 sum;
    std::memcpy(&sum, o + 2 * i, sizeof sum);
    sum += g * (from + t * (to - from));
    std::memcpy(o + 2 * i, &sum, sizeof sum);
    position = next + step;
  }
  if (i < n) {
    const float* a = samples + (position >> 32) * stride;
    const float t = Fraction(position);
    o[2 * i] += gain * (a[0] + t * (a[stride] - a[0]));
    o[2 * i + 1] += gain * (a[right] + t * (a[stride + right] - a[right]));
    position += step;
  }
  return position;
}

// Same rate, on a sample: no interpolation.
template <std::size_t kChannels>
void AddDirect(const float* a, std::size_t channels, float* o, std::size_t n, float gain) {
  const std::size_t stride = kChannels > 0 ? kChannels : channels;
  const std::size_t right = stride > 1 ? 1 : 0;
  for (std::size_t i = 0; i < n; ++i) {
    o[2 * i] += gain * a[i * stride];
    o[2 * i + 1] += gain * a[i * stride + right];
  }
}

}  // namespace

AudioVoice::AudioVoice(std::shared_ptr<const AudioClipAsset> clip, bool loop)
    : clip_(std::move(clip)),
      reader_(*clip_),
      length_(std::min(clip_->samples(), kMaxVoiceFrames)),
      channels_(static_cast<std::size_t>(clip_->channels())),
      loop_(loop),
      playing_(length_ > 0),
      end_(length_ * kOne),
      interior_(length_ > 0 ? (length_ - 1) * kOne : 0) {}

std::uint64_t AudioVoice::Step(int rate) const {
  // Rounded; clip rates are at most 10^6, so this stays far below 2^64.
  const auto r = static_cast<std::uint64_t>(rate);
  return (static_cast<std::uint64_t>(clip_->frequency()) * kOne + r / 2) / r;
}

void AudioVoice::PastEnd() {
  if (position_ < end_) return;
  if (loop_) {
    position_ %= end_;
  } else {
    playing_ = false;
  }
}

void AudioVoice::Advance(std::size_t frames, int rate) {
  const std::uint64_t step = Step(rate);
  // In pieces whose fixed-point sum cannot overflow.
  const std::uint64_t piece = std::max<std::uint64_t>(1, (std::uint64_t{1} << 63) / step);
  while (playing_ && frames > 0) {
    const std::uint64_t n = std::min<std::uint64_t>(frames, piece);
    position_ += n * step;
    frames -= static_cast<std::size_t>(n);
    PastEnd();
  }
}

void AudioVoice::MixLastFrame(float* o, float gain) {
  const float t = Fraction(position_);
  const std::size_t right = channels_ > 1 ? 1 : 0;
  const float* a = reader_.Frames(length_ - 1, 1);
  const float* b = loop_ ? reader_.FirstFrame() : nullptr;
  o[0] += gain * (a[0] + t * ((b ? b[0] : 0.0f) - a[0]));
  o[1] += gain * (a[right] + t * ((b ? b[right] : 0.0f) - a[right]));
}

void AudioVoice::MixInto(float* out, std::size_t frames, int rate, float gain) {
  const std::uint64_t step = Step(rate);
  std::size_t done = 0;
  while (playing_ && done < frames) {
    float* o = out + 2 * done;
    const std::size_t want = frames - done;
    if (position_ >= interior_) {
      MixLastFrame(o, gain);
      position_ += step;
      done += 1;
      PastEnd();
      continue;
    }
    // The output frames whose next clip frame is still inside the clip, as many as read from
    // one window of the clip: frames first .. last + 1.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(
        {want, (interior_ - position_ + step - 1) / step, kWindowSpan / step + 1}));
    const std::size_t first = static_cast<std::size_t>(position_ >> 32);
    const std::size_t last = static_cast<std::size_t>((position_ + (n - 1) * step) >> 32);
    const float* s = reader_.Frames(first, last + 2 - first);
    // Positions within the window read.
    const std::uint64_t base = std::uint64_t{first} << 32;
    const std::uint64_t at = position_ - base;
    if (step == kOne && (position_ & (kOne - 1)) == 0) {
      if (channels_ == 1) {
        AddDirect<1>(s, 1, o, n, gain);
      } else if (channels_ == 2) {
        AddDirect<2>(s, 2, o, n, gain);
      } else {
        AddDirect<0>(s, channels_, o, n, gain);
      }
      position_ += n * kOne;
    } else if (channels_ == 1) {
      position_ = base + AddInterpolated<1>(s, 1, o, n, at, step, gain);
    } else if (channels_ == 2) {
      position_ = base + AddInterpolated<2>(s, 2, o, n, at, step, gain);
    } else {
      position_ = base + AddInterpolated<0>(s, channels_, o, n, at, step, gain);
    }
    done += n;
    PastEnd();
  }
}

}  // namespace engine

/*
 * Streams stereo float frames to disk behind a 58-byte header whose sizes are known only at the
 * end. Open writes that header with zero sizes to reserve its place, Write appends samples and
 * counts frames, and Finish returns to the start to write the header again from that count. The
 * first error is kept for Finish to report.
 */
#include "engine/audio/wav/WavFileOutput.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr int kWavChannels = 2;
constexpr int kWavBytesPerFrame = kWavChannels * 4;
// RIFF header, a format chunk of 18 bytes (a float format carries its extension size, 0), the
// fact chunk with the frame count that non-integer formats need, the data chunk's header.
constexpr std::size_t kWavHeaderBytes = 12 + 8 + 18 + 8 + 4 + 8;
// RIFF sizes are 32-bit: the data chunk stops short of that.
constexpr std::uint64_t kMaxWavDataBytes = 0xFFFFFFFFull - kWavHeaderBytes;

// Lowest byte first, the order RIFF uses, whatever the host's own order.
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(int rate, std::uint32_t dataBytes) {
  std::array<std::uint8_t, kWavHeaderBytes> h{};
  std::uint8_t* p = h.data();
  std::memcpy(p, "RIFF", 4);
  // The RIFF size leaves out its own tag and size field, 8 bytes: 48000 frames make 384000 data
  // bytes, so 50 + 384000 = 384050 is stored.
  PutU32(p + 4, static_cast<std::uint32_t>(kWavHeaderBytes - 8 + dataBytes));
  std::memcpy(p + 8, "WAVEfmt ", 8);
  PutU32(p + 16, 18);
  PutU16(p + 20, 3);  // IEEE float
  PutU16(p + 22, kWavChannels);
  PutU32(p + 24, static_cast<std::uint32_t>(rate));
  PutU32(p + 28, static_cast<std::uint32_t>(rate * kWavBytesPerFrame));
  PutU16(p + 32, kWavBytesPerFrame);
  PutU16(p + 34, 32);
  PutU16(p + 36, 0);
  std::memcpy(p + 38, "fact", 4);
  PutU32(p + 42, 4);
  PutU32(p + 46, dataBytes / kWavBytesPerFrame);
  std::memcpy(p + 50, "data", 4);
  PutU32(p + 54, dataBytes);
  return h;
}

}  // namespace

std::unique_ptr<WavFileOutput> WavFileOutput::Open(const std::string& path, int rate,
                                                   std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::string("cannot write ") + path + ": " + std::strerror(errno);
    return nullptr;
  }
  const auto header = WavHeader(rate, 0);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    error = std::string("cannot write ") + path + ": " + std::strerror(errno);
    std::fclose(file);
    return nullptr;
  }
  return std::unique_ptr<WavFileOutput>(new WavFileOutput(file, path, rate));
}

WavFileOutput::~WavFileOutput() {
  std::string ignored;
  Finish(ignored);
}

void WavFileOutput::Write(std::span<const float> frames) {
  if (file_ == nullptr || failed_ || frames.empty()) return;
  const std::uint64_t count = frames.size() / kWavChannels;
  // Checked before writing, so the header's 32-bit sizes cannot wrap: at 8 bytes a frame the limit
  // is 536870904 frames, about 3.1 hours at 48 kHz. A block that would cross it is dropped whole,
  // and later ones are turned away.
  if ((frames_ + count) * kWavBytesPerFrame > kMaxWavDataBytes) {
    failed_ = true;
    error_ = path_ + ": the sound outgrew a WAVE file (4 GiB)";
    return;
  }
  // Little-endian floats, as in memory on the machines this runs on.
  static_assert(std::endian::native == std::endian::little);
  if (std::fwrite(frames.data(), sizeof(float), count * kWavChannels, file_) !=
      count * kWavChannels) {
    failed_ = true;
    error_ = std::string("cannot write ") + path_ + ": " + std::strerror(errno);
    return;
  }
  // Counted only after a complete write, so the final header never covers a partly written block.
  frames_ += count;
}

bool WavFileOutput::Finish(std::string& error) {
  // Already finished: a repeated call, such as the destructor's after an explicit one, gives the
  // same outcome again.
  if (file_ == nullptr) {
    error = error_;
    return error_.empty();
  }
  const auto header = WavHeader(rate_, static_cast<std::uint32_t>(frames_ * kWavBytesPerFrame));
  if (std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    if (error_.empty()) error_ = std::string("cannot write ") + path_ + ": " + std::strerror(errno);
  }
  // Closing flushes buffered data, so a full disk may show only here.
  if (std::fclose(file_) != 0 && error_.empty())
    error_ = std::string("cannot write ") + path_ + ": " + std::strerror(errno);
  file_ = nullptr;
  error = error_;
  return error_.empty();
}

}  // namespace engine

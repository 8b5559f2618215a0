/*
 * Checks the WAV reader against small files built in memory. Wav holds the header fields and
 * writes the chunks in order; each test changes one or a few fields and parses the result,
 * expecting either sample counts or a stated reason for refusal.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/resources/AudioClipAsset.h"

namespace {

using engine::AudioClipAsset;
using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own order.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters, so the tag must be at least that long; "fmt " needs its trailing
// space.
void Tag(Bytes& b, const char* t) {
  b.insert(b.end(), t, t + 4);
}

// The defaults form a valid mono file of 16-bit samples. dataSize is what the header claims and
// dataBytes what is really written, so setting them apart makes a truncated file.
struct Wav {
  std::uint16_t format = 1, channels = 1, bits = 16, blockAlign = 2;
  std::uint32_t rate = 22050;
  std::uint32_t dataSize = 8;
  std::size_t dataBytes = 8;
  bool fmt = true;

  Bytes Make() const {
    Bytes b;
    Tag(b, "RIFF");
    Put32(b, 0);
    Tag(b, "WAVE");
    if (fmt) {
      Tag(b, "fmt ");
      Put32(b, 16);
      Put16(b, format);
      Put16(b, channels);
      Put32(b, rate);
      Put32(b, rate * blockAlign);
      Put16(b, blockAlign);
      Put16(b, bits);
    }
    Tag(b, "data");
    Put32(b, dataSize);
    b.insert(b.end(), dataBytes, 0x11);
    return b;
  }
};

TEST(AudioClipAssetTest, ReadsPcmAndFloatWaves) {
  std::string error;
  auto mono = AudioClipAsset::FromWav(Wav{}.Make(), error);
  ASSERT_TRUE(mono) << error;
  EXPECT_EQ(mono->format(), AudioClipAsset::Format::Pcm);
  // Eight data bytes at two bytes a sample give 4; the float file below uses four bytes and gives
  // 2.
  EXPECT_EQ(mono->samples(), 4u);
  EXPECT_DOUBLE_EQ(mono->length(), 4.0 / 22050);
  Wav f;
  f.format = 3;
  f.bits = 32;
  f.blockAlign = 4;
  auto floats = AudioClipAsset::FromWav(f.Make(), error);
  ASSERT_TRUE(floats) << error;
  EXPECT_EQ(floats->format(), AudioClipAsset::Format::Float);
  EXPECT_EQ(floats->samples(), 2u);
}

TEST(AudioClipAssetTest, RefusesDamagedOrUnsupportedWaves) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  Wav longData;
  longData.dataBytes = 4;
  Wav noFmt;
  noFmt.fmt = false;
  Wav adpcm;
  adpcm.format = 2;
  Wav align;
  // One channel of 16 bits needs a block of 2 bytes, so 3 contradicts the other fields.
  align.blockAlign = 3;
  Wav partial;
  // Both sizes are 7, so the chunk is complete but its last 2-byte frame is cut in half.
  partial.dataSize = 7;
  partial.dataBytes = 7;
  Wav noChannels;
  noChannels.channels = 0;
  const Case cases[] = {
      {"not RIFF", Bytes{'R', 'I', 'F'}, "not a RIFF WAVE file"},
      {"chunk past the end", longData.Make(), "runs past the end"},
      {"data first", noFmt.Make(), "before the format chunk"},
      {"adpcm", adpcm.Make(), "unsupported sample format 2"},
      {"block align", align.Make(), "inconsistent format"},
      {"no channels", noChannels.Make(), "inconsistent format"},
      {"partial frame", partial.Make(), "partial sample frame"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClipAsset::FromWav(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace

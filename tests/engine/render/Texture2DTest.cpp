#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/TextureAsset.h"

namespace {

using engine::Texture2D;

std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                      static_cast<std::uint8_t*>(data) + size);
      },
      &out, width, height, channels, pixels.data(), width * channels);
  return out;
}

TEST(Texture2D, DecodesWithTheBottomRowFirst) {
  // Top row red, green; bottom row blue, white (as written, top first).
  const std::vector<std::uint8_t> topFirst = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  const auto png = EncodePng(2, 2, 3, topFirst);
  struct Case {
    Texture2D::Format format;
    std::vector<std::uint8_t> pixels;
  };
  const std::vector<Case> cases = {
      {Texture2D::Format::RGB24, {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}},
      {Texture2D::Format::RGBA32,
       {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    const auto texture = Texture2D::Decode(png, c.format);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->format(), c.format);
    EXPECT_EQ(texture->pixels(), c.pixels);
  }
  // A decoded image asset reads its rows from the top; its texture stands upright.
  std::string error;
  const auto asset = engine::TextureAsset::Decode(png, 1 << 20, error);
  ASSERT_NE(asset, nullptr) << error;
  EXPECT_EQ(asset->Row(0)[0], 255);  // red, top left
  EXPECT_EQ(asset->Row(1)[2], 255);  // blue, bottom left
  const auto texture = asset->texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pixels(), cases[1].pixels);
  // One texture however often it is asked for; a copy is a texture of its own.
  EXPECT_EQ(asset->texture(), texture);
  const auto copy = asset->CopyTexture();
  EXPECT_NE(copy, texture);
  EXPECT_EQ(copy->pixels(), cases[1].pixels);
}

// A 2x2 PNG whose second image-data chunk claims about 1.3 GB: the decoder would reserve 2 GiB
// for it before finding the bytes missing.
std::vector<std::uint8_t> ForgedChunkLength() {
  auto png = EncodePng(2, 2, 3, std::vector<std::uint8_t>(12, 7));
  const std::size_t iend = png.size() - 12;
  const std::uint8_t forged[] = {0x52, 0x00, 0xF8, 0x0E, 'I', 'D', 'A', 'T', 0x78, 0x5E};
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(iend), std::begin(forged),
             std::end(forged));
  return png;
}

// The same claim in the file's last chunk, cut off after its first two data bytes (70 bytes in
// all, no end chunk): fewer than a chunk header and CRC are left after it.
std::vector<std::uint8_t> ForgedFinalChunk() {
  auto png = EncodePng(2, 2, 3, std::vector<std::uint8_t>(12, 7));
  png.resize(png.size() - 12);
  const std::uint8_t forged[] = {0x52, 0x00, 0xF8, 0x0E, 'I', 'D', 'A', 'T', 0x78, 0x5E};
  png.insert(png.end(), std::begin(forged), std::end(forged));
  return png;
}

// A JPEG whose Huffman table counts 257 codes (2 of 15 bits, 255 of 16): the decoder would write
// the last past the end of its table.
std::vector<std::uint8_t> OverfullHuffmanTable() {
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x14, 0x00};
  for (int bits = 1; bits <= 16; ++bits) jpeg.push_back(bits == 15 ? 2 : bits == 16 ? 255 : 0);
  jpeg.resize(jpeg.size() + 257, 0x01);
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

TEST(Texture2D, RefusesWhatDoesNotDecodeOrIsTooLarge) {
  auto huge = EncodePng(1, 1, 3, {1, 2, 3});
  // The width in the header (bytes 16..19, big-endian) is what a decoder would allocate by:
  // 10000 = 0x2710.
  huge[16] = 0;
  huge[17] = 0;
  huge[18] = 0x27;
  huge[19] = 0x10;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, "Texture2D: no image data"},
      {"not an image", {'h', 'e', 'l', 'l', 'o'}, "Texture2D: image does not decode: "},
      {"a truncated JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, "Texture2D: image does not decode: "},
      {"a declared size beyond the limit", huge, "Texture2D: image of 10000x1 is too large"},
      {"a chunk longer than the file", ForgedChunkLength(),
       "Texture2D: image does not decode: a PNG chunk runs past the end of the file"},
      {"a cut-off final chunk", ForgedFinalChunk(),
       "Texture2D: image does not decode: a PNG chunk runs past the end of the file"},
      {"a JPEG Huffman table of 257 codes", OverfullHuffmanTable(),
       "Texture2D: image does not decode: a JPEG Huffman table defines more than 256 codes"},
      // The decoder skips fill bytes before the start marker.
      {"the same after fill bytes", [] {
         auto jpeg = OverfullHuffmanTable();
         jpeg.insert(jpeg.begin(), {0xFF, 0xFF});
         return jpeg;
       }(),
       "Texture2D: image does not decode: a JPEG Huffman table defines more than 256 codes"},
  };
  for (const Case& c : cases) {
    testsupport::LogCapture capture;
    EXPECT_EQ(Texture2D::Decode(c.bytes, Texture2D::Format::RGBA32), nullptr) << c.name;
    const auto errors = capture.Errors();
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
  }
  // An image asset from a pack is refused alike; the same image with its chunks whole decodes.
  std::string error;
  EXPECT_EQ(engine::TextureAsset::Decode(ForgedChunkLength(), 1 << 20, error), nullptr);
  EXPECT_EQ(error, "the image does not decode: a PNG chunk runs past the end of the file");
  EXPECT_EQ(Texture2D::EncodedRefusal(EncodePng(2, 2, 3, std::vector<std::uint8_t>(12, 7))), "");
  // The decoder reads the end chunk without its CRC, so an image cut there still decodes.
  auto noEndCrc = EncodePng(2, 2, 3, std::vector<std::uint8_t>(12, 7));
  noEndCrc.resize(noEndCrc.size() - 4);
  EXPECT_NE(Texture2D::Decode(noEndCrc, Texture2D::Format::RGBA32), nullptr);
}

}  // namespace

namespace {

TEST(Texture2D, ChangedSinceGivesTheLaterChangesInOneRectangleOrTheWholeImage) {
  auto texture = engine::Texture2D::Create(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0));
  ASSERT_NE(texture, nullptr);
  const std::uint64_t start = texture->revision();
  texture->MarkChanged({1, 1, 2, 2});
  texture->MarkChanged({4, 5, 1, 1});
  texture->MarkChanged({6, 6, 5, 5});  // clamped to the image
  struct Case {
    std::uint64_t since;
    engine::PixelRect changed;
  } cases[] = {
      {start, {1, 1, 7, 7}},
      {start + 1, {4, 5, 4, 3}},
      {start + 2, {6, 6, 2, 2}},
      {start + 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(texture->ChangedSince(c.since), c.changed) << c.since;
  // New pixels all at once: earlier revisions upload everything.
  ASSERT_TRUE(texture->SetPixels(std::vector<std::uint8_t>(8 * 8 * 4, 1)));
  EXPECT_EQ(texture->ChangedSince(start + 3), (engine::PixelRect{0, 0, 8, 8}));
  texture->MarkChanged({0, 0, 1, 1});
  EXPECT_EQ(texture->ChangedSince(start + 3), (engine::PixelRect{0, 0, 8, 8}));
  EXPECT_EQ(texture->ChangedSince(start + 4), (engine::PixelRect{0, 0, 1, 1}));
  // Changes are remembered only so far back.
  for (int i = 0; i < 100; ++i) texture->MarkChanged({2, 2, 1, 1});
  EXPECT_EQ(texture->ChangedSince(start + 5), (engine::PixelRect{0, 0, 8, 8}));
  EXPECT_EQ(texture->ChangedSince(texture->revision() - 1), (engine::PixelRect{2, 2, 1, 1}));
}

}  // namespace

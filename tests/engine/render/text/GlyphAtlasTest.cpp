/*
 * Feeds the glyph atlas flat square bitmaps, then drives it through real text layouts, and lastly
 * checks a font library's combined lookup against its separate steps. The squares carry known
 * pixel values, so reading a page back shows which glyph landed where. The layout test follows
 * text to quads to atlas pixels, and uses a page's version to tell whether anything was drawn into
 * it. The tests with a font library stop early when no font is found.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/TextLayout.h"

namespace {

using namespace engine::text;

GlyphBitmap Square(int side, std::uint8_t value) {
  GlyphBitmap b;
  b.width = b.height = side;
  b.advance = static_cast<float>(side);
  b.pixels.assign(static_cast<std::size_t>(side) * side, value);
  return b;
}

TEST(GlyphAtlas, CopiesGlyphsApartAndOpensPagesWhenFull) {
  GlyphAtlas atlas(64, 3);
  // 20-pixel squares take 22 with padding: 2 x 2 on a page of 64.
  std::vector<const GlyphAtlas::Glyph*> glyphs;
  // Squares 0 to 3 fill the first page, since a third column would need 3 x 22 = 66 pixels, and
  // square 4 opens the second. The pointers are kept across later Add calls, so stored glyphs must
  // not move.
  for (unsigned i = 0; i < 5; ++i) {
    glyphs.push_back(atlas.Add(GlyphAtlas::Key(0, 20, i + 1), Square(20, 10 + i)));
    ASSERT_NE(glyphs.back(), nullptr);
  }
  ASSERT_EQ(atlas.pages().size(), 2u);
  EXPECT_EQ(atlas.pages()[0].version, 4u);
  EXPECT_EQ(atlas.pages()[1].version, 1u);
  EXPECT_EQ(glyphs[4]->page, 1);
  for (unsigned i = 0; i < 5; ++i) {
    const GlyphAtlas::Glyph& g = *glyphs[i];
    const auto& alpha = atlas.pages()[g.page].alpha;
    EXPECT_EQ(alpha[static_cast<std::size_t>(g.y) * 64 + g.x], 10 + i);
    // Offset 19 is the last row and column of a 20-pixel square, so both corners are checked.
    EXPECT_EQ(alpha[static_cast<std::size_t>(g.y + 19) * 64 + g.x + 19], 10 + i);
    // The padding stays blank.
    EXPECT_EQ(alpha[static_cast<std::size_t>(g.y) * 64 + g.x + 20], 0);
    EXPECT_EQ(atlas.Find(GlyphAtlas::Key(0, 20, i + 1)), &g);
  }
  EXPECT_EQ(atlas.Find(GlyphAtlas::Key(0, 21, 1)), nullptr);
}

TEST(GlyphAtlas, RefusesGlyphsItCannotHoldOnce) {
  testsupport::LogCapture log;
  GlyphAtlas atlas(64, 1);
  EXPECT_EQ(atlas.Add(1, Square(70, 1)), nullptr);
  // Side 70 was refused for exceeding the page of 64. These four fill the only page, so the next
  // two find no room; the three refusals together log one error.
  for (unsigned i = 0; i < 4; ++i) ASSERT_NE(atlas.Add(10 + i, Square(20, 1)), nullptr);
  EXPECT_EQ(atlas.Add(20, Square(20, 1)), nullptr);
  EXPECT_EQ(atlas.Add(21, Square(20, 1)), nullptr);
  EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
  // A blank glyph needs no room.
  GlyphBitmap space;
  space.advance = 5;
  const GlyphAtlas::Glyph* blank = atlas.Add(22, space);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->advance, 5);
}

TEST(GlyphAtlas, LayoutsRenderEachGlyphOnceAndGrowIntoNewPages) {
  FontLibrary fonts(FontFinder::Find(), 128);
  ASSERT_TRUE(fonts.hasFont());
  TextStyle style;
  style.fontSize = 24;
  const TextRun first{"中文中文", engine::Color::White, 0};
  const TextLayout a = TextLayout::Build(fonts, {&first, 1}, style);
  ASSERT_EQ(a.quads.size(), 4u);
  EXPECT_EQ(a.quads[0].u0, a.quads[2].u0);  // one copy of 中
  const std::uint64_t version = fonts.atlas().pages()[0].version;
  // The version rises once per distinct glyph: four quads, but two characters drawn.
  EXPECT_EQ(version, 2u);
  TextLayout::Build(fonts, {&first, 1}, style);
  EXPECT_EQ(fonts.atlas().pages()[0].version, version);  // nothing new, nothing to upload
  // Enough distinct characters overflow a 128-pixel page.
  const TextRun many{"正在检查资源更新请稍候下载失败网络错误重新登录确定取消", engine::Color::White, 0};
  const TextLayout b = TextLayout::Build(fonts, {&many, 1}, style);
  EXPECT_GT(fonts.atlas().pages().size(), 1u);
  EXPECT_EQ(b.quads.size(), 27u);
  // The first layout's coordinates still point at its glyphs.
  const auto& page = fonts.atlas().pages()[a.quads[0].page].alpha;
  int ink = 0;
  const GlyphQuad& q = a.quads[0];
  // Texture coordinates are fractions of the page, so multiplying by its side of 128 gives pixels.
  // The 128 that alpha is compared with is a separate ink threshold.
  for (int y = static_cast<int>(q.v0 * 128); y < static_cast<int>(q.v1 * 128); ++y)
    for (int x = static_cast<int>(q.u0 * 128); x < static_cast<int>(q.u1 * 128); ++x)
      ink += page[static_cast<std::size_t>(y) * 128 + x] > 128;
  EXPECT_GT(ink, 30);
}

}  // namespace

namespace {

TEST(FontLibraryShow, GivesWhatLookupAndGlyphGivePerCharacterAndSize) {
  engine::text::FontLibrary fonts;
  ASSERT_TRUE(fonts.hasFont());
  // Sizes and characters that share slots of the recent-lookup table and some that don't.
  for (int round = 0; round < 2; ++round) {
    // 12 and 1036 differ by 1024, as do U'A' (65) and 1089. The second round asks again after the
    // others have been through the table.
    for (const int size : {12, 24, 12 + 1024}) {
      for (const char32_t c : {U'A', U'中', U' ', U'\uE000', char32_t(U'A' + 1024)}) {
        const engine::text::FontLibrary::Shown& shown = fonts.Show(c, size);
        const engine::text::GlyphId id = fonts.Lookup(c);
        EXPECT_EQ(shown.id.font, id.font);
        EXPECT_EQ(shown.id.index, id.index);
        EXPECT_EQ(shown.glyph, fonts.Glyph(id, size)) << static_cast<unsigned>(c) << " " << size;
      }
    }
  }
}

}  // namespace

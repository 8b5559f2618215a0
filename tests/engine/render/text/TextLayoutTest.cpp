/*
 * Checks how text becomes positioned glyph quads: font lookup and fallback, line breaking,
 * alignment, byte offsets, and the behaviour without a usable font. Most tests pass a string
 * through Lay, which builds a TextLayout from the fixture's FontLibrary, and then compare the
 * lines and quads. Expected positions are computed from widths measured with the same fonts, or
 * from the font size where the layout does not depend on glyph shapes. The last test draws a
 * layout through the atlas and looks at the pixels themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TextCanvas.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"

namespace {

using namespace engine::text;
using engine::Color;

// The text becomes a single run starting at byte 0, so each quad's byteIndex is directly an offset
// into the text passed in.
TextLayout Lay(FontLibrary& fonts, std::string_view text, TextStyle style,
               Color color = Color::White) {
  const TextRun run{text, color, 0};
  return TextLayout::Build(fonts, {&run, 1}, style);
}

// A width of 0 turns wrapping off, which is how the tests measure the natural width of a text.
TextStyle Style(int size, float width = 0, float height = 0) {
  TextStyle s;
  s.fontSize = size;
  s.width = width;
  s.height = height;
  return s;
}

// The byte offsets each line starts with.
std::vector<std::size_t> LineStarts(const TextLayout& layout) {
  std::vector<std::size_t> out;
  for (const TextLine& line : layout.lines)
    out.push_back(line.quadCount > 0 ? layout.quads[line.firstQuad].byteIndex : SIZE_MAX);
  return out;
}

// The test framework builds a new fixture for each test, so every test has its own FontLibrary and
// no glyphs carry over from another.
class TextLayoutTest : public ::testing::Test {
 protected:
  FontLibrary fonts_;
};

TEST_F(TextLayoutTest, FindsAFontWithChineseCharacters) {
  ASSERT_TRUE(fonts_.hasFont());
  for (char32_t c : {U'A', U'中', U'资', U'，'}) {
    const GlyphId glyph = fonts_.Lookup(c);
    // Index 0 means that no font has the character, and font 0 is the main text font rather than a
    // fallback.
    EXPECT_NE(glyph.index, 0u) << static_cast<unsigned>(c);
    EXPECT_EQ(glyph.font, 0) << static_cast<unsigned>(c);
  }
}

TEST_F(TextLayoutTest, WrapsLatinAtSpacesAndChineseBetweenAnyCharacters) {
  // Box widths below are multiples of these measured widths, so the cases do not depend on the
  // exact metrics of the font that was found.
  const float word = Lay(fonts_, "aaaa", Style(20)).width;
  const float han = Lay(fonts_, "中", Style(20)).width;
  ASSERT_GT(word, 0);
  ASSERT_GT(han, 0);
  struct Case {
    std::string text;
    float width;
    std::vector<std::size_t> starts;
  };
  // Starts are byte offsets, and a Chinese character takes three bytes in UTF-8. With 3.5
  // characters of room, three fit and the next line starts at byte 9. In the comma case the comma
  // would be the fourth character; as it may not start a line, the character before it moves down
  // too, and the line starts at byte 6. In the last case the empty middle line has no quad and the
  // text after it starts at byte 4.
  const std::vector<Case> cases = {
      {"aaaa aaaa", 0, {0}},                       // no box width: no wrapping
      {"aaaa aaaa", word * 2, {0, 5}},             // breaks after the space
      {"aaaa aaaa aaaa", word * 1.5f, {0, 5, 10}},
      {"aaaaaaaa", word * 1.5f, {0, 6}},           // a word longer than a line breaks anyway
      {"中文字符测试", han * 3.5f, {0, 9}},          // three characters a line
      {"中文字，符", han * 3.5f, {0, 6}},           // the comma never starts a line
      {"中文abc", han * 2.5f, {0, 6}},              // Latin after Chinese may go to the next line
      {"ab\ncd", 0, {0, 3}},
      {"ab\n\ncd", 0, {0, SIZE_MAX, 4}},
  };
  for (const Case& c : cases) {
    const TextLayout layout = Lay(fonts_, c.text, Style(20, c.width));
    EXPECT_EQ(LineStarts(layout), c.starts) << c.text;
    if (c.width > 0) {
      for (const TextLine& line : layout.lines) EXPECT_LE(line.width, c.width) << c.text;
    }
  }
}

TEST_F(TextLayoutTest, LinesStackByFontSizeAndSpacing) {
  TextStyle style = Style(20);
  style.spacingY = 6;
  const TextLayout layout = Lay(fonts_, "a\nb\nc", style);
  ASSERT_EQ(layout.lines.size(), 3u);
  // Each line advances by the font size plus the spacing, 20 + 6, so the tops are 0, 26 and 52.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(layout.lines[i].top, 26.0f * i);
  // Spacing counts between lines only: three lines have two gaps, which gives 72 and not 78.
  EXPECT_EQ(layout.height, 20 * 3 + 6 * 2);
  // Glyphs hang from the baseline inside their line.
  for (const TextLine& line : layout.lines) {
    const GlyphQuad& q = layout.quads[line.firstQuad];
    EXPECT_GE(q.y0, line.top);
    // One pixel of slack below the line allows for glyph bitmaps that end on whole pixels.
    EXPECT_LE(q.y1, line.top + 20 + 1);
  }
}

TEST_F(TextLayoutTest, AlignsEachLineInsideTheBox) {
  const float w = 300, h = 100;
  // Laid out once with default alignment to learn the line's width, from which the expected left
  // edges are computed.
  const TextLayout plain = Lay(fonts_, "Hello 你好", Style(24, w, h));
  ASSERT_EQ(plain.lines.size(), 1u);
  const float lineWidth = plain.lines[0].width;
  struct Case {
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    float left, top;
  };
  // The line is 24 high in a box of 100, so the middle is (100 - 24) / 2 = 38 and the bottom 100 -
  // 24 = 76. The centred left edge is rounded to a whole pixel.
  const std::vector<Case> cases = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, 0, 0},
      {HorizontalAlignment::Center, VerticalAlignment::Middle, std::round((w - lineWidth) / 2), 38},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, w - lineWidth, 76},
  };
  for (const Case& c : cases) {
    TextStyle style = Style(24, w, h);
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    const TextLayout layout = Lay(fonts_, "Hello 你好", style);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].left, c.left);
    EXPECT_EQ(layout.lines[0].top, c.top);
    for (const GlyphQuad& q : layout.quads) {
      EXPECT_GE(q.x0, 0);
      EXPECT_LE(q.x1, w);
      EXPECT_GE(q.y0, 0);
      EXPECT_LE(q.y1, h);
    }
  }
}

TEST_F(TextLayoutTest, QuadsCarryTheirRunsColourAndByteOffset) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
  // A run's number is the byte offset of its first character, so "b" reports 3 + 1 = 4. The gap
  // between 4 and 12 shows that offsets come from the runs and not from counting the characters
  // laid out.
  const std::vector<TextRun> runs = {{"ab", red, 3}, {"中", blue, 12}};
  const TextLayout layout = TextLayout::Build(fonts_, runs, Style(16));
  ASSERT_EQ(layout.quads.size(), 3u);
  EXPECT_EQ(layout.quads[0].color, red);
  EXPECT_EQ(layout.quads[1].byteIndex, 4u);
  EXPECT_EQ(layout.quads[2].color, blue);
  EXPECT_EQ(layout.quads[2].byteIndex, 12u);
  // Glyphs follow each other left to right without overlapping much.
  EXPECT_LT(layout.quads[0].x0, layout.quads[1].x0);
  EXPECT_LT(layout.quads[1].x1, layout.quads[2].x0 + 2);
}

TEST_F(TextLayoutTest, EmptyTextAndNoSizeHaveNothing) {
  // The second case has text but a font size of 0, which must give the same empty result, even
  // though both have a box.
  for (const TextLayout& layout : {Lay(fonts_, "", Style(16, 100, 50)),
                                   Lay(fonts_, "abc", Style(0, 100, 50))}) {
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_TRUE(layout.quads.empty());
    EXPECT_EQ(layout.width, 0);
    EXPECT_EQ(layout.height, 0);
  }
}

TEST_F(TextLayoutTest, MissingAndMalformedCharactersTakeRoomAndDrawNothing) {
  // U+E000 is a private-use character no text font has.
  ASSERT_EQ(fonts_.Lookup(0xE000).index, 0u);
  const float ab = Lay(fonts_, "ab", Style(20)).width;
  // The literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the escape.
  const TextLayout missing = Lay(fonts_, "a\xEE\x80\x80" "b", Style(20));
  ASSERT_EQ(missing.quads.size(), 2u);
  EXPECT_EQ(missing.quads[1].byteIndex, 4u);
  // A missing character takes half the font size, 10 at size 20. The tolerance absorbs small
  // differences in the spacing of its neighbours.
  EXPECT_NEAR(missing.width, ab + 10, 1.5f);
  // A cut-short sequence is one replacement character and the text after it still shows.
  const TextLayout cut = Lay(fonts_, "a\xE4\xB8" "b", Style(20));
  EXPECT_EQ(cut.lines.size(), 1u);
  // The broken sequence holds two bytes after "a", so "b" must report byte 3; losing it would mean
  // the decoder had swallowed valid text.
  EXPECT_EQ(cut.quads.back().byteIndex, 3u);
}

TEST_F(TextLayoutTest, CharactersTheTextFontLacksComeFromAFallbackFont) {
  // The snowman and the Hebrew alef are not in the Chinese font but in DejaVu Sans.
  const GlyphId snowman = fonts_.Lookup(0x2603);
  ASSERT_NE(snowman.index, 0u);
  EXPECT_GT(snowman.font, 0);
  EXPECT_EQ(fonts_.Lookup(0x05D0).font, snowman.font);  // the same fallback, opened once
  const TextLayout layout = Lay(fonts_, "a\u2603\u05D0b", Style(24));
  ASSERT_EQ(layout.quads.size(), 4u);
  EXPECT_EQ(layout.quads[1].byteIndex, 1u);
  EXPECT_GT(layout.quads[1].x1 - layout.quads[1].x0, 8);
}

TEST(TextLayoutNoFont, KeepsLineMetricsAndDrawsNothing) {
  testsupport::LogCapture log;
  FontLibrary fonts(FontFile{"/nonexistent/font.ttf", 0});
  EXPECT_FALSE(fonts.hasFont());
  EXPECT_TRUE(log.Contains("font /nonexistent/font.ttf could not be opened"));
  const TextLayout layout = Lay(fonts, "中文 ab", Style(20, 200, 40));
  EXPECT_TRUE(layout.quads.empty());
  ASSERT_EQ(layout.lines.size(), 1u);
  // Without a font the widths come from the font size alone: 20 for each Chinese character and 10
  // for the space and each Latin letter, 70 in all. This fits the box of 200, so there is one
  // line.
  EXPECT_EQ(layout.lines[0].width, 20 + 20 + 10 + 10 + 10);
  EXPECT_EQ(layout.height, 20);
}

TEST(FontFinder, TheEnvironmentNamesTheFontFile) {
  const char* previous = std::getenv(FontFinder::kOverrideVariable);
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = previous != nullptr ? previous : "";
  setenv(FontFinder::kOverrideVariable, "/tmp/velhost-no-such-font.ttf", 1);
  const FontFile file = FontFinder::Find();
  // The environment is shared by the whole process, so it is restored before the check. A variable
  // that was not set is removed again, since setting it to an empty string would not be the same
  // state.
  if (previous != nullptr)
    setenv(FontFinder::kOverrideVariable, saved.c_str(), 1);
  else
    unsetenv(FontFinder::kOverrideVariable);
  EXPECT_EQ(file.path, "/tmp/velhost-no-such-font.ttf");
}

TEST_F(TextLayoutTest, RenderedChineseTextStaysInsideItsBox) {
  TextStyle style = Style(28, 360, 90);
  style.horizontal = HorizontalAlignment::Center;
  style.vertical = VerticalAlignment::Middle;
  const std::string text = "正在检查资源更新，请稍候。Checking for updates";
  const TextLayout layout = Lay(fonts_, text, style, Color{0.1f, 0.1f, 0.1f, 1});
  ASSERT_EQ(layout.lines.size(), 2u);
  const int left = 20, top = 15;
  // The canvas leaves a margin around the box, 20 pixels at the sides and 15 above and below, so
  // glyphs that stray outside it land where the loop can see them.
  testsupport::TextCanvas canvas(400, 120);
  canvas.Draw(layout, fonts_.atlas(), left, top);
  canvas.WritePng(std::string(VELHOST_BINARY_DIR) + "/text-layout-chinese.png");
  int inside = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      // The text colour is dark, so a low red value means ink; the faintest edge pixels stay above
      // 200 and do not count.
      const bool inked = canvas.At(x, y).r < 200;
      const bool inBox = x >= left && x < left + 360 && y >= top && y < top + 90;
      if (inked && !inBox) ADD_FAILURE() << "ink outside the box at " << x << "," << y;
      inside += inked && inBox;
    }
  // Twenty-odd glyphs of 28 pixels ink well over a thousand pixels.
  EXPECT_GT(inside, 1500);
}

}  // namespace

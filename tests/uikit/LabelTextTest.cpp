/*
 * Checks how UILabel turns text with markup into coloured runs, a placed layout, link hits and
 * glyph quads. The tests get a label from the fixture, set its public fields and then ask it for
 * results; textLayout builds from those fields and the fixture's font library. Lookups by position
 * use that layout once it exists and matches the fields, and plain metrics otherwise, so the order
 * of field changes and textLayout calls matters. Offsets and character indices are byte positions
 * in the UTF-8 source text, markup included.
 */
#include <gtest/gtest.h>

#include "TextCanvas.h"
#include "UIFixture.h"
#include "engine/render/text/FontLibrary.h"
#include "uikit/UIGeometry.h"
#include "uikit/UILabel.h"

namespace {

using engine::Color;
using engine::text::FontLibrary;
using engine::text::TextLayout;
using uikit::UILabel;

class LabelTextTest : public uitest::UIFixture {
 protected:
  // Returns a reference so that a test can go on changing fields; size 24 is what the plain
  // metrics figures below rest on, at 24 for one ideograph.
  UILabel& Label(const std::string& text, int w, int h) {
    UILabel& label = Widget<UILabel>("label", {0, 0, 0}, w, h);
    label.text = text;
    label.fontSize = 24;
    return label;
  }
  // gtest builds a new fixture for each test, so glyphs cached by one test are not there in the
  // next. Within a test the layouts and the atlas must come from this same library.
  FontLibrary fonts_;
};

TEST_F(LabelTextTest, ColourTagsSplitTheTextIntoTintedRuns) {
  struct Run {
    std::string text;
    Color color;
    std::size_t offset;
  };
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    std::string text;
    bool encoding;
    std::vector<Run> runs;
  };
  // Tag colours are multiplied by the label's grey, so FF gives 0.5. Offsets count bytes: in the
  // second case "a" is byte 0, the tag bytes 1 to 8, 红 bytes 9 to 11 and [-] bytes 12 to 14, which
  // puts "b" at 15. A six-digit tag keeps the alpha in force, so y stays at 128/255. Link and bold
  // tags end a run even where the colour stays the same.
  const std::vector<Case> cases = {
      {"plain", true, {{"plain", grey, 0}}},
      {"a[FF0000]红[-]b", true,
       {{"a", grey, 0}, {"红", {0.5f, 0, 0, 1}, 9}, {"b", grey, 15}}},
      // Eight digits carry an alpha; [-] goes back one colour at a time, never past the first.
      {"[00FF0080]x[0000FF]y[-]z[-][-]w", true,
       {{"x", {0, 0.5f, 0, 128 / 255.0f * 1}, 10},
        {"y", {0, 0, 0.5f, 128 / 255.0f}, 19},
        {"z", {0, 0.5f, 0, 128 / 255.0f}, 23},
        {"w", grey, 30}}},
      {"[url=shop]店[/url] [b]x[/b]", true, {{"店", grey, 10}, {" ", grey, 19}, {"x", grey, 23}}},
      {"a[FF0000]b", false, {{"a[FF0000]b", grey, 0}}},
      {"[zz]", true, {{"[zz]", grey, 0}}},  // not markup: shown as it is
      {"", true, {}},
  };
  UILabel& label = Label("", 100, 40);
  label.color = grey;
  for (const Case& c : cases) {
    label.text = c.text;
    label.supportEncoding = c.encoding;
    const auto runs = label.ColorRuns();
    // Stops the test on a wrong count, because the loop indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
      EXPECT_EQ(runs[i].offset, c.runs[i].offset) << c.text;
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f) << c.text;
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f) << c.text;
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-3f) << c.text;
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3f) << c.text;
    }
  }
}

// Automatic alignment takes the horizontal share from the pivot, while an explicit one overrides
// it; the vertical share comes from the pivot in both cases. With Left and Right, the line gets
// all the spare width on its left and half the spare height above it.
TEST_F(LabelTextTest, AlignsByAlignmentAcrossAndByPivotUpAndDown) {
  using P = uikit::UIWidget::Pivot;
  using A = UILabel::Alignment;
  struct Case {
    P pivot;
    A alignment;
    float left;  // of the line, as a share of the room left over
    float top;
  };
  const std::vector<Case> cases = {
      {P::TopLeft, A::Automatic, 0, 0},     {P::Center, A::Automatic, 0.5f, 0.5f},
      {P::BottomRight, A::Automatic, 1, 1}, {P::Top, A::Left, 0, 0},
      {P::Left, A::Right, 1, 0.5f},         {P::Bottom, A::Center, 0.5f, 1},
  };
  UILabel& label = Label("Start 开始", 300, 100);
  for (const Case& c : cases) {
    label.pivot = c.pivot;
    label.alignment = c.alignment;
    const TextLayout& layout = label.textLayout(fonts_);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_NEAR(layout.lines[0].left, c.left * (300 - layout.lines[0].width), 1.0f);
    EXPECT_NEAR(layout.lines[0].top, c.top * (100 - layout.height), 1.0f);
  }
}

TEST_F(LabelTextTest, KeepsItsLayoutUntilSomethingShownChanges) {
  UILabel& label = Label("资源更新", 200, 40);
  // Both the address and a coordinate are compared. The coordinate is copied out because a later
  // call may refill the same object.
  const TextLayout* first = &label.textLayout(fonts_);
  const float x = first->quads.at(0).x0;
  EXPECT_EQ(&label.textLayout(fonts_), first);
  EXPECT_EQ(label.textLayout(fonts_).quads.at(0).x0, x);
  label.width = 100;  // the centred line moves left
  EXPECT_LT(label.textLayout(fonts_).quads.at(0).x0, x);
  label.color = Color::Red;
  EXPECT_EQ(label.textLayout(fonts_).quads.at(0).color, Color::Red);
  label.text = "[00FF00]更新";
  // Two quads for two characters: the tag yields none, and the new text replaces all four old
  // glyphs.
  EXPECT_EQ(label.textLayout(fonts_).quads.size(), 2u);
  EXPECT_EQ(label.textLayout(fonts_).quads[0].color, Color(0, 0, 0, 1));  // green times red
}

TEST_F(LabelTextTest, LinksAreFoundWhereTheLayoutDrewThem) {
  UILabel& label = Label("看[url=shop]商店[/url]", 300, 60);  // centred in the middle
  // Maps a point measured from the label's top-left corner, with y growing downwards, into world
  // space. Corner 0 gives the left edge and corner 1 the top; they are read at each call, so the
  // mapping follows a later change of width.
  const auto world = [&](float x, float down) {
    const auto corners = label.localCorners();
    return label.transform().TransformPoint({corners[0].x + x, corners[1].y - down, 0});
  };
  // Before any layout the plain metrics stand in: the link's first character is 24..48.
  EXPECT_EQ(label.GetUrlAtPosition(world(30, 10)), "shop");
  // From this call on, lookups go by the drawn positions. Three characters of about 24 centred in
  // 300 start near 114, which is why x = 30 stops hitting the link.
  const TextLayout& layout = label.textLayout(fonts_);
  ASSERT_EQ(layout.characters.size(), 3u);
  const engine::text::TextCharacter& shop = layout.characters[1];
  const float down = layout.lines[0].top + 5;
  EXPECT_EQ(label.GetUrlAtPosition(world((shop.x0 + shop.x1) / 2, down)), "shop");
  // 看 takes bytes 0 to 2 and the opening tag bytes 3 to 12, so 商 is at 13.
  EXPECT_EQ(label.GetCharacterIndexAtPosition(world((shop.x0 + shop.x1) / 2, down)), 13);
  EXPECT_EQ(label.GetUrlAtPosition(world(layout.characters[0].x0 + 1, down)), "");
  EXPECT_EQ(label.GetUrlAtPosition(world(30, 10)), "");  // nothing drawn there
  EXPECT_EQ(label.printedSize().x, layout.width);
  // A change the layout has not seen yet falls back to the plain metrics.
  label.width = 200;
  EXPECT_EQ(label.GetUrlAtPosition(world(30, 10)), "shop");
  // Plain metrics give three ideographs of 24 on one line: 72 by 24.
  EXPECT_EQ(label.printedSize(), (engine::Vector2{72, 24}));
}

TEST_F(LabelTextTest, GlyphQuadsLandOnWholeUnitsWhateverTheWidth) {
  // With a centred pivot a width of 121 puts the left edge at -60.5, and the height of 41 puts the
  // bottom at -20.5 in both rounds, so glyph positions must be rounded after the corner is added.
  for (const int w : {120, 121}) {  // an odd width puts the corner on a half unit
    UILabel& label = Label("资源 ok", w, 41);
    uikit::UIGeometry geometry;
    label.OnFill(geometry);
    // Without vertices the loop below would pass having checked nothing.
    ASSERT_FALSE(geometry.vertices.empty());
    for (const uikit::UIVertex& v : geometry.vertices) {
      EXPECT_EQ(v.position.x, std::round(v.position.x)) << w;
      EXPECT_EQ(v.position.y, std::round(v.position.y)) << w;
    }
  }
}

TEST_F(LabelTextTest, ChineseLabelInksOnlyItsRectangle) {
  // The message box's text, wrapped in its 600 x 120 label.
  UILabel& label = Label("", 600, 120);
  label.text = "检测到新版本，需要下载[FFCC00]12.5MB[-]的更新资源，建议在WiFi环境下进行。是否现在更新？";
  label.fontSize = 30;
  label.spacingY = 6;
  label.color = {0.15f, 0.15f, 0.15f, 1};
  const TextLayout& layout = label.textLayout(fonts_);
  ASSERT_GE(layout.lines.size(), 2u);
  const int left = 40, top = 30;
  // The canvas leaves a margin of 40 at the sides and 30 above and below the 600 x 120 box, so
  // that stray ink has somewhere to show.
  testsupport::TextCanvas canvas(680, 180);
  canvas.Draw(layout, fonts_.atlas(), left, top);
  canvas.WritePng(std::string(VELHOST_BINARY_DIR) + "/label-chinese.png");
  int inside = 0, tinted = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const engine::Color32 p = canvas.At(x, y);
      const bool inked = p.r < 200 || p.b < 200;
      const bool inBox = x >= left && x < left + 600 && y >= top && y < top + 120;
      if (inked && !inBox) ADD_FAILURE() << "ink outside the label at " << x << "," << y;
      inside += inked && inBox;
      // Grey text has equal red and blue and never counts. FFCC00 times 0.15 is about 38 red and 0
      // blue, so a fully covered pixel clears the margin of 20.
      tinted += p.r > p.b + 20;  // the yellow tag shows (times the grey tint)
    }
  EXPECT_GT(inside, 3000);
  EXPECT_GT(tinted, 30);
}

}  // namespace

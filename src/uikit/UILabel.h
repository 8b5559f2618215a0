#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text/TextLayout.h"
#include "uikit/UIWidget.h"

namespace engine::text {
class FontLibrary;
}

namespace uikit {

// A widget showing text. With `supportEncoding`, markup in square brackets ([b], [-],
// [RRGGBB], [url=target]...[/url] and the like) takes no room; [RRGGBB] and [RRGGBBAA] colour
// the text after them (times the widget colour) until the matching [-].
//
// Drawn text (textLayout) is laid out with the real font: wrapped inside the widget width,
// aligned by `alignment` across and by the pivot's row up and down (top pivots: top, bottom
// pivots: bottom, else middle). Hit tests and printedSize follow that layout as long as it is
// current. Before the label is laid out (or after a change it has not seen), plain metrics
// stand in: text runs from the widget's top-left corner, one line per line feed; a character
// is `fontSize` wide when it is East Asian wide, half that otherwise, and a line is
// `fontSize + spacingY` high.
class UILabel : public UIWidget {
 public:
  static constexpr std::string_view kTypeName = "UILabel";

  // Automatic follows the pivot's column (left pivots: left, and so on).
  enum class Alignment { Automatic, Left, Center, Right };

  std::string text;
  int fontSize = 16;
  int spacingY = 0;
  bool supportEncoding = true;
  Alignment alignment = Alignment::Automatic;
  // A text taller than the widget (a long name wrapped onto more lines than there is room for)
  // is laid out at the largest smaller font size that fits, down to 1; otherwise it runs over.
  bool shrinkToFit = false;

  // Width and height the text takes (the widest line's width when it wraps).
  engine::Vector2 printedSize() const;
  // Byte offset in `text` of the character shown at the world point; -1 when there is none.
  int GetCharacterIndexAtPosition(const engine::Vector3& worldPoint) const;
  // The link target of the [url=...] span around the character; "" when it is in none.
  std::string GetUrlAtCharacterIndex(int index) const;
  std::string GetUrlAtPosition(const engine::Vector3& worldPoint) const;

  // The text laid out in the widget's rectangle, rendered into the atlas of `fonts`. The box
  // is the widget's: its origin is the top-left corner (localCorners()[1]), y runs down. Quads
  // carry the widget colour times the tag colours. The layout is kept until the text, font
  // size, spacing, encoding, colour, alignment, pivot, dimensions or font library change.
  // To draw: a quad point (x, y) is (corners[1].x + x, corners[1].y - y) in the object's
  // space; its colour is straight (not premultiplied), its alpha times the atlas page's alpha
  // covers the pixel. Glyphs are crisp when one unit is one pixel and the box's top-left corner
  // sits on a whole pixel.
  const engine::text::TextLayout& textLayout(engine::text::FontLibrary& fonts) const;
  // The text as shown, in runs of one colour (markup left out with `supportEncoding`).
  std::vector<engine::text::TextRun> ColorRuns() const;

  // The laid-out text, drawn with the engine's font library.
  void OnFill(UIGeometry& geometry) const override;
  std::uint64_t fillKey() const override;

  // Length of the markup symbol starting at `at` ('['), 0 when there is none there.
  static std::size_t ParseSymbol(std::string_view text, std::size_t at);
  // The text without its markup.
  static std::string StripSymbols(std::string_view text);

 private:
  struct Glyph {
    std::size_t index;  // byte offset in the text
    int line;
    float x0, x1;  // horizontal extent from the left edge
  };
  std::vector<Glyph> Layout() const;
  float lineHeight() const { return static_cast<float>(fontSize + spacingY); }

  struct LayoutKey {
    std::uint64_t fonts = 0;  // the library's id
    std::string text;
    int fontSize = 0, spacingY = 0, width = 0, height = 0;
    bool supportEncoding = false, shrinkToFit = false;
    engine::Color color;
    Alignment alignment = Alignment::Automatic;
    Pivot pivot = Pivot::Center;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey layoutKey(std::uint64_t fonts) const;
  bool layoutCurrent() const;
  int CharacterAt(const engine::text::TextLayout& layout, float x, float down) const;
  mutable LayoutKey cachedKey_;
  mutable engine::text::TextLayout cachedLayout_;
};

}  // namespace uikit

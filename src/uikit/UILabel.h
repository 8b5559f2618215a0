#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uikit/UIWidget.h"

namespace uikit {

// A widget showing text. Text runs from the widget's top-left corner, one line per line feed;
// a character is `fontSize` wide when it is East Asian wide, half that otherwise, and a line is
// `fontSize + spacingY` high. With `supportEncoding`, markup in square brackets ([b], [-],
// [RRGGBB], [url=target]...[/url] and the like) takes no room.
class UILabel : public UIWidget {
 public:
  static constexpr std::string_view kTypeName = "UILabel";

  std::string text;
  int fontSize = 16;
  int spacingY = 0;
  bool supportEncoding = true;

  // Width and height the text takes.
  engine::Vector2 printedSize() const;
  // Byte offset in `text` of the character shown at the world point; -1 when there is none.
  int GetCharacterIndexAtPosition(const engine::Vector3& worldPoint) const;
  // The link target of the [url=...] span around the character; "" when it is in none.
  std::string GetUrlAtCharacterIndex(int index) const;
  std::string GetUrlAtPosition(const engine::Vector3& worldPoint) const;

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
};

}  // namespace uikit

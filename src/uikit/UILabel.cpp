/*
 * Turns text with optional bracketed markup into textured quads, and maps points back to
 * characters and links. ParseSymbol decides what counts as markup for StripSymbols, Layout and
 * ColorRuns, so they agree on which bytes are shown. textLayout builds from the colour runs and
 * caches the result under a key of the label's settings; OnFill draws it. While no current layout
 * is cached, size and hit queries fall back on the estimate made by Layout. Characters are
 * identified by byte offset into the text throughout.
 */
#include "uikit/UILabel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/Utf8.h"
#include "engine/core/Engine.h"
#include "engine/render/text/FontLibrary.h"
#include "uikit/UIGeometry.h"

namespace uikit {
namespace {

// Decodes one UTF-8 sequence at `at`; a malformed byte counts as one character of its own.
char32_t Decode(std::string_view s, std::size_t at, std::size_t* length) {
  const auto b = static_cast<unsigned char>(s[at]);
  // The high bits of the first byte give the length: 0xE4 >> 4 is 0xE, so three bytes. A stray
  // continuation byte such as 0x80 matches no pattern and gives 0.
  int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || at + n > s.size()) {
    *length = 1;
    // U+FFFD is the replacement character. A length of 1 lets the caller go on at the next byte,
    // so a bad or cut-off sequence cannot stall it.
    return 0xFFFD;
  }
  // Drops the length bits: for three bytes the mask is 0xFF >> 4, so 0xE4 leaves 4.
  char32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
  for (int i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[at + i]);
    if ((c >> 6) != 0x2) {
      *length = 1;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  *length = static_cast<std::size_t>(n);
  return cp;
}

bool IsHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The colour of a [RRGGBB] or [RRGGBBAA] symbol (brackets included); false for other symbols.
// Six digits keep the alpha of `current`.
bool SymbolColor(std::string_view symbol, engine::Color current, engine::Color* out) {
  // Needs both brackets present, which holds for a symbol that ParseSymbol has measured.
  const std::string_view hex = symbol.substr(1, symbol.size() - 2);
  if ((hex.size() != 6 && hex.size() != 8) || !IsHex(hex)) return false;
  const auto channel = [&](std::size_t i) {
    // Two hex digits make a channel: 80 is 128, about 0.5. IsHex has already passed, so stoi finds
    // digits to convert.
    return static_cast<float>(std::stoi(std::string(hex.substr(i * 2, 2)), nullptr, 16)) / 255.0f;
  };
  *out = {channel(0), channel(1), channel(2), hex.size() == 8 ? channel(3) : current.a};
  return true;
}

engine::Color Tint(engine::Color a, engine::Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Returns the tag's length in bytes with its brackets, or 0 for ordinary text: [b] gives 3, while
// [foo] gives 0 and stays visible. A word of six or eight hex letters, such as [facade], counts as
// a colour.
std::size_t UILabel::ParseSymbol(std::string_view text, std::size_t at) {
  if (at >= text.size() || text[at] != '[') return 0;
  const std::size_t close = text.find(']', at + 1);
  if (close == std::string_view::npos) return 0;
  const std::string_view inner = text.substr(at + 1, close - at - 1);
  static constexpr std::string_view kTags[] = {"-",    "b", "/b", "i",   "/i",   "u",
                                               "/u",   "s", "/s", "sub", "/sub", "sup",
                                               "/sup", "c", "/c", "/url"};
  const bool known = std::find(std::begin(kTags), std::end(kTags), inner) != std::end(kTags) ||
                     (inner.starts_with("url=") && inner.size() > 4) ||
                     ((inner.size() == 6 || inner.size() == 8) && IsHex(inner));
  return known ? close - at + 1 : 0;
}

std::string UILabel::StripSymbols(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = ParseSymbol(text, i); n > 0) {
      i += n;
      continue;
    }
    // Copying single bytes keeps UTF-8 intact, since the byte of an opening bracket does not occur
    // inside a multi-byte character.
    out += text[i++];
  }
  return out;
}

// An estimate that needs no font: it breaks lines at newlines alone and ignores width and
// alignment.
std::vector<UILabel::Glyph> UILabel::Layout() const {
  std::vector<Glyph> glyphs;
  int line = 0;
  float x = 0;
  const float size = static_cast<float>(std::max(fontSize, 0));
  for (std::size_t i = 0; i < text.size();) {
    if (supportEncoding) {
      if (const std::size_t n = ParseSymbol(text, i); n > 0) {
        i += n;
        continue;
      }
    }
    std::size_t len = 1;
    const char32_t c = Decode(text, i, &len);
    if (c == U'\n') {
      ++line;
      x = 0;
    } else {
      // At size 20 a narrow character followed by a wide one covers 0 to 10 and 10 to 30.
      const float advance = engine::Utf8::IsWide(c) ? size : size * 0.5f;
      glyphs.push_back({i, line, x, x + advance});
      x += advance;
    }
    i += len;
  }
  return glyphs;
}

bool UILabel::layoutCurrent() const {
  // A font id of 0 stands for no layout yet. Reusing the cached id means that just the label's own
  // settings are compared.
  return cachedKey_.fonts != 0 && layoutKey(cachedKey_.fonts) == cachedKey_;
}

engine::Vector2 UILabel::printedSize() const {
  if (layoutCurrent()) return {cachedLayout_.width, cachedLayout_.height};
  if (text.empty()) return {};
  float w = 0;
  int lines = 1;
  for (const Glyph& g : Layout()) w = std::max(w, g.x1);
  lines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // The last line has no gap below it: two lines with a lineHeight() of 24 and a spacingY of 4
  // come to 44.
  return {w, static_cast<float>(lines) * lineHeight() - static_cast<float>(spacingY)};
}

int UILabel::GetCharacterIndexAtPosition(const engine::Vector3& worldPoint) const {
  const engine::Vector3 p = transform().InverseTransformPoint(worldPoint);
  const auto corners = localCorners();
  const float x = p.x - corners[0].x;
  const float down = corners[1].y - p.y;  // distance below the top edge
  // Also keeps the division below from meeting a zero line height.
  if (down < 0.0f || lineHeight() <= 0.0f) return -1;
  if (layoutCurrent()) return CharacterAt(cachedLayout_, x, down);
  const int line = static_cast<int>(down / lineHeight());
  for (const Glyph& g : Layout())
    if (g.line == line && x >= g.x0 && x < g.x1) return static_cast<int>(g.index);
  return -1;
}

int UILabel::CharacterAt(const engine::text::TextLayout& layout, float x, float down) const {
  for (const engine::text::TextLine& line : layout.lines) {
    if (down < line.top || down >= line.top + lineHeight()) continue;
    for (std::size_t i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i) {
      const engine::text::TextCharacter& c = layout.characters[i];
      // The right end is excluded, so a point on the border of two characters belongs to the
      // second.
      if (x >= c.x0 && x < c.x1) return static_cast<int>(c.byteIndex);
    }
  }
  return -1;
}

std::string UILabel::GetUrlAtCharacterIndex(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return {};
  const auto at = static_cast<std::size_t>(index);
  // The character must lie after an opening tag and before its closing one (or the end).
  const std::size_t open = text.rfind("[url=", at);
  if (open == std::string::npos) return {};
  const std::size_t end = text.find(']', open + 5);
  // An index on the tag itself is not part of the link. In [url=a]go[/url] the tag ends at 6 and
  // the closing one starts at 9, so 7 and 8 give a.
  if (end == std::string::npos || at <= end) return {};
  const std::size_t close = text.find("[/url]", end);
  if (close != std::string::npos && at >= close) return {};
  return text.substr(open + 5, end - open - 5);
}

std::string UILabel::GetUrlAtPosition(const engine::Vector3& worldPoint) const {
  return GetUrlAtCharacterIndex(GetCharacterIndexAtPosition(worldPoint));
}

std::vector<engine::text::TextRun> UILabel::ColorRuns() const {
  std::vector<engine::text::TextRun> runs;
  // The runs are views into the member text and hold only until it changes.
  const std::string_view all = text;
  if (!supportEncoding) {
    if (!all.empty()) runs.push_back({all, color, 0});
    return runs;
  }
  // White leaves the label's colour unchanged when tinted, so it serves as the base for untagged
  // text.
  std::vector<engine::Color> colors = {engine::Color::White};
  std::size_t start = 0;
  const auto flush = [&](std::size_t end) {
    if (end > start) runs.push_back({all.substr(start, end - start), Tint(colors.back(), color), start});
  };
  for (std::size_t i = 0; i < all.size();) {
    const std::size_t n = ParseSymbol(all, i);
    if (n == 0) {
      ++i;
      continue;
    }
    // The text before the tag still has the old colour, so it goes out before the stack changes.
    // [FF0000]a[-]b gives a run at byte 8 and one at byte 12.
    flush(i);
    const std::string_view symbol = all.substr(i, n);
    engine::Color tag;
    if (symbol == "[-]") {
      // A surplus [-] is ignored: the base colour stays, and back() has an element to return.
      if (colors.size() > 1) colors.pop_back();
    } else if (SymbolColor(symbol, colors.back(), &tag)) {
      colors.push_back(tag);
    }
    i += n;
    start = i;
  }
  flush(all.size());
  return runs;
}

// Holds the settings that shape the layout, including pivot, which decides the alignment below. A
// new setting that affects the result must be added here, or textLayout returns a stale one.
UILabel::LayoutKey UILabel::layoutKey(std::uint64_t fonts) const {
  return {fonts, text, fontSize, spacingY, width, height, supportEncoding, shrinkToFit, color,
          alignment, pivot};
}

const engine::text::TextLayout& UILabel::textLayout(engine::text::FontLibrary& fonts) const {
  LayoutKey key = layoutKey(fonts.id());
  if (key == cachedKey_) return cachedLayout_;
  using engine::text::HorizontalAlignment;
  using engine::text::VerticalAlignment;
  const engine::Vector2 offset = pivotOffset();
  engine::text::TextStyle style;
  style.fontSize = fontSize;
  style.spacingY = spacingY;
  style.width = static_cast<float>(std::max(width, 0));
  style.height = static_cast<float>(std::max(height, 0));
  switch (alignment) {
    case Alignment::Left: style.horizontal = HorizontalAlignment::Left; break;
    case Alignment::Center: style.horizontal = HorizontalAlignment::Center; break;
    case Alignment::Right: style.horizontal = HorizontalAlignment::Right; break;
    case Alignment::Automatic:
      // Automatic follows the pivot: an offset of 0.5 centres the lines.
      style.horizontal = offset.x < 0.25f  ? HorizontalAlignment::Left
                         : offset.x > 0.75f ? HorizontalAlignment::Right
                                            : HorizontalAlignment::Center;
      break;
  }
  style.vertical = offset.y > 0.75f   ? VerticalAlignment::Top
                   : offset.y < 0.25f ? VerticalAlignment::Bottom
                                      : VerticalAlignment::Middle;
  const std::vector<engine::text::TextRun> runs = ColorRuns();
  cachedLayout_ = engine::text::TextLayout::Build(fonts, runs, style);
  // Shrinks one size at a time until the height fits, stopping at 1 even if it still does not. The
  // label's own fontSize is untouched, so the key stays valid.
  while (shrinkToFit && style.height > 0 && style.fontSize > 1 &&
         cachedLayout_.height > style.height) {
    --style.fontSize;
    cachedLayout_ = engine::text::TextLayout::Build(fonts, runs, style);
  }
  cachedKey_ = std::move(key);
  return cachedLayout_;
}

void UILabel::OnFill(UIGeometry& geometry) const {
  if (text.empty()) return;
  const engine::text::TextLayout& layout = textLayout(engine().Service<engine::text::FontLibrary>());
  // The layout's box runs down from the top-left corner; glyph rows run down the atlas page.
  // The corner goes to a whole unit (an odd width puts it on a half): glyph pixels then fall
  // on screen pixels at one unit a pixel instead of being resampled between them.
  const engine::Vector3 corner = localCorners()[1];
  const float left = std::round(corner.x);
  const float top = std::round(corner.y);
  for (const engine::text::GlyphQuad& q : layout.quads) {
    // Layout y runs down and the label's y runs up, so q.y1 becomes the lower edge and takes q.v1
    // with it.
    geometry.AddRect(left + q.x0, top - q.y1, left + q.x1, top - q.y0, q.u0, q.v1, q.u1, q.v0,
                     q.color);
    // One entry for each quad, in the same order as the vertices.
    geometry.fontPages.push_back(q.page);
  }
}

std::uint64_t UILabel::fillKey() const {
  std::uint64_t key = std::hash<std::string>()(text);
  // The unsigned 32-bit cast keeps a negative spacingY from filling the upper half of the key with
  // sign bits.
  for (const int v : {fontSize, spacingY, static_cast<int>(supportEncoding),
                      static_cast<int>(alignment), static_cast<int>(shrinkToFit)})
    key = key * 1000003u ^ static_cast<std::uint32_t>(v);
  return key;
}

}  // namespace uikit

/*
 * Breaks coloured runs of text into lines and places each glyph as a textured quad. Build drives
 * one LineBuilder: Collect decodes the runs into a flat list of items, fetching glyphs and
 * advances, then Lay chooses the line ends and calls Emit for each line. Emit works as if each
 * line began at x 0 on baseline 0; Align shifts everything into the box once the line widths and
 * the total height are known.
 */
#include "engine/render/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Utf8.h"
#include "engine/render/text/FontLibrary.h"

namespace engine::text {
namespace {

// One decoded character; `glyph` is null for a line feed or a character that cannot be drawn.
struct Item {
  char32_t c;
  Color color;
  std::size_t byte;
  GlyphId glyphId;
  const GlyphAtlas::Glyph* glyph;
  float advance;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Letters, digits and ideographs, the bulk of any text, are no punctuation: skip the lists.
bool IsPlain(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         (c >= 0x4E00 && c <= 0x9FFF);
}

// Characters a line must not start with (closing marks) or end with (opening marks).
bool IsClosing(char32_t c) {
  if (IsPlain(c)) return false;
  static constexpr std::u32string_view kClosing =
      U",.!?;:)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u300B"
      U"\u3009\u3011\u3015\u201D\u2019\u2026\uFF5E";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool IsOpening(char32_t c) {
  if (IsPlain(c)) return false;
  static constexpr std::u32string_view kOpening =
      U"([{\uFF08\u300C\u300E\u300A\u3008\u3010\u3014\u201C\u2018";
  return kOpening.find(c) != std::u32string_view::npos;
}

bool CanBreakBefore(char32_t previous, char32_t c) {
  // The prohibitions come first, so a closing mark stays with the text before it even after a
  // space or a wide character.
  if (IsClosing(c) || IsOpening(previous)) return false;
  return IsSpace(previous) || Utf8::IsWide(c) || Utf8::IsWide(previous);
}

class LineBuilder {
 public:
  LineBuilder(FontLibrary& fonts, const TextStyle& style)
      : fonts_(fonts), style_(style), size_(std::clamp(style.fontSize, 0, FontLibrary::kMaxPixelSize)) {}

  void Collect(std::span<const TextRun> runs) {
    std::size_t bytes = 0;
    for (const TextRun& run : runs) bytes += run.text.size();
    items_.reserve(bytes);
    for (const TextRun& run : runs) {
      for (std::size_t pos = 0; pos < run.text.size();) {
        const std::size_t at = pos;
        char32_t c = Utf8::Decode(run.text, pos);
        if (c == Utf8::kInvalid) c = 0xFFFD;
        // Dropped, so that a carriage return and line feed pair makes one line break.
        if (c == U'\r') continue;
        Item item{c, run.color, run.offset + at, {}, nullptr, 0};
        if (c != U'\n') {
          // A tab borrows the space's glyph and advance; the ideographic space 0x3000 is looked up
          // as itself.
          item.glyphId = fonts_.Lookup(IsSpace(c) && c != 0x3000 ? U' ' : c);
          item.glyph = fonts_.Glyph(item.glyphId, size_);
          item.advance = item.glyph != nullptr ? item.glyph->advance
                         : Utf8::IsWide(c)     ? static_cast<float>(size_)
                                               : size_ * 0.5f;
        }
        items_.push_back(item);
      }
    }
  }

  TextLayout Lay() {
    TextLayout layout;
    if (items_.empty() || size_ <= 0) return layout;
    layout.quads.reserve(items_.size());
    layout.characters.reserve(items_.size());
    const float limit =
        style_.width > 0 ? style_.width : std::numeric_limits<float>::infinity();
    // The bound includes items_.size() so that text ending in a line feed still gets its empty
    // last line: for "a" and a line feed the second pass starts at 2 and emits no characters.
    for (std::size_t i = 0; i <= items_.size();) {
      const std::size_t start = i;
      std::size_t end = items_.size(), next = items_.size() + 1;
      std::size_t opportunity = 0;  // 0: none yet (a break never comes before the first item)
      float x = 0;
      for (; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.c == U'\n') {
          end = i;
          next = i + 1;
          break;
        }
        if (i > start && CanBreakBefore(items_[i - 1].c, item.c)) opportunity = i;
        const float advance = item.advance + Kern(i, start);
        // Spaces never wrap and may hang past the limit. The first item of a line cannot wrap
        // either, so a box narrower than one glyph still moves on.
        if (!IsSpace(item.c) && i > start && x + advance > limit) {
          // With a limit of 40 and wide characters 16 across, the third would reach 48; it is
          // itself an opportunity, so the line holds two. A word with no opportunity is cut at i.
          end = opportunity > start ? opportunity : i;
          // The break may fall between two spaces; those left over are skipped so the new line
          // does not begin with them.
          next = end;
          while (next < items_.size() && IsSpace(items_[next].c)) ++next;
          break;
        }
        x += advance;
      }
      Emit(start, end, layout);
      if (next > items_.size()) break;
      i = next;
    }
    Align(layout);
    return layout;
  }

 private:
  float Kern(std::size_t i, std::size_t lineStart) {
    // The item before belongs to the previous line. Lay and Emit pass the same line start, so the
    // measured and placed widths agree.
    if (i == lineStart) return 0;
    return fonts_.Kerning(items_[i - 1].glyphId, items_[i].glyphId, size_);
  }

  // Places the glyphs of one line, from pen position 0 on a baseline at 0.
  void Emit(std::size_t start, std::size_t end, TextLayout& layout) {
    TextLine line{0, 0, 0, 0, layout.quads.size(), 0, layout.characters.size(), 0};
    float pen = 0;
    for (std::size_t i = start; i < end; ++i) {
      const Item& item = items_[i];
      pen += Kern(i, start);
      if (const GlyphAtlas::Glyph* g = item.glyph; g != nullptr && g->width > 0) {
        // Only the drawn position is rounded to whole pixels; the pen keeps its fraction, so
        // rounding errors do not add up along the line.
        const float x0 = std::round(pen) + static_cast<float>(g->left);
        const float y0 = -static_cast<float>(g->top);
        const float side = static_cast<float>(fonts_.atlas().pageSide());
        layout.quads.push_back({x0, y0, x0 + g->width, y0 + g->height, g->x / side,
                                g->y / side, (g->x + g->width) / side,
                                (g->y + g->height) / side, g->page, item.color, item.byte});
      }
      layout.characters.push_back({pen, pen + item.advance, item.byte});
      pen += item.advance;
      if (!IsSpace(item.c)) line.width = pen;
    }
    line.quadCount = layout.quads.size() - line.firstQuad;
    line.characterCount = layout.characters.size() - line.firstCharacter;
    layout.lines.push_back(line);
  }

  // Moves every line to its place in the box.
  void Align(TextLayout& layout) const {
    const auto lineCount = static_cast<float>(layout.lines.size());
    // Spacing lies only between lines: 3 lines of 16 with a spacing of 4 are 48 + 8 = 56 high.
    layout.height = lineCount * static_cast<float>(size_) +
                    (lineCount - 1) * static_cast<float>(style_.spacingY);
    float top = 0;
    // In the middle of a box of 100, text 56 high starts at 22; text higher than the box gets a
    // negative top and sticks out at both ends.
    if (style_.vertical == VerticalAlignment::Middle)
      top = std::round((style_.height - layout.height) * 0.5f);
    else if (style_.vertical == VerticalAlignment::Bottom)
      top = std::round(style_.height - layout.height);
    const float ascent = static_cast<float>(fonts_.Ascent(size_));
    for (TextLine& line : layout.lines) {
      layout.width = std::max(layout.width, line.width);
      // Without a box width this gives minus half the line width, which centres the line on x 0.
      if (style_.horizontal == HorizontalAlignment::Center)
        line.left = std::round((style_.width - line.width) * 0.5f);
      else if (style_.horizontal == HorizontalAlignment::Right)
        line.left = std::round(style_.width - line.width);
      line.top = top;
      line.baseline = top + ascent;
      for (std::size_t q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q) {
        GlyphQuad& quad = layout.quads[q];
        quad.x0 += line.left;
        quad.x1 += line.left;
        quad.y0 += line.baseline;
        quad.y1 += line.baseline;
      }
      for (std::size_t i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i) {
        layout.characters[i].x0 += line.left;
        layout.characters[i].x1 += line.left;
      }
      top += static_cast<float>(size_ + style_.spacingY);
    }
  }

  FontLibrary& fonts_;
  const TextStyle& style_;
  int size_;
  std::vector<Item> items_;
};

}  // namespace

TextLayout TextLayout::Build(FontLibrary& fonts, std::span<const TextRun> runs,
                             const TextStyle& style) {
  LineBuilder builder(fonts, style);
  builder.Collect(runs);
  return builder.Lay();
}

}  // namespace engine::text

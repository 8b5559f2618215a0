/*
 * Turns coloured UTF-8 runs into positioned glyph quads, lines and character extents. Build()
 * drives a LineBuilder in a fixed order: Collect() decodes the runs into one flat list of measured
 * items, Lay() cuts that list into lines, Emit() places each line around its own origin, and
 * Align() moves the finished lines into the box. Alignment comes last because it needs the width
 * of each line and the number of lines.
 */
#include "engine/render/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Utf8.h"
#include "engine/render/text/FontLibrary.h"

namespace engine::text {
namespace {

struct Item {
  char32_t c;
  bool wide;  // East Asian wide
  float advance;
  float kerning;  // after the item before it, when both are on one line
  const GlyphAtlas::Glyph* glyph;
  Color color;
  std::size_t byte;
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

// Tells whether a line may end between two neighbours. The punctuation rule is tested first, so it
// wins over the wide-character rule: two ideographs may be parted, but an ideograph and the full
// stop after it may not.
bool CanBreakBefore(const Item& previous, const Item& item) {
  if (IsClosing(item.c) || IsOpening(previous.c)) return false;
  return IsSpace(previous.c) || item.wide || previous.wide;
}

class LineBuilder {
 public:
  // A size of 0 or less becomes 0, for which Lay() returns an empty layout.
  LineBuilder(FontLibrary& fonts, const TextStyle& style)
      : fonts_(fonts), style_(style), size_(std::clamp(style.fontSize, 0, FontLibrary::kMaxPixelSize)) {}

  void Collect(std::span<const TextRun> runs) {
    std::size_t bytes = 0;
    for (const TextRun& run : runs) bytes += run.text.size();
    // A character takes at least one byte, so the byte count is enough room for all items.
    items_.reserve(bytes);
    GlyphId previous;  // of the item before, on the same line
    for (const TextRun& run : runs) {
      for (std::size_t pos = 0; pos < run.text.size();) {
        // Decode() moves `pos` on, so the start of the character is kept for its byte index: byte
        // 3 of a run with offset 10 is reported as 13.
        const std::size_t at = pos;
        char32_t c = Utf8::Decode(run.text, pos);
        if (c == Utf8::kInvalid) c = 0xFFFD;
        // Dropping carriage returns makes CR LF count as a single line feed.
        if (c == U'\r') continue;
        // Filled in place: a copy of a whole item per character costs more than its fields.
        Item& item = items_.emplace_back();
        item.c = c;
        item.color = run.color;
        item.byte = run.offset + at;
        item.wide = c != U'\n' && Utf8::IsWide(c);
        item.kerning = 0;
        item.glyph = nullptr;
        item.advance = 0;
        if (c == U'\n') {
          previous = {};
          continue;
        }
        // A tab is shown as a plain space and gets its advance; the ideographic space keeps its
        // own glyph.
        const FontLibrary::Shown& shown = fonts_.Show(IsSpace(c) && c != 0x3000 ? U' ' : c, size_);
        item.glyph = shown.glyph;
        // Without a glyph at size 16, a wide character takes 16 pixels and another one 8.
        item.advance = item.glyph != nullptr ? item.glyph->advance
                       : item.wide           ? static_cast<float>(size_)
                                             : size_ * 0.5f;
        item.kerning = fonts_.Kerning(previous, shown.id, size_);
        previous = shown.id;
      }
    }
  }

  // Breaks lines greedily. With 8 pixels per character, no kerning and a limit of 40, "aaa bbb"
  // overflows at the second b (48), goes back to the break before the first b, and gives "aaa "
  // and "bbb".
  TextLayout Lay() {
    TextLayout layout;
    if (items_.empty() || size_ <= 0) return layout;
    layout.quads.reserve(items_.size());
    layout.characters.reserve(items_.size());
    const float limit =
        style_.width > 0 ? style_.width : std::numeric_limits<float>::infinity();
    // The index may equal the item count: text ending in a line feed then gets one more, empty
    // line. Setting `next` to the count plus one is what ends the loop.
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
        if (i > start && CanBreakBefore(items_[i - 1], item)) opportunity = i;
        const float advance = item.advance + Kern(i, start);
        // Spaces may hang over the edge without causing a break. The first item of a line is
        // accepted however wide it is, so every pass moves forward even in a very narrow box.
        if (!IsSpace(item.c) && i > start && x + advance > limit) {
          end = opportunity > start ? opportunity : i;
          // Spaces right at the break belong to neither line. The skip ends at the overflowing
          // item at the latest, since that is no space.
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
  // Kerning applies only between neighbours on one line, and where lines break is not known when
  // Collect() measures it.
  float Kern(std::size_t i, std::size_t lineStart) const {
    return i == lineStart ? 0.0f : items_[i].kerning;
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
        // `top` counts upwards from the baseline while y grows downwards, hence the sign.
        const float y0 = -static_cast<float>(g->top);
        const float side = static_cast<float>(fonts_.atlas().pageSide());
        GlyphQuad& quad = layout.quads.emplace_back();  // filled in place, as the items are
        quad.x0 = x0;
        quad.y0 = y0;
        quad.x1 = x0 + static_cast<float>(g->width);
        quad.y1 = y0 + static_cast<float>(g->height);
        quad.u0 = static_cast<float>(g->x) / side;
        quad.v0 = static_cast<float>(g->y) / side;
        quad.u1 = static_cast<float>(g->x + g->width) / side;
        quad.v1 = static_cast<float>(g->y + g->height) / side;
        quad.page = g->page;
        quad.color = item.color;
        quad.byteIndex = item.byte;
      }
      // Characters without a drawn glyph, such as spaces, get an extent too, so there can be more
      // characters than quads.
      layout.characters.push_back({pen, pen + item.advance, item.byte});
      pen += item.advance;
      // Trailing spaces move the pen but not the width, so they do not shift centred or
      // right-aligned lines.
      if (!IsSpace(item.c)) line.width = pen;
    }
    line.quadCount = layout.quads.size() - line.firstQuad;
    line.characterCount = layout.characters.size() - line.firstCharacter;
    layout.lines.push_back(line);
  }

  // Moves every line to its place in the box.
  void Align(TextLayout& layout) const {
    const auto lineCount = static_cast<float>(layout.lines.size());
    // Spacing goes between lines only: three lines of 16 with spacing 4 are 56 high.
    layout.height = lineCount * static_cast<float>(size_) +
                    (lineCount - 1) * static_cast<float>(style_.spacingY);
    // Goes negative for middle or bottom alignment when the text is higher than the box, so the
    // text then starts above it.
    float top = 0;
    if (style_.vertical == VerticalAlignment::Middle)
      top = std::round((style_.height - layout.height) * 0.5f);
    else if (style_.vertical == VerticalAlignment::Bottom)
      top = std::round(style_.height - layout.height);
    const float ascent = static_cast<float>(fonts_.Ascent(size_));
    for (TextLine& line : layout.lines) {
      layout.width = std::max(layout.width, line.width);
      if (style_.horizontal == HorizontalAlignment::Center)
        line.left = std::round((style_.width - line.width) * 0.5f);
      else if (style_.horizontal == HorizontalAlignment::Right)
        line.left = std::round(style_.width - line.width);
      line.top = top;
      line.baseline = top + ascent;
      // Emit() left these coordinates relative to pen 0 and baseline 0, so one shift puts them in
      // the box. Offset and baseline are whole numbers, which keeps the quads on whole pixels.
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
  // Held by reference, so the style must outlive the builder, as it does within Build().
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

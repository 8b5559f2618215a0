#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine::text {

class FontLibrary;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// A stretch of UTF-8 text in one colour; `offset` is where it starts in the caller's text, so
// every glyph can say which byte it shows. Markup is the caller's business: runs hold only
// what is shown. A line feed starts a new line.
struct TextRun {
  std::string_view text;
  Color color = Color::White;
  std::size_t offset = 0;
};

struct TextStyle {
  int fontSize = 16;  // pixels per em; a line is fontSize + spacingY high
  int spacingY = 0;
  float width = 0;  // the box; text wraps inside the width when it is above 0
  float height = 0;
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
};

// One glyph to draw: a rectangle of atlas pixels copied 1:1 onto the box, tinted by `color`
// (the atlas gives the alpha).
struct GlyphQuad {
  // In the box: origin at its top-left corner, x right, y down, whole pixels.
  float x0, y0, x1, y1;
  // In atlas page `page`: u right, v down from the page's top row, in 0..1.
  float u0, v0, u1, v1;
  int page;
  Color color;
  std::size_t byteIndex;  // of the character in the caller's text
};

// Where a character sits on its line, from its pen position to the next (for hit tests).
struct TextCharacter {
  float x0, x1;  // in the box, as the quads
  std::size_t byteIndex;
};

struct TextLine {
  float left, top, baseline, width;  // in the box, as the quads
  std::size_t firstQuad, quadCount;
  std::size_t firstCharacter, characterCount;
};

// Text laid out in a box: lines broken at line feeds and, inside the box width, between any
// two East Asian wide characters or after a space (a word longer than a line breaks where it
// must; closing punctuation never starts a line); each line aligned in the box; glyphs
// rendered into the library's atlas as they are first used. A character no font has takes the
// room of its width class (a full em when wide, half an em otherwise) and draws nothing.
struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  std::vector<TextCharacter> characters;  // every character shown, line feeds left out
  float width = 0;  // of the widest line, trailing spaces not counted
  float height = 0;  // of all lines; 0 for empty text

  static TextLayout Build(FontLibrary& fonts, std::span<const TextRun> runs,
                          const TextStyle& style);
};

}  // namespace engine::text

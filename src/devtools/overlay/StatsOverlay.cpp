/*
 * Keeps the last frame times in a ring buffer and turns them, with some counters, into coloured
 * quads. NoteFrame records one time per frame. Draw rebuilds the vertex and index lists through
 * Rect and Text, then hands them to the renderer in a single call, with no texture since even the
 * letters are made of small squares.
 */
#include "devtools/overlay/StatsOverlay.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/render/Renderer.h"

namespace devtools {
namespace {

using engine::Color32;

constexpr float kScale = 2;  // pixels of the font's pixel
constexpr float kPanelWidth = 250;
constexpr float kGraphHeight = 60;
constexpr float kGraphMs = 50;  // the top of the graph

// Rows of three bits, top first.
struct Glyph {
  char c;
  unsigned char rows[5];
};
// The digit 1 has the rows 2, 6, 2, 2, 7, in bits 010, 110, 010, 010, 111. A label with a new
// letter needs a glyph here, or the letter is left blank.
constexpr Glyph kFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'A', {2, 5, 7, 5, 5}},
    {'B', {6, 5, 6, 5, 6}}, {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'I', {7, 2, 2, 2, 7}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'P', {7, 5, 7, 4, 4}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
};

const Glyph* Find(char c) {
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

std::string Number(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void StatsOverlay::NoteFrame(double ms) {
  times_[next_] = static_cast<float>(ms);
  // next_ is the slot to write next and, once the buffer is full, also the oldest time.
  next_ = (next_ + 1) % kFrames;
  count_ = std::min(count_ + 1, kFrames);
}

void StatsOverlay::Rect(float x, float y, float w, float h, Color32 c) {
  const int first = static_cast<int>(vertices_.size());
  for (const auto [vx, vy] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}})
    vertices_.push_back({vx, vy, c.r, c.g, c.b, c.a, 0, 0});
  // Two triangles share the diagonal from corner 0 to corner 2; `first` shifts them to this quad's
  // vertices.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
}

void StatsOverlay::Text(float x, float y, std::string_view text, Color32 color) {
  for (char c : text) {
    if (const Glyph* g = Find(c)) {
      for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
          // Bit 2 is the left column, so a row of 6 (110) fills the first two columns.
          if ((g->rows[row] >> (2 - column) & 1) != 0)
            Rect(x + column * kScale, y + row * kScale, kScale, kScale, color);
        }
      }
    }
    // Three columns and a gap of one; characters without a glyph, such as spaces, advance too.
    x += 4 * kScale;
  }
}

void StatsOverlay::Draw(engine::Renderer& renderer, std::size_t scriptHeapBytes) {
  const engine::RenderStats stats = renderer.stats();
  vertices_.clear();
  indices_.clear();
  const float left = 8;
  const float top = 8;
  Rect(left, top, kPanelWidth, kGraphHeight + 44, {16, 20, 36, 210});
  // The graph: one bar a frame, oldest at the left; red past a 30 fps frame.
  const float bar = (kPanelWidth - 8) / kFrames;
  const float graphBottom = top + 4 + kGraphHeight;
  double sum = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    // With three frames noted, next_ is 3 and i = 0 gives (3 + 120 - 3) % 120 = 0, the oldest.
    // Adding kFrames first keeps the unsigned difference from wrapping.
    const float ms = times_[(next_ + kFrames - count_ + i) % kFrames];
    sum += ms;
    const float h = std::min(ms, kGraphMs) / kGraphMs * kGraphHeight;
    const Color32 color = ms > 1000.0f / 30 ? Color32{230, 70, 60, 255} : Color32{90, 210, 110, 255};
    // A history that is not yet full sits against the right edge.
    Rect(left + 4 + (kFrames - count_ + i) * bar, graphBottom - h, std::max(bar - 0.5f, 1.0f), h,
         color);
  }
  // 16.7 ms of 50 is a third of the graph, so the line is 20 pixels above its bottom.
  Rect(left + 4, graphBottom - 1000.0f / 60 / kGraphMs * kGraphHeight, kPanelWidth - 8, 1,
       {255, 255, 255, 140});
  const double average = count_ > 0 ? sum / static_cast<double>(count_) : 0;
  const float line1 = graphBottom + 8;
  const float line2 = line1 + 14;
  const Color32 white{255, 255, 255, 255};
  // Taken from the mean frame time: 20 ms gives 50.
  Text(left + 4, line1, "FPS " + Number("%.0f", average > 0 ? 1000 / average : 0), white);
  Text(left + 84, line1, "MS " + Number("%.1f", average), white);
  Text(left + 164, line1, "LUA " + Number("%.0f", scriptHeapBytes / 1024.0) + "K", white);
  Text(left + 4, line2, "DC " + std::to_string(stats.drawCalls), white);
  Text(left + 84, line2, "TEX " + std::to_string(stats.textures), white);
  renderer.SetClip({0, 0, 1 << 20, 1 << 20});
  renderer.Draw(nullptr, vertices_, indices_);
}

}  // namespace devtools

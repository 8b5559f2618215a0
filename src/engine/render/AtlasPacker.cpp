/*
 * Packs rectangles by trying power-of-two widths upward and keeping the first whose shelves stay
 * within the height limit. Pack rejects impossible sizes, sorts indices instead of the sizes
 * themselves, and passes that order to PlaceOnShelves, which writes each position at the
 * rectangle's original index.
 */
#include "engine/render/AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Shelf placement into `width`; the height used, or more than `maxSide` when it does not fit.
long PlaceOnShelves(std::span<const AtlasPacker::Size> sizes, const std::vector<std::size_t>& order,
                    int padding, int width, int maxSide, std::vector<AtlasPacker::Point>& out) {
  long x = 0;
  long shelfTop = 0;
  long shelfHeight = 0;
  for (const std::size_t i : order) {
    const long w = sizes[i].w + 2L * padding;
    const long h = sizes[i].h + 2L * padding;
    // Pack never passes a width below the widest padded rectangle, so a fresh shelf always has
    // room. At width 64, padded widths 40 and 30 need two shelves.
    if (x + w > width) {
      shelfTop += shelfHeight;
      x = 0;
      shelfHeight = 0;
    }
    if (shelfTop + h > maxSide) return long(maxSide) + 1;
    out[i] = {int(x + padding), int(shelfTop + padding)};
    x += w;
    shelfHeight = std::max(shelfHeight, h);
  }
  return shelfTop + shelfHeight;
}

}  // namespace

std::optional<AtlasPacker::Layout> AtlasPacker::Pack(std::span<const Size> sizes, int padding,
                                                     int maxSide, std::string& error) {
  long widest = 0;
  double area = 0;
  for (const Size& s : sizes) {
    if (s.w <= 0 || s.h <= 0) {
      error = "an image of no size";
      return std::nullopt;
    }
    widest = std::max(widest, s.w + 2L * padding);
    area += double(s.w + 2 * padding) * double(s.h + 2 * padding);
  }
  if (widest > maxSide) {
    error = "an image is wider than the " + std::to_string(maxSide) + " pixels an atlas may be";
    return std::nullopt;
  }
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return sizes[a].h != sizes[b].h ? sizes[a].h > sizes[b].h : sizes[a].w > sizes[b].w;
  });
  // Three padded 60x60 rectangles cover 10800 pixels: 64 squared is too small, so the search
  // starts at 128.
  int width = 1;
  while (width < widest || double(width) * width < area) width *= 2;
  Layout layout;
  layout.positions.resize(sizes.size());
  // A failed width leaves some positions written; the next attempt overwrites them all before
  // success is reported.
  for (; width <= maxSide; width *= 2) {
    const long height = PlaceOnShelves(sizes, order, padding, width, maxSide, layout.positions);
    if (height <= maxSide) {
      layout.width = sizes.empty() ? 1 : width;
      layout.height = int(std::max(height, 1L));
      return layout;
    }
  }
  error = "the images do not fit in an atlas of " + std::to_string(maxSide) + "x" +
          std::to_string(maxSide) + " pixels";
  return std::nullopt;
}

}  // namespace engine

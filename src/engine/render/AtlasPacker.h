#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Places rectangles on shelves in one image: tallest first, left to right, a new shelf when a
// row is full. The image is a power of two wide (at least as wide as the widest rectangle and
// about the square root of the total area), as tall as its shelves. Each rectangle keeps
// `padding` pixels free on every side.
class AtlasPacker {
 public:
  struct Size {
    int w = 0;
    int h = 0;
  };
  struct Point {
    int x = 0;
    int y = 0;
  };
  struct Layout {
    int width = 0;
    int height = 0;
    std::vector<Point> positions;  // top-left corners, in the order of the sizes given
  };

  // Nothing, with the reason in `error`, for an empty size or one that cannot fit in an image of
  // `maxSide` pixels a side together with the rest.
  static std::optional<Layout> Pack(std::span<const Size> sizes, int padding, int maxSide,
                                    std::string& error);
};

}  // namespace engine

#pragma once

namespace mapeditor {

// The size an item preview shows a texture at: its own pixel size when it is no larger than
// kLimit either way, else both sides divided by the whole factor (larger side) / kLimit.
struct PreviewSize {
  static constexpr int kLimit = 368;

  int width = 0;
  int height = 0;

  static PreviewSize Fit(int textureWidth, int textureHeight);
  bool operator==(const PreviewSize&) const = default;
};

}  // namespace mapeditor

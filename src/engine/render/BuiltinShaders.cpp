/*
 * Works image effects on 8-bit RGBA pixels: resizing and blurring one axis at a time, and fading a
 * picture out around an oval. MakeFilter turns taps into a table of source indices and weights for
 * one axis, FilterRows and FilterColumns apply such tables, and RapidBlurPass and BlitBilinear
 * chain the two through an intermediate image. Callers set the target's width and height
 * beforehand, since these choose the output size. Mask and clip values come from a material, with
 * defaults for absent ones.
 */
#include "engine/render/BuiltinShaders.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine::shaders {
namespace {

// The blur's seven weights, centre in the middle; they add up to 1.
constexpr float kBlurWeights[7] = {0.0205f, 0.0855f, 0.232f, 0.324f, 0.232f, 0.0855f, 0.0205f};

// One output texel of a pass along one axis: weighted source texels of that axis.
struct Contribution {
  int index;
  float weight;
};

// A pass along one axis as the source texels (clamped to the edge) each output texel sums:
// bilinear samples at the output texel's centre moved by each tap's offset (source texels).
struct AxisFilter {
  int outputs = 0;
  int perOutput = 0;
  std::vector<Contribution> entries;  // outputs x perOutput
};

struct Tap {
  float offset;
  float weight;
};

// Both lengths must be positive. Each tap yields two entries, the texels on either side of its
// sample point, so every output texel owns a run of the same length and the filters can step
// through the table by perOutput.
AxisFilter MakeFilter(int sourceLength, int outputLength, std::span<const Tap> taps) {
  AxisFilter f;
  f.outputs = outputLength;
  f.perOutput = static_cast<int>(taps.size()) * 2;
  f.entries.reserve(static_cast<std::size_t>(outputLength) * f.perOutput);
  const float scale = static_cast<float>(sourceLength) / static_cast<float>(outputLength);
  for (int i = 0; i < outputLength; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) * scale;
    for (const Tap& t : taps) {
      // Texel centres lie at half positions, hence the 0.5 taken off. Shrinking 4 texels to 2,
      // output 0 has its centre at 1, so q is 0.5 and texels 0 and 1 get half the weight each.
      const float q = centre + t.offset - 0.5f;
      const float j = std::floor(q);
      const float frac = q - j;
      const int k = static_cast<int>(j);
      // Indices past an edge repeat the edge texel while keeping their weight, so the total stays
      // the same and borders don't darken.
      f.entries.push_back({std::clamp(k, 0, sourceLength - 1), t.weight * (1 - frac)});
      f.entries.push_back({std::clamp(k + 1, 0, sourceLength - 1), t.weight * frac});
    }
  }
  return f;
}

// Adding 0.5 before the truncating cast rounds to nearest: 12.6 becomes 13. The clamp keeps the
// cast within a byte's range.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

// Filters every row: the output is f.outputs wide and as tall as the source.
void FilterRows(const Image& source, Image& out, const AxisFilter& f) {
  out.width = f.outputs;
  out.height = source.height;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < source.height; ++y) {
    const std::uint8_t* row = source.rgba.data() + static_cast<std::size_t>(y) * source.width * 4;
    std::uint8_t* to = out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4;
    const Contribution* c = f.entries.data();
    for (int x = 0; x < f.outputs; ++x, c += f.perOutput) {
      float sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < f.perOutput; ++k) {
        const std::uint8_t* p = row + static_cast<std::size_t>(c[k].index) * 4;
        for (int ch = 0; ch < 4; ++ch) sum[ch] += p[ch] * c[k].weight;
      }
      for (int ch = 0; ch < 4; ++ch) to[x * 4 + ch] = ToByte(sum[ch]);
    }
  }
}

// Filters every column: the output is f.outputs tall and as wide as the source.
void FilterColumns(const Image& source, Image& out, const AxisFilter& f) {
  out.width = source.width;
  out.height = f.outputs;
  const std::size_t rowBytes = static_cast<std::size_t>(source.width) * 4;
  out.rgba.resize(rowBytes * out.height);
  // Sums stay in float until all contributions are in, so each output byte is rounded just once
  // per pass.
  std::vector<float> sum(rowBytes);
  const Contribution* c = f.entries.data();
  for (int y = 0; y < f.outputs; ++y, c += f.perOutput) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    // Whole rows at a time: the inner loop runs along memory.
    for (int k = 0; k < f.perOutput; ++k) {
      const std::uint8_t* row = source.rgba.data() + static_cast<std::size_t>(c[k].index) * rowBytes;
      const float w = c[k].weight;
      for (std::size_t i = 0; i < rowBytes; ++i) sum[i] += row[i] * w;
    }
    std::uint8_t* to = out.rgba.data() + static_cast<std::size_t>(y) * rowBytes;
    for (std::size_t i = 0; i < rowBytes; ++i) to[i] = ToByte(sum[i]);
  }
}

}  // namespace

bool Exists(std::string_view name) {
  for (const std::string_view known : {kRapidBlur, kTextureMaskOval, kUVClip, kSea,
                                       std::string_view("Unlit/Texture"),
                                       std::string_view("Unlit/Transparent"),
                                       std::string_view("Sprites/Default")})
    if (name == known) return true;
  return false;
}

void RapidBlurPass(const Image& source, Image& target, int pass, float spread) {
  const int w = target.width;
  const int h = target.height;
  // MakeFilter can't work with a zero length, so an empty source gives a target filled with
  // transparent black. Negative target sizes count as zero for the buffer.
  if (source.width <= 0 || source.height <= 0 || w <= 0 || h <= 0) {
    target.rgba.assign(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4, 0);
    return;
  }
  Image across;
  if (pass == 0) {
    // Four bilinear taps at (+-d, +-d) average to the same two taps on each axis in turn.
    const float d = 0.5f * spread;
    // Half the weight on each axis multiplies out to a quarter for each of the four corner taps.
    const Tap taps[2] = {{d, 0.5f}, {-d, 0.5f}};
    FilterRows(source, across, MakeFilter(source.width, w, taps));
    FilterColumns(across, target, MakeFilter(source.height, h, taps));
    return;
  }
  Tap taps[7];
  for (int k = -3; k <= 3; ++k) taps[k + 3] = {static_cast<float>(k) * spread, kBlurWeights[k + 3]};
  // A single full-weight tap at offset 0 is plain bilinear resampling. With equal lengths q is a
  // whole number and every texel maps to itself, which is why the branches below may skip that
  // axis.
  const Tap centre[1] = {{0, 1}};
  // The passes run at one size; the other axis is only resampled when the sizes differ.
  if (pass == 1) {
    if (source.height == h) return FilterRows(source, target, MakeFilter(source.width, w, taps));
    FilterRows(source, across, MakeFilter(source.width, w, taps));
    FilterColumns(across, target, MakeFilter(source.height, h, centre));
  } else {
    // Any pass number other than 0 and 1 ends up here.
    if (source.width == w) return FilterColumns(source, target, MakeFilter(source.height, h, taps));
    FilterRows(source, across, MakeFilter(source.width, w, centre));
    FilterColumns(across, target, MakeFilter(source.height, h, taps));
  }
}

// Each axis reads just two neighbouring texels per output. Shrinking 8 to 2 samples at 1.5 and
// 5.5, so only texels 1, 2, 5 and 6 contribute.
void BlitBilinear(const Image& source, Image& target) {
  const int w = target.width;
  const int h = target.height;
  if (source.width <= 0 || source.height <= 0 || w <= 0 || h <= 0) {
    target.rgba.assign(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4, 0);
    return;
  }
  const Tap centre[1] = {{0, 1}};
  Image across;
  FilterRows(source, across, MakeFilter(source.width, w, centre));
  FilterColumns(across, target, MakeFilter(source.height, h, centre));
}

OvalMask OvalMask::Of(const Material& material) {
  OvalMask m;
  m.centerX = material.FindFloat("_CenterX").value_or(m.centerX);
  m.centerY = material.FindFloat("_CenterY").value_or(m.centerY);
  m.radiusX = material.FindFloat("_RadiusX").value_or(m.radiusX);
  m.radiusY = material.FindFloat("_RadiusY").value_or(m.radiusY);
  m.softness = material.FindFloat("_Softness").value_or(m.softness);
  return m;
}

float OvalMaskAlpha(const OvalMask& mask, float u, float v) {
  // The negated comparisons also catch NaN, and a zero radius never reaches the divisions below.
  if (!(mask.radiusX > 0.0f) || !(mask.radiusY > 0.0f)) return 0;
  const float dx = (u - mask.centerX) / mask.radiusX;
  const float dy = (v - mask.centerY) / mask.radiusY;
  // The distance is 1 exactly on the oval's edge. With the default mask, u = 0.76 and v = 0.5 give
  // e = 1.3, so t is 0.5 and the alpha is 0.5.
  const float e = std::sqrt(dx * dx + dy * dy);
  if (e <= 1.0f) return 1;
  // Without softness the edge is hard, and the division by it is avoided.
  if (!(mask.softness > 0.0f)) return 0;
  const float t = std::clamp((e - 1.0f) / mask.softness, 0.0f, 1.0f);
  return 1.0f - t * t * (3.0f - 2.0f * t);
}

// Expects at least three channels per source texel. The result is built in a buffer of its own,
// with the source's width and height, and handed over only after all reading is done.
void ApplyOvalMask(const Texture2D& source, const OvalMask& mask, Texture2D& target) {
  const int w = source.width();
  const int h = source.height();
  const int n = source.channels();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  const std::uint8_t* in = source.pixels().data();
  for (int y = 0; y < h; ++y) {
    const float v = (y + 0.5f) / static_cast<float>(h);
    for (int x = 0; x < w; ++x) {
      const float a = OvalMaskAlpha(mask, (x + 0.5f) / static_cast<float>(w), v);
      const std::uint8_t* p = in + (static_cast<std::size_t>(y) * w + x) * n;
      std::uint8_t* q = &out[(static_cast<std::size_t>(y) * w + x) * 4];
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
      // Sources without a fourth channel count as opaque. A mask value of 0.5 then gives 127.5 +
      // 0.5, stored as 128.
      q[3] = static_cast<std::uint8_t>((n == 4 ? p[3] : 255) * a + 0.5f);
    }
  }
  target.SetPixels(std::move(out));
}

// Callers depend on the order: left, right, down, up.
std::array<float, 4> UVClipBounds(const Material& material) {
  return {material.FindFloat("_clip_left_U").value_or(0), material.FindFloat("_clip_right_U").value_or(1),
          material.FindFloat("_clip_down_V").value_or(0), material.FindFloat("_clip_up_V").value_or(1)};
}

}  // namespace engine::shaders

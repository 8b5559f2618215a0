#include "engine/render/BuiltinShaders.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine::shaders {
namespace {

// The blur's seven weights, centre in the middle; they add up to 1.
constexpr float kBlurWeights[7] = {0.0205f, 0.0855f, 0.232f, 0.324f, 0.232f, 0.0855f, 0.0205f};

struct Rgba {
  float c[4] = {0, 0, 0, 0};
  void Add(const Rgba& o, float w) {
    for (int i = 0; i < 4; ++i) c[i] += o.c[i] * w;
  }
};

Rgba Texel(const Image& image, int x, int y) {
  x = std::clamp(x, 0, image.width - 1);
  y = std::clamp(y, 0, image.height - 1);
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {{float(p[0]), float(p[1]), float(p[2]), float(p[3])}};
}

// Bilinear sample at pixel coordinates (pixel centres at x + 0.5), clamped at the edges.
Rgba SampleAt(const Image& image, float px, float py) {
  const float x = px - 0.5f;
  const float y = py - 0.5f;
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const float tx = x - fx;
  const float ty = y - fy;
  const int x0 = static_cast<int>(fx);
  const int y0 = static_cast<int>(fy);
  Rgba out;
  out.Add(Texel(image, x0, y0), (1 - tx) * (1 - ty));
  out.Add(Texel(image, x0 + 1, y0), tx * (1 - ty));
  out.Add(Texel(image, x0, y0 + 1), (1 - tx) * ty);
  out.Add(Texel(image, x0 + 1, y0 + 1), tx * ty);
  return out;
}

void Store(Image& image, int x, int y, const Rgba& value) {
  std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(value.c[i] + 0.5f, 0.0f, 255.0f));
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
  target.rgba.assign(static_cast<std::size_t>(target.width) * target.height * 4, 0);
  if (source.width <= 0 || source.height <= 0) return;
  const float sx = static_cast<float>(source.width) / static_cast<float>(target.width);
  const float sy = static_cast<float>(source.height) / static_cast<float>(target.height);
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x) {
      const float px = (x + 0.5f) * sx;
      const float py = (y + 0.5f) * sy;
      Rgba sum;
      if (pass == 0) {
        const float d = 0.5f * spread;
        sum.Add(SampleAt(source, px + d, py + d), 0.25f);
        sum.Add(SampleAt(source, px - d, py + d), 0.25f);
        sum.Add(SampleAt(source, px + d, py - d), 0.25f);
        sum.Add(SampleAt(source, px - d, py - d), 0.25f);
      } else {
        const float dx = pass == 1 ? spread : 0.0f;
        const float dy = pass == 1 ? 0.0f : spread;
        for (int k = -3; k <= 3; ++k)
          sum.Add(SampleAt(source, px + k * dx, py + k * dy), kBlurWeights[k + 3]);
      }
      Store(target, x, y, sum);
    }
  }
}

void BlitBilinear(const Image& source, Image& target) {
  target.rgba.assign(static_cast<std::size_t>(target.width) * target.height * 4, 0);
  if (source.width <= 0 || source.height <= 0) return;
  const float sx = static_cast<float>(source.width) / static_cast<float>(target.width);
  const float sy = static_cast<float>(source.height) / static_cast<float>(target.height);
  for (int y = 0; y < target.height; ++y)
    for (int x = 0; x < target.width; ++x)
      Store(target, x, y, SampleAt(source, (x + 0.5f) * sx, (y + 0.5f) * sy));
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
  if (!(mask.radiusX > 0.0f) || !(mask.radiusY > 0.0f)) return 0;
  const float dx = (u - mask.centerX) / mask.radiusX;
  const float dy = (v - mask.centerY) / mask.radiusY;
  const float e = std::sqrt(dx * dx + dy * dy);
  if (e <= 1.0f) return 1;
  if (!(mask.softness > 0.0f)) return 0;
  const float t = std::clamp((e - 1.0f) / mask.softness, 0.0f, 1.0f);
  return 1.0f - t * t * (3.0f - 2.0f * t);
}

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
      q[3] = static_cast<std::uint8_t>((n == 4 ? p[3] : 255) * a + 0.5f);
    }
  }
  target.SetPixels(std::move(out));
}

std::array<float, 4> UVClipBounds(const Material& material) {
  return {material.FindFloat("_clip_left_U").value_or(0), material.FindFloat("_clip_right_U").value_or(1),
          material.FindFloat("_clip_down_V").value_or(0), material.FindFloat("_clip_up_V").value_or(1)};
}

}  // namespace engine::shaders

#pragma once

#include <array>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

struct Image;
class Material;
class Texture2D;

// The shaders our renderer knows by name. Most draw as the plain textured, vertex-coloured
// shader; a few are effects of their own, worked on the processor:
//   "Custom/RapidBlur"        a picture blur in three passes (ImageEffect, see RapidBlurPass);
//   "Custom/TextureMask_Oval" a texture widget's picture shown through a soft oval;
//   "Custom/UVClip"           only the part of a mesh between the "_clip_*" texture bounds;
//   "Custom/Sea"              the sea surface: "_SeaColor" with the vertex colours' alpha.
namespace shaders {

inline constexpr std::string_view kRapidBlur = "Custom/RapidBlur";
inline constexpr std::string_view kTextureMaskOval = "Custom/TextureMask_Oval";
inline constexpr std::string_view kUVClip = "Custom/UVClip";
inline constexpr std::string_view kSea = "Custom/Sea";

// Whether a shader of the name exists: the effects above and the plain ones ("Unlit/Texture",
// "Unlit/Transparent", "Sprites/Default").
bool Exists(std::string_view name);

// One pass of the blur from `source` into `target` (whose size says the pass's size), with
// `spread` texels between taps: 0 down-samples (four bilinear taps at half a spread around each
// point), 1 blurs across and 2 blurs down (seven taps). Alpha is blurred with the colours.
void RapidBlurPass(const Image& source, Image& target, int pass, float spread);
// `source` resized into `target`'s size with bilinear sampling.
void BlitBilinear(const Image& source, Image& target);

// The oval mask's values ("_CenterX", "_CenterY", "_RadiusX", "_RadiusY", "_Softness").
struct OvalMask {
  float centerX = 0.5f;
  float centerY = 0.5f;
  float radiusX = 0.2f;
  float radiusY = 0.2f;
  float softness = 0.6f;
  static OvalMask Of(const Material& material);
  bool operator==(const OvalMask&) const = default;
};
// How much of a texel at texture coordinates (u, v) the oval lets through: 1 inside the oval,
// falling smoothly to 0 where the normalised distance reaches 1 + softness.
float OvalMaskAlpha(const OvalMask& mask, float u, float v);
// A copy of the texture (RGBA) with its alpha multiplied by the mask.
void ApplyOvalMask(const Texture2D& source, const OvalMask& mask, Texture2D& target);

// The "_clip_left_U", "_clip_right_U", "_clip_down_V", "_clip_up_V" bounds of a UV clip
// material; absent ones are 0, 1, 0 and 1 (nothing clipped).
std::array<float, 4> UVClipBounds(const Material& material);

}  // namespace shaders
}  // namespace engine

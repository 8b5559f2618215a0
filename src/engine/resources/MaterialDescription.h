#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class AssetLookup;
class Material;

// A material as a .mat.json or a template field describes it; every member may be left out:
//   {"name": "clip", "shader": "Custom/UVClip", "color": [1, 1, 1, 1],
//    "floats": {"_clip_left_U": 0.25}, "colors": {"_TintColor": [1, 0, 0]},
//    "textures": {"_MainTex": {"pack": "fx", "asset": "Assets/Arts/fx/a.png"}}}
// Colours are [r, g, b] or [r, g, b, a]; textures are images named as AssetLookup names them.
class MaterialDescription {
 public:
  // The material; null with the reason in `error` for anything not of that form (an unknown
  // member, a value of the wrong type, a texture that is not found). Without "name" it is named
  // `name`.
  static std::shared_ptr<Material> Build(const nlohmann::json& doc, const std::string& name,
                                         const AssetLookup& lookup, std::string& error);
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Asset.h"
#include "engine/resources/TextureAsset.h"

namespace engine {

// A texture atlas (".atlas.json"): named rectangles of one image that sits beside it in the
// same pack, each with an optional nine-slice border.
//   {"texture": "game.png", "width": 256, "height": 128,
//    "sprites": [{"name": "button", "x": 0, "y": 0, "w": 96, "h": 48, "border": [12, 12, 12, 12]}]}
// "x", "y" are pixels from the image's top-left corner; "border" is left, bottom, right, top in
// pixels and is left out when zero. The pack attaches the image when it loads the atlas.
class AtlasAsset : public Asset {
 public:
  struct Entry {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // from the top-left corner
    Vector4 border;                   // left, bottom, right, top
    bool operator==(const Entry&) const = default;
  };

  AtlasAsset(std::string texture, int width, int height, std::vector<Entry> entries);

  // Null, with the reason in `error`, for a document not of the form above: sizes out of
  // 1..Texture2D::kMaxSide, a rectangle outside the image, a border wider than its rectangle,
  // a name empty or given twice.
  static std::shared_ptr<AtlasAsset> Parse(std::string_view json, std::string& error);
  std::string ToJson() const;

  // The image's asset name, in the atlas's own folder.
  const std::string& textureName() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* Find(std::string_view name) const;

  // Takes the decoded image's texture (shared with the image); false with `error` when its size
  // is not the atlas's.
  bool AttachTexture(const TextureAsset& image, std::string& error);
  // The image as a drawable texture (null until attached) and a sprite over the named entry
  // (null when the name is not in the atlas); made once each.
  const std::shared_ptr<Texture2D>& texture() const { return drawable_; }
  std::shared_ptr<Sprite> GetSprite(std::string_view name);

 private:
  std::string texture_;
  int width_;
  int height_;
  std::vector<Entry> entries_;  // sorted by name
  std::shared_ptr<Texture2D> drawable_;
  std::vector<std::shared_ptr<Sprite>> sprites_;  // by entry, made on first use
};

}  // namespace engine

/*
 * Reads a texture atlas from JSON, checks it in full and cuts sprites from its image on demand.
 * Entries are kept sorted by name, and `sprites_` runs parallel to them, one slot per entry, so an
 * entry's index also finds its sprite. Parsing only records the image's file name: AttachTexture
 * must succeed before GetSprite returns anything. Each sprite is made at its first request and
 * then shared by later ones.
 */
#include "engine/resources/AtlasAsset.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"

namespace engine {
namespace {

using nlohmann::json;

// Takes only JSON integers, so 4.0 is refused as well as "4". The range is checked on the wide
// type before narrowing to int, and `out` is left alone on failure.
bool ReadInt(const json& node, const char* key, int& out) {
  const auto it = node.find(key);
  if (it == node.end() || !it->is_number_integer()) return false;
  const auto value = it->get<long long>();
  if (value < 0 || value > Texture2D::kMaxSide) return false;
  out = static_cast<int>(value);
  return true;
}

// A missing border is valid and leaves `border` as it was; one that is present must be four whole
// numbers, each from 0 to kMaxSide.
bool ReadBorder(const json& node, Vector4& border) {
  const auto it = node.find("border");
  if (it == node.end()) return true;
  if (!it->is_array() || it->size() != 4) return false;
  float v[4];
  for (int i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number_integer() || (*it)[i].get<long long>() < 0 ||
        (*it)[i].get<long long>() > Texture2D::kMaxSide)
      return false;
    v[i] = static_cast<float>((*it)[i].get<long long>());
  }
  border = {v[0], v[1], v[2], v[3]};
  return true;
}

bool LessByName(const AtlasAsset::Entry& a, const AtlasAsset::Entry& b) { return a.name < b.name; }

}  // namespace

// Sorts again although Parse has done so, because the constructor can be called with entries in
// any order, and the binary search in Find depends on it.
AtlasAsset::AtlasAsset(std::string texture, int width, int height, std::vector<Entry> entries)
    : texture_(std::move(texture)), width_(width), height_(height), entries_(std::move(entries)) {
  std::sort(entries_.begin(), entries_.end(), LessByName);
  sprites_.resize(entries_.size());
}

std::shared_ptr<AtlasAsset> AtlasAsset::Parse(std::string_view text, std::string& error) {
  std::string notJson;
  const json doc = ParseJsonDocument(text, notJson);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "an atlas is a JSON object";
    return nullptr;
  }
  const auto texture = doc.find("texture");
  // A slash is refused because the image is looked for beside the atlas, not in another folder.
  if (texture == doc.end() || !texture->is_string() || texture->get<std::string>().empty() ||
      texture->get<std::string>().find('/') != std::string::npos) {
    error = "\"texture\" must name the image file beside the atlas";
    return nullptr;
  }
  int width = 0;
  int height = 0;
  if (!ReadInt(doc, "width", width) || !ReadInt(doc, "height", height) || width == 0 ||
      height == 0) {
    error = "\"width\" and \"height\" must be whole numbers from 1 to " +
            std::to_string(Texture2D::kMaxSide);
    return nullptr;
  }
  const auto sprites = doc.find("sprites");
  if (sprites == doc.end() || !sprites->is_array()) {
    error = "\"sprites\" must be an array";
    return nullptr;
  }
  std::vector<Entry> entries;
  for (const json& node : *sprites) {
    Entry e;
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string() ||
        (e.name = node["name"].get<std::string>()).empty()) {
      error = "every sprite needs a \"name\"";
      return nullptr;
    }
    // The reads come first, so the sums use only values already checked. Touching the edge is
    // allowed: in an image 64 wide, x 60 with w 4 fits, and w 5 does not.
    if (!ReadInt(node, "x", e.x) || !ReadInt(node, "y", e.y) || !ReadInt(node, "w", e.w) ||
        !ReadInt(node, "h", e.h) || e.w == 0 || e.h == 0 || e.x + e.w > width ||
        e.y + e.h > height) {
      error = "sprite \"" + e.name + "\": its rectangle must lie inside the " +
              std::to_string(width) + "x" + std::to_string(height) + " image";
      return nullptr;
    }
    // Opposite borders may meet but not overlap: for a width of 10, left 6 and right 4 pass, left
    // 6 and right 5 fail.
    if (!ReadBorder(node, e.border) || e.border.x + e.border.z > float(e.w) ||
        e.border.y + e.border.w > float(e.h)) {
      error = "sprite \"" + e.name +
              "\": \"border\" must be four whole pixels (left, bottom, right, top) within it";
      return nullptr;
    }
    entries.push_back(std::move(e));
  }
  // Sorting puts equal names next to each other, so comparing neighbours finds every duplicate.
  // Two entries of one name would leave one that Find can never return.
  std::sort(entries.begin(), entries.end(), LessByName);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].name == entries[i - 1].name) {
      error = "sprite \"" + entries[i].name + "\" is given twice";
      return nullptr;
    }
  }
  return std::make_shared<AtlasAsset>(texture->get<std::string>(), width, height,
                                      std::move(entries));
}

std::string AtlasAsset::ToJson() const {
  json sprites = json::array();
  for (const Entry& e : entries_) {
    json node = {{"name", e.name}, {"x", e.x}, {"y", e.y}, {"w", e.w}, {"h", e.h}};
    // An all-zero border is left out, which ReadBorder accepts as a missing key. The casts write
    // whole numbers, the only ones it reads back.
    if (e.border != Vector4{})
      node["border"] = {int(e.border.x), int(e.border.y), int(e.border.z), int(e.border.w)};
    sprites.push_back(std::move(node));
  }
  const json doc = {
      {"texture", texture_}, {"width", width_}, {"height", height_}, {"sprites", sprites}};
  return doc.dump(1);
}

const AtlasAsset::Entry* AtlasAsset::Find(std::string_view name) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const Entry& e, std::string_view n) { return e.name < n; });
  // lower_bound gives the first entry not less than `name`, which may be a different, later one,
  // so equality is still checked.
  return it != entries_.end() && it->name == name ? &*it : nullptr;
}

// The sizes must agree because Parse checked the rectangles against the stated size, and GetSprite
// flips them by `height_`. A mismatch leaves the present image and sprites in place.
bool AtlasAsset::AttachTexture(const TextureAsset& image, std::string& error) {
  if (image.width() != width_ || image.height() != height_) {
    error = "the atlas is " + std::to_string(width_) + "x" + std::to_string(height_) +
            " but its image " + texture_ + " is " + std::to_string(image.width()) + "x" +
            std::to_string(image.height());
    return false;
  }
  drawable_ = image.texture();
  // Drops sprites cut from an earlier image so that the next request cuts from the new one. Those
  // already handed out live on with their holders.
  std::fill(sprites_.begin(), sprites_.end(), nullptr);
  return drawable_ != nullptr;
}

std::shared_ptr<Sprite> AtlasAsset::GetSprite(std::string_view name) {
  const Entry* e = Find(name);
  if (e == nullptr || !drawable_) return nullptr;
  // A reference to the slot, so the assignment below also stores the sprite for later calls. If
  // creation fails the slot stays null and the next call tries again.
  std::shared_ptr<Sprite>& sprite = sprites_[std::size_t(e - entries_.data())];
  if (!sprite) {
    // Entries count y from the top of the image, the sprite's rectangle from the bottom. With a
    // height of 100, y 10 and h 20 give 100 - 10 - 20 = 70.
    const Rect rect(float(e->x), float(height_ - e->y - e->h), float(e->w), float(e->h));
    sprite = Sprite::Create(drawable_, rect, {0.5f, 0.5f});
    if (sprite) sprite->setName(e->name);
  }
  return sprite;
}

}  // namespace engine

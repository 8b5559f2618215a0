/*
 * Builds one padded atlas texture and the JSON that locates each sprite in it. The folder entry
 * point lists and reads the files, then hands them to the image entry point, which decodes them,
 * has the packer place their sizes, copies the pixels and checks the finished document. One index
 * links an image, its decoded texture, its size and its position, so these lists must keep the
 * same order. Both results are returned in memory, and the first failure ends the work.
 */
#include "resources/AtlasBuilder.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "data/FileBytes.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/PackLimits.h"
#include "engine/resources/TextureAsset.h"
#include "resources/ProjectFiles.h"

namespace resources {

std::optional<AtlasBuilder::Built> AtlasBuilder::Build(
    const std::vector<Image>& images, const std::map<std::string, engine::Vector4>& borders,
    const std::string& textureName, std::string& error) {
  std::vector<std::shared_ptr<engine::TextureAsset>> decoded;
  std::vector<engine::AtlasPacker::Size> sizes;
  for (const Image& image : images) {
    auto texture =
        engine::TextureAsset::Decode(image.png, engine::PackLimits{}.maxImageBytes, error);
    if (!texture) {
      error = image.name + ": " + error;
      return std::nullopt;
    }
    sizes.push_back({texture->width(), texture->height()});
    decoded.push_back(std::move(texture));
  }
  // Borders are looked up by image name further down, where a name without an image would simply
  // go unused; this check turns it into an error.
  for (const auto& entry : borders) {
    const std::string& name = entry.first;
    if (std::none_of(images.begin(), images.end(),
                     [&](const Image& i) { return i.name == name; })) {
      error = "border for \"" + name + "\", which is not an image of the atlas";
      return std::nullopt;
    }
  }
  const std::optional<engine::AtlasPacker::Layout> layout =
      engine::AtlasPacker::Pack(sizes, kPadding, engine::Texture2D::kMaxSide, error);
  if (!layout) return std::nullopt;

  // Four bytes per pixel, all zero at first, so areas that no image or padding covers stay
  // transparent. The cast comes first so that the product is computed in std::size_t, not int.
  engine::Image canvas{layout->width, layout->height,
                       std::vector<std::uint8_t>(std::size_t(layout->width) * layout->height * 4)};
  std::vector<engine::AtlasAsset::Entry> entries;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const engine::TextureAsset& t = *decoded[i];
    const engine::AtlasPacker::Point at = layout->positions[i];
    // The image and its padding; padding pixels repeat the nearest edge pixel.
    for (int y = -kPadding; y < t.height() + kPadding; ++y) {
      // For a height of 10, y runs from -2 to 11: rows -2 and -1 read row 0, rows 10 and 11 read
      // row 9.
      const int sy = std::clamp(y, 0, t.height() - 1);
      for (int x = -kPadding; x < t.width() + kPadding; ++x) {
        const int sx = std::clamp(x, 0, t.width() - 1);
        // The position is the corner of the image itself, not of its padding, so it must lie at
        // least kPadding from the canvas edges.
        const std::size_t to = (std::size_t(at.y + y) * layout->width + (at.x + x)) * 4;
        std::copy_n(t.Row(sy).data() + std::size_t(sx) * 4, 4, canvas.rgba.data() + to);
      }
    }
    // The recorded rectangle leaves the padding out.
    engine::AtlasAsset::Entry entry{images[i].name, at.x, at.y, t.width(), t.height(), {}};
    if (const auto b = borders.find(images[i].name); b != borders.end()) entry.border = b->second;
    entries.push_back(std::move(entry));
  }
  const engine::AtlasAsset atlas(textureName, layout->width, layout->height, std::move(entries));
  // The document is checked as a reader will check it (borders within their images).
  if (!engine::AtlasAsset::Parse(atlas.ToJson(), error)) return std::nullopt;
  Built built;
  built.json = atlas.ToJson();
  if (!engine::EncodePng(canvas, built.png, error)) return std::nullopt;
  return built;
}

std::optional<AtlasBuilder::Built> AtlasBuilder::FromFolder(const std::filesystem::path& root,
                                                            const std::filesystem::path& tree,
                                                            const PackMap::Atlas& atlas,
                                                            std::vector<std::string>& skipped,
                                                            std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    error = "atlas folder " + root.string() + " does not exist";
    return std::nullopt;
  }
  std::vector<ProjectFiles::File> files;
  if (!ProjectFiles::List(root, tree, files, skipped, error)) return std::nullopt;
  std::vector<Image> images;
  try {
    for (const auto& [rel, real] : files) {
      if (!rel.ends_with(".png")) {
        skipped.push_back((root / rel).string() + ": not a PNG image for the atlas");
        continue;
      }
      // The sprite name keeps its subfolder and loses the extension: "ui/ok.png" becomes "ui/ok".
      images.push_back({rel.substr(0, rel.size() - 4), data::FileBytes::Read(real)});
    }
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  // "Assets/ui/icons" gives "icons.png". Without a slash, rfind returns npos, adding 1 wraps to 0,
  // and the whole name is used.
  const std::string textureName = atlas.asset.substr(atlas.asset.rfind('/') + 1) + ".png";
  std::optional<Built> built = Build(images, atlas.borders, textureName, error);
  if (!built) error = "atlas " + atlas.asset + ": " + error;
  return built;
}

}  // namespace resources

/*
 * Encodes images as PNG in memory and saves them by way of a temporary file. WritePng encodes
 * before it touches the disk, so an image that can't be encoded creates no file, and the target
 * path changes only at the final rename.
 */
#include "engine/render/PngFile.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

bool EncodePng(const Image& image, std::vector<std::uint8_t>& out, std::string& error) {
  // The encoder reads height rows of width * 4 bytes, so the buffer must match exactly: 2 x 3
  // pixels need 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "no picture to write";
    return false;
  }
  out.clear();
  // Output may come in several pieces, so each call appends. The lambda captures nothing, as a C
  // callback requires; `out` arrives through `context`.
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* from = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size);
  };
  if (stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(),
                             image.width * 4) == 0) {
    error = "the picture does not encode";
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  std::vector<std::uint8_t> encoded;
  if (!EncodePng(image, encoded, error)) {
    error = path + ": " + error;
    return false;
  }
  const std::string temporary = path + ".tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(encoded.data(), 1, encoded.size(), f) == encoded.size();
  // Buffered bytes may fail to reach the disk only at fclose, so its result counts too.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// The image encoded as PNG (rows from the top); false with `error` set when it can't be.
bool EncodePng(const Image& image, std::vector<std::uint8_t>& out, std::string& error);

// Writes the image as a PNG file, through a temporary file beside it renamed over it; false
// with `error` set (the path and the reason) when it can't.
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace engine

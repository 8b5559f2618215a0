#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// Writes the image as a PNG file, through a temporary file beside it renamed over it; false
// with `error` set (the path and the reason) when it can't.
bool WritePng(const std::string& path, const Image& image, std::string& error);

}  // namespace engine

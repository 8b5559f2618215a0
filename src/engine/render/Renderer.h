#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderVertex.h"

namespace engine {

class Texture2D;

// An RGBA image, 8 bits a channel, straight alpha, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// What a backend has done in the frame under way (counts reset by BeginFrame) and what it holds.
struct RenderStats {
  std::uint64_t drawCalls = 0;
  std::uint64_t triangles = 0;
  std::uint64_t clears = 0;
  std::uint64_t textureUploads = 0;  // textures made and filled whole
  std::uint64_t textureUpdates = 0;  // changed rectangles of textures already made
  std::uint64_t texelsUploaded = 0;  // by both
  std::size_t textures = 0;          // held now
  std::size_t textureBytes = 0;      // held now
};

// The drawing backend: a target of pixels that takes textured, vertex-coloured triangles.
// Blending is straight alpha everywhere (colour = src * a + dst * (1 - a)), matching textures as
// they are decoded. Backends live in their own folders (render/sdl).
class Renderer {
 public:
  virtual ~Renderer() = default;

  // Starts a frame of the given size: the target follows the size, the clip is the whole target.
  virtual void BeginFrame(int width, int height) = 0;
  // Limits drawing and clearing to the rectangle (clamped to the target).
  virtual void SetClip(const PixelRect& clip) = 0;
  // Fills the clip rectangle with the colour, replacing what is there.
  virtual void Clear(Color32 color) = 0;
  // Draws the triangles (three indices each into `vertices`), sampling the texture (none: the
  // vertex colours alone).
  virtual void Draw(const Texture2D* texture, std::span<const RenderVertex> vertices,
                    std::span<const int> indices) = 0;
  // The pixels drawn since BeginFrame (read them before Present); false (error logged) when they
  // can't be read.
  virtual bool ReadPixels(Image& out) = 0;
  // Shows the frame (a window); an off-screen target finishes drawing it.
  virtual void Present() = 0;
  // Another target of the size, off screen, for cameras that draw into textures; null when the
  // backend has none (those cameras are then not drawn).
  virtual std::unique_ptr<Renderer> CreateOffscreen(int /*width*/, int /*height*/) {
    return nullptr;
  }
  // What the backend has done since the frame began.
  const RenderStats& stats() const { return stats_; }

 protected:
  RenderStats stats_;
};

}  // namespace engine

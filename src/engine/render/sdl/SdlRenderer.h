#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// The SDL2 backend: SDL_RenderGeometry on a software surface (headless) or on a window's
// renderer (accelerated when there is one, software otherwise). Textures are uploaded on first
// use and kept while they are drawn, their changed rectangles uploaded again; one not drawn for
// a while is released.
class SdlRenderer : public Renderer {
 public:
  // A software surface of the size; null (error logged) when SDL can't make one.
  static std::unique_ptr<SdlRenderer> CreateHeadless(int width, int height);
  // A resizable window; null with `error` set when there is no display or no renderer.
  static std::unique_ptr<SdlRenderer> CreateWindow(const std::string& title, int width, int height,
                                                   bool vsync, std::string& error);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void BeginFrame(int width, int height) override;
  void SetClip(const PixelRect& clip) override;
  void Clear(Color32 color) override;
  void Draw(const Texture2D* texture, std::span<const RenderVertex> vertices,
            std::span<const int> indices) override;
  bool ReadPixels(Image& out) override;
  void Present() override;
  std::unique_ptr<Renderer> CreateOffscreen(int width, int height) override;

  // The window's SDL id (0 headless), to match window events.
  std::uint32_t windowId() const;
  // The renderer SDL picked ("software", "opengl", ...).
  std::string rendererName() const;
  // Whether Present waits for the display's refresh (asked for, and the renderer does).
  bool vsync() const;

 private:
  SdlRenderer() = default;
  SDL_Texture* TextureFor(const Texture2D& texture);
  // Points the spans at copies (`snapped_`, `snappedIndices_`) in which axis-aligned quads have
  // their corners on whole pixels and their triangles in the order the blit reads right.
  void SnapQuads(std::span<const RenderVertex>& vertices, std::span<const int>& indices);
  void ReleaseUnusedTextures();

  struct Cached {
    SDL_Texture* texture;
    std::uint64_t lastFrame;
    std::uint64_t revision;
    std::size_t bytes;
  };

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  SDL_Renderer* renderer_ = nullptr;
  bool videoInitialised_ = false;
  bool software_ = false;  // SDL's software renderer, which blits rectangles
  bool scaled_ = false;    // the frame is shown scaled to a window of another size
  std::vector<RenderVertex> snapped_;
  std::vector<int> snappedIndices_;
  std::unordered_map<std::uint64_t, Cached> textures_;  // by texture instance id
  std::uint64_t frame_ = 0;
  PixelRect clip_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine

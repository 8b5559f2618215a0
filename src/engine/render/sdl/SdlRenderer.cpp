#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/DirectRendering.h"

namespace engine {
namespace {

// The vertices go to SDL as they are.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Rendered frames a texture may go undrawn before it is released.
constexpr std::uint64_t kTextureIdleFrames = 120;

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Whether the two triangles from `at` in `indices` cover an axis-aligned rectangle: their six
// corners take two x and two y values.
bool IsAxisAlignedQuad(std::span<const RenderVertex> vertices, std::span<const int> indices,
                       std::size_t at) {
  for (std::size_t k = at; k < at + 6; ++k)
    if (indices[k] < 0 || static_cast<std::size_t>(indices[k]) >= vertices.size()) return false;
  const RenderVertex& first = vertices[static_cast<std::size_t>(indices[at])];
  float x[2] = {first.x, first.x};
  float y[2] = {first.y, first.y};
  int xs = 1;
  int ys = 1;
  for (std::size_t k = at + 1; k < at + 6; ++k) {
    const RenderVertex& v = vertices[static_cast<std::size_t>(indices[k])];
    if (v.x != x[0] && (xs == 1 || v.x != x[1])) {
      if (xs == 2) return false;
      x[xs++] = v.x;
    }
    if (v.y != y[0] && (ys == 1 || v.y != y[1])) {
      if (ys == 2) return false;
      y[ys++] = v.y;
    }
  }
  return xs == 2 && ys == 2;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(int width, int height) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->BeginFrame(width, height);
  if (r->renderer_ == nullptr) return nullptr;
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateWindow(const std::string& title, int width,
                                                       int height, bool vsync,
                                                       std::string& error) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  r->videoInitialised_ = true;
  // Without a display SDL falls back to drivers that show nothing; a window asked for must be
  // seen, unless those drivers are asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (wanted == nullptr || driver != wanted)) {
    error = "no display (DISPLAY is not set or the X server does not answer)";
    return nullptr;
  }
  r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (r->window_ == nullptr) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  const Uint32 pacing = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // Without GPU drawing (a virtual X server) SDL's software renderer draws straight into the
  // window's shared-memory image, unless a renderer is asked for by name.
  if (SDL_getenv("SDL_RENDER_DRIVER") == nullptr && !HasDirectRendering(r->window_)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE | pacing);
  }
  if (r->renderer_ == nullptr)
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | pacing);
  if (r->renderer_ == nullptr)
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (r->renderer_ == nullptr) {
    error = std::string("no renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  r->software_ = IsSoftware(r->renderer_);
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->width_ = width;
  r->height_ = height;
  return r;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t SdlRenderer::windowId() const {
  return window_ != nullptr ? SDL_GetWindowID(window_) : 0;
}

std::string SdlRenderer::rendererName() const {
  SDL_RendererInfo info;
  if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name;
}

bool SdlRenderer::vsync() const {
  // SDL's software renderer says it waits but presents at once.
  SDL_RendererInfo info;
  return renderer_ != nullptr && !software_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
         (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void SdlRenderer::BeginFrame(int width, int height) {
  ++frame_;
  stats_.drawCalls = 0;
  stats_.triangles = 0;
  stats_.clears = 0;
  stats_.textureUploads = 0;
  stats_.textureUpdates = 0;
  stats_.texelsUploaded = 0;
  if (window_ == nullptr && (surface_ == nullptr || width != width_ || height != height_)) {
    // A new size needs a new surface, and its renderer owns the textures.
    for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
    textures_.clear();
    stats_.textureBytes = 0;
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    software_ = renderer_ != nullptr;
    if (renderer_ == nullptr) {
      Log::Error("renderer: no " + std::to_string(width) + "x" + std::to_string(height) +
                 " drawing surface: " + SDL_GetError());
      return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  if (renderer_ == nullptr) return;
  if (window_ != nullptr) {
    // The screen size follows the window; until it does, the frame is scaled to the window.
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    scaled_ = outW != width || outH != height;
    SDL_RenderSetLogicalSize(renderer_, scaled_ ? width : 0, scaled_ ? height : 0);
  }
  width_ = width;
  height_ = height;
  SetClip({0, 0, width, height});
  ReleaseUnusedTextures();
}

void SdlRenderer::SetClip(const PixelRect& clip) {
  const int x0 = std::clamp(clip.x, 0, width_);
  const int y0 = std::clamp(clip.y, 0, height_);
  const int x1 = std::clamp(clip.x + clip.width, x0, width_);
  const int y1 = std::clamp(clip.y + clip.height, y0, height_);
  clip_ = {x0, y0, x1 - x0, y1 - y0};
  if (renderer_ == nullptr) return;
  const SDL_Rect r{clip_.x, clip_.y, clip_.width, clip_.height};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Clear(Color32 color) {
  if (renderer_ == nullptr) return;
  ++stats_.clears;
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  // The whole target is cleared as such (a GL renderer clears instead of shading a quad);
  // a frame scaled to the window would clear the bars beside it too, so it is filled.
  if (!scaled_ && clip_ == PixelRect{0, 0, width_, height_}) {
    SDL_RenderClear(renderer_);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const SDL_Rect r{clip_.x, clip_.y, clip_.width, clip_.height};
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Draw(const Texture2D* texture, std::span<const RenderVertex> vertices,
                       std::span<const int> indices) {
  if (renderer_ == nullptr || indices.empty()) return;
  SDL_Texture* t = texture != nullptr ? TextureFor(*texture) : nullptr;
  if (texture != nullptr && t == nullptr) return;
  if (software_) SnapQuads(vertices, indices);
  ++stats_.drawCalls;
  stats_.triangles += indices.size() / 3;
  if (SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                         static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size())) != 0) {
    Log::Error(std::string("renderer: drawing failed: ") + SDL_GetError());
  }
}

void SdlRenderer::SnapQuads(std::span<const RenderVertex>& vertices, std::span<const int>& indices) {
  // SDL's software renderer draws two triangles that make an axis-aligned rectangle as a blit,
  // truncating the rectangle's position and its size apart: quads that meet at a fraction of a
  // pixel (the slices of a sliced sprite drawn scaled) leave a line of background between them.
  // Such quads are moved to whole pixels, where neighbours meet exactly.
  // The blit takes the rectangle from two opposite corners it finds in the triangles; a quad
  // whose triangles start at another corner than the top left came out with one texture row
  // drawn twice and its last row lost (glyph strokes missing, labels cut at the bottom). Such
  // quads are given to it as top left, top right, bottom right / top left, bottom right,
  // bottom left.
  snapped_.assign(vertices.begin(), vertices.end());
  snappedIndices_.assign(indices.begin(), indices.end());
  for (std::size_t at = 0; at + 6 <= indices.size(); at += 6) {
    if (!IsAxisAlignedQuad(vertices, indices, at)) continue;
    int corners[4] = {-1, -1, -1, -1};  // top left, top right, bottom right, bottom left
    const RenderVertex& first = vertices[static_cast<std::size_t>(indices[at])];
    float left = first.x, top = first.y;
    for (std::size_t k = at + 1; k < at + 6; ++k) {
      const RenderVertex& v = vertices[static_cast<std::size_t>(indices[k])];
      left = std::min(left, v.x);
      top = std::min(top, v.y);
    }
    for (std::size_t k = at; k < at + 6; ++k) {
      const int index = indices[k];
      const RenderVertex& v = vertices[static_cast<std::size_t>(index)];
      const bool isLeft = v.x == left;
      const bool isTop = v.y == top;
      corners[isTop ? (isLeft ? 0 : 1) : (isLeft ? 3 : 2)] = index;
      RenderVertex& moved = snapped_[static_cast<std::size_t>(index)];
      moved.x = std::round(v.x);
      moved.y = std::round(v.y);
    }
    if (std::find(std::begin(corners), std::end(corners), -1) != std::end(corners)) continue;
    const int order[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    std::copy(std::begin(order), std::end(order), snappedIndices_.begin() + static_cast<long>(at));
  }
  vertices = snapped_;
  indices = snappedIndices_;
}

SDL_Texture* SdlRenderer::TextureFor(const Texture2D& texture) {
  const int pitch = texture.width() * texture.channels();
  const auto it = textures_.find(texture.instanceId());
  if (it != textures_.end()) {
    it->second.lastFrame = frame_;
    if (it->second.revision == texture.revision()) return it->second.texture;
    // The pixels changed (a camera's target, a glyph page): the changed part uploaded again.
    const PixelRect changed = texture.ChangedSince(it->second.revision);
    const SDL_Rect area{changed.x, changed.y, changed.width, changed.height};
    const std::uint8_t* from = texture.pixels().data() +
                               static_cast<std::size_t>(changed.y) * pitch +
                               static_cast<std::size_t>(changed.x) * texture.channels();
    if (!changed.empty() && SDL_UpdateTexture(it->second.texture, &area, from, pitch) != 0) {
      Log::Error("renderer: texture of " + std::to_string(texture.width()) + "x" +
                 std::to_string(texture.height()) + " not updated: " + SDL_GetError());
      return nullptr;
    }
    it->second.revision = texture.revision();
    ++stats_.textureUpdates;
    stats_.texelsUploaded += static_cast<std::uint64_t>(changed.width) * changed.height;
    return it->second.texture;
  }
  const bool rgba = texture.format() == Texture2D::Format::RGBA32;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, rgba ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24,
                        SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
  // Rows go up as they are stored: SDL's v = 0 is the first row, as Texture2D's is.
  if (t == nullptr || SDL_UpdateTexture(t, nullptr, texture.pixels().data(), pitch) != 0) {
    Log::Error("renderer: texture of " + std::to_string(texture.width()) + "x" +
               std::to_string(texture.height()) + " not uploaded: " + SDL_GetError());
    if (t != nullptr) SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  const std::size_t bytes = texture.pixels().size();
  textures_.emplace(texture.instanceId(), Cached{t, frame_, texture.revision(), bytes});
  ++stats_.textureUploads;
  stats_.texelsUploaded += static_cast<std::uint64_t>(texture.width()) * texture.height();
  stats_.textures = textures_.size();
  stats_.textureBytes += bytes;
  return t;
}

void SdlRenderer::ReleaseUnusedTextures() {
  std::erase_if(textures_, [this](auto& entry) {
    if (frame_ - entry.second.lastFrame <= kTextureIdleFrames) return false;
    SDL_DestroyTexture(entry.second.texture);
    stats_.textureBytes -= entry.second.bytes;
    return true;
  });
  stats_.textures = textures_.size();
}

bool SdlRenderer::ReadPixels(Image& out) {
  if (renderer_ == nullptr) {
    Log::Error("renderer: no frame to read");
    return false;
  }
  int w = width_;
  int h = height_;
  if (window_ != nullptr) SDL_GetRendererOutputSize(renderer_, &w, &h);
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // The whole output is read; the logical size and the clip are put back afterwards, so that a
  // frame can be read in the middle (image effects) and drawn on.
  int logicalW = 0;
  int logicalH = 0;
  SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  const bool read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
  if (!read) Log::Error(std::string("renderer: frame not read: ") + SDL_GetError());
  if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
  SetClip(clip_);
  return read;
}

std::unique_ptr<Renderer> SdlRenderer::CreateOffscreen(int width, int height) {
  return CreateHeadless(width, height);
}

void SdlRenderer::Present() {
  if (renderer_ == nullptr) return;
  if (window_ != nullptr) {
    SDL_RenderPresent(renderer_);
  } else {
    SDL_RenderFlush(renderer_);
  }
}

}  // namespace engine

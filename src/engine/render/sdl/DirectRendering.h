#pragma once

struct SDL_Window;

namespace engine {

// Whether the window's display can give it GPU drawing. An X server without direct rendering
// (no DRI3 or DRI2, as Xvfb) leaves OpenGL to a software rasteriser, which takes a tenth of a
// second to start and draws no faster than SDL's own software renderer. Other window systems
// are taken to have it.
bool HasDirectRendering(SDL_Window* window);

}  // namespace engine

/*
 * Tells an X display that offers direct rendering from one that does not by probing the server's
 * extension list.
 */
#include "engine/render/sdl/DirectRendering.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

bool HasDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version before filling the struct, so it is set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  int opcode = 0;
  int event = 0;
  int error = 0;
  return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error);
#else
  (void)window;
  return true;
#endif
}

}  // namespace engine

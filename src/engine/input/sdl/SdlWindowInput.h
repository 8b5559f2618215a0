#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/HeadlessInput.h"
#include "engine/input/InputBackend.h"

union SDL_Event;

namespace engine {

// Input from an SDL window, fed into the same input state as scripted input: each frame the
// window's events become input events for that frame, then the headless backend (which may also
// hold scripted events) writes the frame. Mouse button 0 is also touch 0; keys carry the key
// codes of the input scripts; typed text becomes text events; minimising pauses and restoring
// resumes. Window size changes and the close button go to the handlers.
class SdlWindowInput : public InputBackend {
 public:
  struct Handlers {
    std::function<void(int width, int height)> resized;
    std::function<void()> closed;
    // The screen height in pixels, to turn the window's top-down rows into bottom-up ones.
    std::function<int()> screenHeight;
  };

  explicit SdlWindowInput(std::unique_ptr<HeadlessInput> scripted);

  // Puts the text on the clipboard of the windows; false (SDL's reason logged) when it can't.
  static bool SetClipboardText(const std::string& text);

  HeadlessInput& headless() { return *inner_; }
  // Set once the window exists; events of other windows are ignored.
  void Attach(std::uint32_t windowId, Handlers handlers);
  void Fill(Input& input, std::int64_t frame) override;

 private:
  void Translate(const SDL_Event& event);

  std::unique_ptr<HeadlessInput> inner_;
  Handlers handlers_;
  std::uint32_t windowId_ = 0;
  bool attached_ = false;
  bool minimised_ = false;
};

}  // namespace engine

/*
 * Drains SDL's event queue once per Fill, turns what belongs to the attached window into
 * InputEvents and injects them into the inner headless input, which then writes the frame. Resizes
 * and close requests go straight to the handlers, so these run inside Fill. Until Attach is called
 * the queue is left alone and only the inner input counts.
 */
#include "engine/input/sdl/SdlWindowInput.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

// SDL's key codes agree with ours for ASCII keys; the others are listed.
KeyCode KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_KP_0: return KeyCode::Keypad0;
    default: break;
  }
  // SDL numbers keypad 1 to 9 consecutively with 0 after 9, hence the separate case for 0 above.
  // SDLK_KP_3 is 2 past SDLK_KP_1, giving 257 + 2 = 259, Keypad3.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
  // The name lookup keeps out ASCII codes without an enumerator: 'a' (97) becomes A, while ';'
  // (59) falls through to None.
  if (key > 0 && key < 128 && KeyCodeName(static_cast<KeyCode>(key)) != "None")
    return static_cast<KeyCode>(key);
  return KeyCode::None;
}

// SDL's left, middle and right buttons as buttons 0, 2 and 1; -1 for the others.
int ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

SdlWindowInput::SdlWindowInput(std::unique_ptr<HeadlessInput> scripted)
    : inner_(std::move(scripted)) {}

bool SdlWindowInput::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  Log::Warning(std::string("clipboard: ") + SDL_GetError());
  return false;
}

void SdlWindowInput::Attach(std::uint32_t windowId, Handlers handlers) {
  windowId_ = windowId;
  handlers_ = std::move(handlers);
  attached_ = true;
}

void SdlWindowInput::Fill(Input& input, std::int64_t frame) {
  // Translating comes before the inner Fill so that this frame, not the next, receives the
  // window's events.
  if (attached_) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Translate(event);
  }
  inner_->Fill(input, frame);
}

void SdlWindowInput::Translate(const SDL_Event& event) {
  const auto at = [this](int x, int y) {
    // With a height of 600, SDL's top row 0 becomes 599 and its bottom row 599 becomes 0.
    const int h = handlers_.screenHeight ? handlers_.screenHeight() : 0;
    return Vector2{static_cast<float>(x), static_cast<float>(h - 1 - y)};
  };
  InputEvent e;  // frame 0: the next frame filled
  switch (event.type) {
    // SDL normally sends this as well after the last window's close event, so the closed handler
    // must tolerate a second call.
    case SDL_QUIT:
      if (handlers_.closed) handlers_.closed();
      return;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != windowId_) return;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (handlers_.resized) handlers_.resized(event.window.data1, event.window.data2);
          return;
        case SDL_WINDOWEVENT_CLOSE:
          if (handlers_.closed) handlers_.closed();
          return;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag lets through one Pause per minimise, however often SDL reports it.
          if (minimised_) return;
          minimised_ = true;
          e.type = InputEventType::Pause;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          // SDL also reports a restore when a maximised window returns to normal size; without a
          // Pause before it, no Resume may follow.
          if (!minimised_) return;
          minimised_ = false;
          e.type = InputEventType::Resume;
          break;
        default:
          return;
      }
      inner_->Inject(e);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL_TOUCH_MOUSEID marks mouse events that SDL made up from touches.
      if (event.button.windowID != windowId_ || event.button.which == SDL_TOUCH_MOUSEID) return;
      e.button = ButtonOf(event.button.button);
      if (e.button < 0) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      e.type = down ? InputEventType::MouseDown : InputEventType::MouseUp;
      e.position = at(event.button.x, event.button.y);
      inner_->Inject(e);
      // The same event is injected again as finger 0, keeping its position, so the mouse event
      // precedes its touch twin.
      if (e.button == 0) {
        e.type = down ? InputEventType::TouchBegin : InputEventType::TouchEnd;
        e.fingerId = 0;
        inner_->Inject(e);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != windowId_ || event.motion.which == SDL_TOUCH_MOUSEID) return;
      e.type = InputEventType::MouseMove;
      e.position = at(event.motion.x, event.motion.y);
      inner_->Inject(e);
      // The state holds the buttons down during the motion; mere hovering moves the mouse but no
      // finger.
      if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
        e.type = InputEventType::TouchMove;
        e.fingerId = 0;
        inner_->Inject(e);
      }
      return;
    case SDL_MOUSEWHEEL:
      if (event.wheel.windowID != windowId_) return;
      e.type = InputEventType::Wheel;
      // A flipped wheel reports the opposite sign, so negating it gives one direction for both
      // settings.
      e.delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                 : event.wheel.preciseY;
      inner_->Inject(e);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so a held key gives a single KeyDown.
      if (event.key.windowID != windowId_ || event.key.repeat != 0) return;
      e.key = KeyOf(event.key.keysym.sym);
      if (e.key == KeyCode::None) return;
      e.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
      inner_->Inject(e);
      return;
    case SDL_TEXTINPUT:
      if (event.text.windowID != windowId_) return;
      e.type = InputEventType::Text;
      e.text = event.text.text;
      inner_->Inject(e);
      return;
    default:
      return;
  }
}

}  // namespace engine

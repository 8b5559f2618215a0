#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "devtools/overlay/StatsOverlay.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {
class Engine;
class SdlWindowInput;
}  // namespace engine

namespace velhost {

// What `velhost run` shows: nothing (headless, nothing drawn), PNG screenshots, a window.
struct ViewOptions {
  std::optional<std::string> screenshot;     // the last frame, written when the run ends
  std::optional<long> screenshotEvery;       // frames N, 2N, ... into screenshotDir
  std::string screenshotDir;
  int width = 1280;
  int height = 720;
  bool window = false;
  bool vsync = false;
  std::string title;
};

// "WxH" with both sizes from 1 to 16384; false otherwise.
bool ParseSize(const std::string& text, int& width, int& height);

// The drawing side of a run: renders a frame only when a window or a screenshot needs it.
class RunView {
 public:
  // Checks the screenshot folders (a missing folder of the screenshot file is an error, the
  // folder of the numbered screenshots is made) and opens the window; null with `error` set when
  // one of them fails.
  static std::unique_ptr<RunView> Open(const ViewOptions& options, std::string& error);

  // Window input goes to the engine: resizes change the screen, the close button quits.
  void Connect(engine::Engine& engine, engine::SdlWindowInput& input);
  // After each frame (1-based count): draws and shows it in the window, writes the numbered
  // screenshot when one is due.
  void AfterFrame(engine::Engine& engine, long frame);
  // When the run ends: the last frame as the screenshot; false (error logged) when it can't or
  // when a numbered screenshot was not written.
  bool Finish(engine::Engine& engine);
  bool vsync() const { return vsyncActive_; }
  // While the game is held between frames (the debugger): the window keeps answering its system
  // (moving, redrawing its frame) with the game's input left queued.
  void KeepAnswering();
  // What the renderer did in the frame just passed; null when it drew nothing.
  const engine::RenderStats* renderStats() const {
    return drew_ ? &renderer_->stats() : nullptr;
  }
  // Whether the stats overlay is drawn over the frames (F3 in a window toggles it).
  void ShowOverlay(bool shown) { overlayShown_ = shown; }

 private:
  RunView() = default;
  bool Screenshot(const std::string& path);
  // The scene, then the overlay when it is shown.
  void Draw(engine::Engine& engine);

  ViewOptions options_;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  engine::SceneRenderer scene_;
  engine::Image image_;
  bool vsyncActive_ = false;
  devtools::StatsOverlay overlay_;
  bool overlayShown_ = false;
  bool drew_ = false;  // in the last AfterFrame
  std::chrono::steady_clock::time_point lastFrame_;
  bool shotMissed_ = false;  // a --screenshot-every frame was not written
};

}  // namespace velhost

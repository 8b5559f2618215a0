/*
 * Turns the view options of a run into a renderer, drawn frames and PNG files. Open checks the
 * folders and, for a window, creates the renderer at once. A run without a window gets a headless
 * renderer in the first AfterFrame or Finish that needs a picture, and later pictures reuse it.
 * Both call Draw and then Screenshot, which rely on renderer_ being set. A numbered screenshot
 * that fails does not stop the run: shotMissed_ remembers it and Finish returns false.
 */
#include "RunView.h"

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/input/sdl/SdlWindowInput.h"
#include "engine/log/Log.h"
#include "engine/trace/TraceScope.h"
#include "luabind/wLua.h"
#include "engine/render/PngFile.h"

namespace velhost {
namespace {

namespace fs = std::filesystem;
constexpr int kMaxSide = 16384;

bool ParseSide(std::string_view text, int& out) {
  // from_chars itself accepts a minus sign, so signs are refused up front.
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end check refuses trailing text: "720p" reads 720 but stops at the p. A value out of
  // range, such as 20000, is still left in `out`, so callers must not use it on false.
  return ec == std::errc() && end == text.data() + text.size() && out >= 1 && out <= kMaxSide;
}

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0;
  int h = 0;
  // The split is at the first x only, so in "1x2x3" the second half is "2x3" and is refused for
  // its unread rest.
  if (!ParseSide(std::string_view(text).substr(0, x), w) ||
      !ParseSide(std::string_view(text).substr(x + 1), h)) {
    return false;
  }
  // Written only once both halves are good, so the caller's values survive a failed parse.
  width = w;
  height = h;
  return true;
}

std::unique_ptr<RunView> RunView::Open(const ViewOptions& options, std::string& error) {
  std::error_code ec;
  if (options.screenshot) {
    // Made absolute first because a bare name such as "last.png" has an empty parent path, which
    // would fail the folder check.
    const fs::path folder = fs::absolute(*options.screenshot).parent_path();
    if (!fs::is_directory(folder, ec)) {
      error = "--screenshot " + *options.screenshot + ": no folder " + folder.string();
      return nullptr;
    }
  }
  if (options.screenshotEvery) {
    // The error of this call is not looked at. The check that follows decides, and it also catches
    // a plain file that already has this name.
    fs::create_directories(options.screenshotDir, ec);
    if (!fs::is_directory(options.screenshotDir, ec)) {
      error = "--screenshot-every: no folder " + options.screenshotDir + " and none can be made";
      return nullptr;
    }
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<RunView> view(new RunView());
  view->options_ = options;
  if (options.window) {
    view->renderer_ = engine::SdlRenderer::CreateWindow(options.title, options.width,
                                                        options.height, options.vsync, error);
    if (!view->renderer_) {
      error = "--window: " + error;
      return nullptr;
    }
    view->vsyncActive_ = options.vsync && view->renderer_->vsync();
    engine::Log::Info("velhost run: window " + std::to_string(options.width) + "x" +
                      std::to_string(options.height) + ", renderer " +
                      view->renderer_->rendererName());
  }
  return view;
}

void RunView::Connect(engine::Engine& engine, engine::SdlWindowInput& input) {
  // Before the first frame only a window run has a renderer, so a headless run gets no handlers
  // and no clipboard writer.
  if (!renderer_) return;
  // The handlers keep this plain pointer, so the engine must outlive the events that the input
  // delivers.
  engine::Engine* e = &engine;
  input.Attach(renderer_->windowId(),
               {[e](int w, int h) {
                  if (e->screen().SetResolution(w, h))
                    engine::Log::Info("velhost run: window resized to " + std::to_string(w) + "x" +
                                      std::to_string(h));
                },
                [e] { e->application().RequestQuit(); }, [e] { return e->screen().height(); }});
  engine.application().SetClipboardWriter(engine::SdlWindowInput::SetClipboardText);
}

void RunView::Draw(engine::Engine& engine) {
  {
    // The inner block ends this scope before the overlay is drawn, which keeps the overlay's cost
    // out of "render".
    const engine::TraceScope trace("render");
    scene_.Render(engine, *renderer_);
  }
  if (overlayShown_) overlay_.Draw(*renderer_, luabind::wLua::L ? luabind::wLua::L->MemoryUsed() : 0);
}

void RunView::AfterFrame(engine::Engine& engine, long frame) {
  const auto now = std::chrono::steady_clock::now();
  // The first frame has no predecessor and lastFrame_ is not set yet. Times run from one
  // AfterFrame to the next, so they include drawing and waiting.
  if (frame > 1) overlay_.NoteFrame(std::chrono::duration<double, std::milli>(now - lastFrame_).count());
  lastFrame_ = now;
  if (options_.window && engine.input().GetKeyDown(engine::KeyCode::F3)) overlayShown_ = !overlayShown_;
  // With N = 60 this holds for frames 60, 120 and so on. N must not be 0, as the remainder would
  // divide by it.
  const bool due = options_.screenshotEvery && frame % *options_.screenshotEvery == 0;
  // Cleared before the early returns, so that renderStats() does not hand out the counts of an
  // older frame.
  drew_ = false;
  if (!options_.window && !due) return;
  if (!renderer_) {
    renderer_ = engine::SdlRenderer::CreateHeadless(engine.screen().width(),
                                                    engine.screen().height());
    if (!renderer_) {
      if (due) shotMissed_ = true;
      return;
    }
  }
  Draw(engine);
  drew_ = true;
  // The pixels are read before Present, because SDL leaves the back buffer undefined once it has
  // been presented.
  if (due) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    if (!Screenshot((fs::path(options_.screenshotDir) / name).string())) shotMissed_ = true;
  }
  const engine::TraceScope trace("present");
  renderer_->Present();
}

void RunView::KeepAnswering() {
  // Pumping moves system events into SDL's queue without taking any out, so they are still there
  // when the game goes on.
  if (options_.window) SDL_PumpEvents();
}

bool RunView::Finish(engine::Engine& engine) {
  if (!options_.screenshot) return !shotMissed_;
  if (!renderer_) {
    renderer_ = engine::SdlRenderer::CreateHeadless(engine.screen().width(),
                                                    engine.screen().height());
    if (!renderer_) return false;
  }
  // Drawn anew: the last frame may not have been drawn at all, or its buffer was already
  // presented.
  Draw(engine);
  const bool ok = Screenshot(*options_.screenshot);
  if (ok) engine::Log::Info("velhost run: screenshot " + *options_.screenshot);
  return ok && !shotMissed_;
}

bool RunView::Screenshot(const std::string& path) {
  std::string error;
  if (!renderer_->ReadPixels(image_)) return false;
  if (!engine::WritePng(path, image_, error)) {
    engine::Log::Error("velhost run: screenshot not written: " + error);
    return false;
  }
  return true;
}

}  // namespace velhost

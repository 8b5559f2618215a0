/*
 * Steps a project's engine without drawing until its pack update ends. UpdateProject opens the
 * host, starts the facade's Initialize as a task, then alternates engine.Step with a redraw of the
 * progress line. After each step it tests for an outcome in a fixed order: finished, a message
 * box, a phase that ended without finishing, a stop signal, the time limit. UpdateProgress shares
 * the terminal line with the log by putting its own sink in front of the previous one for as long
 * as it lives.
 */
#include "UpdateCommand.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

#include "ProjectHost.h"
#include "RunOptions.h"
#include "TerminalLine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/SystemClock.h"
#include "host/VelGlobal.h"
#include "resources/ResourceDownloader.h"
#include "resources/ResourcesManager.h"
#include "resources/UIMessageBox.h"
#include "resources/UIResourcesUpdate.h"
#include "uikit/UILabel.h"

namespace velhost {
namespace {

resources::UIMessageBox* ShownBox(engine::Engine& engine) {
  resources::UIMessageBox* found = nullptr;
  engine.scenes().ForEachRoot([&](engine::GameObject& root) {
    // The walk goes on over the remaining roots after a hit, so this test keeps the first box
    // found.
    if (found == nullptr) found = root.GetComponentInChildren<resources::UIMessageBox>(false);
  });
  return found;
}

std::string Text(uikit::UILabel* label) {
  return label != nullptr ? label->text : std::string();
}

std::string Duration(double seconds) {
  // Rounded to whole seconds, with no hours part: 75.4 gives "1:15" and 3700 gives "61:40".
  const long total = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

// The download's progress on a terminal, redrawn in place below the log lines: each log line
// first clears it, and the next redraw puts it back. Nothing at all when stderr is no terminal.
class UpdateProgress {
 public:
  explicit UpdateProgress(const resources::ResourceDownloader& downloader)
      : downloader_(downloader) {
    if (!line_.enabled()) return;
    // The sink captures `this`, so the object must stay in place and must put the old sink back
    // before it goes. Without a terminal no sink is installed, and the destructor makes the same
    // test.
    previous_ = engine::Log::SetSink(
        [this](engine::LogType type, std::string_view message, std::string_view trace) {
          std::lock_guard lock(mutex_);
          line_.Clear();
          // An empty previous sink means none was set, so the message goes to the log's stderr
          // writer instead of being lost.
          if (previous_) {
            previous_(type, message, trace);
          } else {
            engine::Log::WriteStderr(type, message, trace);
          }
        });
  }
  ~UpdateProgress() {
    if (!line_.enabled()) return;
    // The old sink returns first, so that no new log line is sent to an object being destroyed.
    engine::Log::SetSink(std::move(previous_));
    line_.Clear();
  }
  UpdateProgress(const UpdateProgress&) = delete;
  UpdateProgress& operator=(const UpdateProgress&) = delete;

  // Redraws at most ten times a second while files are being fetched.
  void Frame() {
    if (!line_.enabled()) return;
    const resources::ResourceDownloader::Progress p = downloader_.GetProgress();
    const auto now = std::chrono::steady_clock::now();
    // With no files to fetch the start time is dropped, so the next batch measures its speed and
    // time left from its own beginning.
    if (p.total == 0) {
      started_.reset();
      return;
    }
    if (!started_) started_ = now;
    if (now - drawn_ < std::chrono::milliseconds(100)) return;
    drawn_ = now;
    const double seconds = std::chrono::duration<double>(now - *started_).count();
    std::string text = "update: " + std::to_string(p.done) + " of " + std::to_string(p.total) +
                       " files, " + TerminalLine::Bytes(p.bytes);
    // Over a very short time the division would give a wild rate, so none is shown at first.
    if (seconds > 0.2) {
      text += ", " + TerminalLine::Bytes(static_cast<std::uint64_t>(p.bytes / seconds)) + "/s";
    }
    // The time left assumes that files take equally long: 30 of 120 done in 15 s gives 15 * 90 /
    // 30 = 45, shown as "0:45 left". With nothing done yet this would divide by zero.
    if (p.done > 0) {
      text +=
          ", " +
          Duration(seconds * static_cast<double>(p.total - p.done) / static_cast<double>(p.done)) +
          " left";
    }
    if (!p.current.empty()) text += ", " + p.current;
    // Held only for the drawing, so log lines from other threads do not wait while the text is
    // built.
    std::lock_guard lock(mutex_);
    line_.Show(text);
  }

 private:
  const resources::ResourceDownloader& downloader_;
  TerminalLine line_;
  std::mutex mutex_;  // the line, between the main thread and log lines of any thread
  engine::Log::Sink previous_;
  std::optional<std::chrono::steady_clock::time_point> started_;
  std::chrono::steady_clock::time_point drawn_{};
};

}  // namespace

int UpdateProject(const UpdateOptions& options) {
  using engine::Log;
  const std::unique_ptr<ProjectHost> host = ProjectHost::Open(
      options.project, options.dataDir, options.sets, std::make_unique<engine::SystemClock>(),
      std::make_unique<engine::HeadlessInput>());
  if (!host) return kExitBadInput;
  engine::Engine& engine = host->engine();
  resources::ResourcesManager& facade = resources::ResourcesManager::GetInstance(engine);
  // The callback below writes to this local by reference, so it must not run after this function
  // has returned.
  bool finished = false;
  const engine::TaskHandle phase =
      facade.StartTask(facade.Initialize([&finished] { finished = true; }));

  // Declared after `host`, so it is destroyed first, while the downloader it refers to still
  // exists.
  UpdateProgress progress(resources::ResourceDownloader::GetInstance(engine));
  const auto start = std::chrono::steady_clock::now();
  int code = kExitOk;
  // Frames run back to back: nothing is drawn, and each frame starts at most one download.
  for (;;) {
    // Taken before the step, so the limit is compared with the frame's start. With a limit of 120
    // s, a frame begun at 119 s may end at 125 s without a timeout; the next one then trips it,
    // unless another outcome comes first.
    const auto frameStart = std::chrono::steady_clock::now();
    engine.Step();
    progress.Frame();
    // Tested first, so success wins over a time limit or signal that falls in the same frame. It
    // must also precede the IsDone test, which takes an ended phase for a stop at a notice.
    if (finished) {
      Log::Info("velhost update: the packs in " + host::VelGlobal::AssetBundlesDownloadPath() +
                " are up to date");
      break;
    }
    // Nobody can answer a box in a headless run, so waiting on would only use up the time limit.
    if (resources::UIMessageBox* box = ShownBox(engine)) {
      Log::Error("velhost update: stopped at the message \"" + Text(box->mlabelMessage()) + "\"");
      code = kExitErrorLogged;
      break;
    }
    if (phase.IsDone()) {  // a maintenance notice ends the phase without a box
      resources::UIResourcesUpdate* panel = facade.uiupdate();
      Log::Error("velhost update: stopped at the notice \"" +
                 (panel != nullptr ? Text(panel->label_plan()) : std::string()) + "\"");
      code = kExitErrorLogged;
      break;
    }
    if (ProjectHost::StopRequested()) {
      Log::Error("velhost update: stopped by a signal before the packs were up to date");
      code = kExitErrorLogged;
      break;
    }
    if (std::chrono::duration<double>(frameStart - start).count() > options.timeout) {
      Log::Error("velhost update: wall-clock limit reached");
      code = kExitTimeout;
      break;
    }
  }
  // Each way out of the loop passes here. `progress` is still alive, so lines logged during
  // shutdown also clear the terminal line first.
  engine.Shutdown();
  return code;
}

}  // namespace velhost

#include "engine/core/Engine.h"

#include "engine/core/EngineComponents.h"
#include "engine/input/HeadlessInput.h"
#include "engine/io/FileWriteWorker.h"
#include "engine/log/Log.h"
#include "engine/physics/BruteForcePhysics.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/SystemClock.h"
#include "engine/web/WebRequests.h"

namespace engine {

Engine::Engine() : Engine(std::make_unique<SystemClock>(), std::make_unique<HeadlessInput>()) {}

Engine::Engine(std::unique_ptr<Clock> clock, std::unique_ptr<InputBackend> input)
    : physics_(std::make_unique<BruteForcePhysics>()),
      clock_(std::move(clock)),
      inputBackend_(std::move(input)),
      clockStart_(clock_->Now()),
      scenes_(std::make_unique<SceneManager>(*this)) {
  Log::SetMainThread();
  RegisterEngineComponents(registry_);
}

Engine::~Engine() {
  Shutdown();
}

Preferences& Engine::preferences() {
  if (!preferences_)
    preferences_ =
        std::make_unique<Preferences>(application_.persistentDataPath() + "/prefs.sqlite");
  return *preferences_;
}

WebRequests& Engine::web() {
  if (!web_) web_ = std::make_unique<WebRequests>();
  return *web_;
}

FileWriteWorker& Engine::fileWriter() {
  if (!fileWriter_) fileWriter_ = std::make_unique<FileWriteWorker>();
  return *fileWriter_;
}

void Engine::Step() {
  // 1. time
  time_.BeginFrame(clock_->Now() - clockStart_);
  tasks_.SetNow({time_.frameCount(), time_.time(), time_.realtimeSinceStartup()});
  // 2. input
  inputBackend_->Fill(input_, time_.frameCount());
  if (const auto pause = input_.pauseChange()) DeliverPause(*pause);
  if (web_) web_->Deliver();

  // 3. Start, then Update. Components added during this step wait for the next frame.
  RunStarts();
  const std::size_t updating = updaters_.size();
  const std::size_t lateUpdating = lateUpdaters_.size();
  bool prune = false;
  for (std::size_t i = 0; i < updating; ++i) {
    Component& c = *updaters_[i];
    if (c.noUpdate_) {
      prune = true;
    } else if (c.live_ && c.started_) {
      c.Update();
    }
  }
  if (prune) std::erase_if(updaters_, [](const Component* c) { return c->noUpdate_; });
  // 4. background writes, tasks
  if (fileWriter_) fileWriter_->DeliverCompleted();
  tasks_.ResumeAll(tasks_.now());
  // 5. late phase
  prune = false;
  for (std::size_t i = 0; i < lateUpdating; ++i) {
    Component& c = *lateUpdaters_[i];
    if (c.noLateUpdate_) {
      prune = true;
    } else if (c.live_ && c.started_) {
      c.LateUpdate();
    }
  }
  if (prune) std::erase_if(lateUpdaters_, [](const Component* c) { return c->noLateUpdate_; });
  // 6. cleanup and scene load
  DropDestroyed();
  scenes_->ApplyPendingLoad();
  DropDestroyed();
}

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  // Components that are not active and enabled yet stay pending; Start may add components,
  // which wait for the next frame.
  std::vector<std::shared_ptr<Component>> pending;
  pending.swap(pendingStart_);
  for (auto& c : pending) {
    if (c->destroyed()) continue;
    if (c->live_) {
      c->started_ = true;
      c->Start();
    } else {
      pendingStart_.push_back(std::move(c));
    }
  }
}

void Engine::DeliverPause(bool paused) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components_[i];
    if (!c.destroyed() && c.isActiveAndEnabled()) c.OnApplicationPause(paused);
  }
}

void Engine::DropDestroyed() {
  if (destroyedSinceDrop_ == 0) return;
  destroyedSinceDrop_ = 0;
  const auto destroyed = [](const Component* c) { return c->destroyed(); };
  std::erase_if(updaters_, destroyed);
  std::erase_if(lateUpdaters_, destroyed);
  std::erase_if(components_, [](const std::shared_ptr<Component>& c) { return c->destroyed(); });
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *components_[i];
    if (!c.destroyed() && c.isActiveAndEnabled()) c.OnApplicationQuit();
  }
  scenes_->DestroyAll();
  tasks_.CancelAll();
  tasks_.ResumeAll(tasks_.now());
  pendingStart_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  components_.clear();
  web_.reset();
}

}  // namespace engine

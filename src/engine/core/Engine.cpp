#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineComponents.h"
#include "engine/input/HeadlessInput.h"
#include "engine/io/FileWriteWorker.h"
#include "engine/log/Log.h"
#include "engine/physics/BruteForcePhysics.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/SystemClock.h"
#include "engine/trace/TraceScope.h"
#include "engine/web/WebRequests.h"

namespace engine {

Engine::Engine() : Engine(std::make_unique<SystemClock>(), std::make_unique<HeadlessInput>()) {}

Engine::Engine(std::unique_ptr<Clock> clock, std::unique_ptr<InputBackend> input)
    : physics_(std::make_unique<BruteForcePhysics>()),
      audio_(std::make_unique<AudioMixer>()),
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
  // The sources as the last frame left them play the game time that has passed since.
  {
    const TraceScope trace("audio mix");
    audio_->RunTo(time_.time());
  }
  // 2. input
  {
    const TraceScope trace("input");
    inputBackend_->Fill(input_, time_.frameCount());
    if (const auto pause = input_.pauseChange()) DeliverPause(*pause);
    if (web_) web_->Deliver();
  }

  // 3. Start, then Update. Components added during this step wait for the next frame.
  {
    const TraceScope trace("update");
    RunStarts();
    Run<&Component::Update>(updaters_);
  }
  // 4. background writes, tasks
  {
    const TraceScope trace("tasks");
    if (fileWriter_) fileWriter_->DeliverCompleted();
    tasks_.ResumeAll(tasks_.now());
  }
  // 5. late phase
  {
    const TraceScope trace("late update");
    Run<&Component::LateUpdate>(lateUpdaters_);
  }
  // 6. cleanup and scene load
  const TraceScope trace("scene");
  DropDestroyed();
  scenes_->ApplyPendingLoad();
  DropDestroyed();
}

void Engine::Track(std::shared_ptr<Component> component) {
  component->order_ = ++tracked_;
  pendingStart_.push_back(component);
  components_.push_back(std::move(component));
}

template <void (Component::*Call)()>
void Engine::Run(Phase& phase) {
  if (phase.holes != 0) {
    std::erase(phase.list, nullptr);
    phase.orders.clear();
    for (const Component* c : phase.list) phase.orders.push_back(c->order_);
    phase.holes = 0;
  }
  for (std::size_t i = 0; i < phase.list.size(); ++i) {
    Component* c = phase.list[i];
    if (c == nullptr) continue;
    phase.current = c;
    (c->*Call)();
    if (phase.shift != 0) {
      i = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + phase.shift);
      phase.shift = 0;
    }
  }
  phase.current = nullptr;
}

void Engine::Relist(Component& c) {
  if (c.order_ == 0 || shutDown_) return;  // not in the frame (the transform), or past its end
  const bool running = c.live_ && c.started_ && !c.destroyed();
  Place(updaters_, c, c.inUpdaters_, c.updaterSlot_, running && !c.noUpdate_);
  Place(lateUpdaters_, c, c.inLateUpdaters_, c.lateUpdaterSlot_, running && !c.noLateUpdate_);
}

void Engine::Place(Phase& phase, Component& c, bool& inPhase, std::uint32_t& slot, bool listed) {
  if (inPhase == listed) return;
  inPhase = listed;
  // A component going and coming back (a layout asked to arrange again) finds its slot where it
  // left it, unless the list has been closed up or grown in front of it since.
  std::size_t index = slot;
  bool found = index < phase.orders.size() && phase.orders[index] == c.order_;
  if (!found) {
    const auto at = std::lower_bound(phase.orders.begin(), phase.orders.end(), c.order_);
    index = static_cast<std::size_t>(at - phase.orders.begin());
    found = at != phase.orders.end() && *at == c.order_;
    slot = static_cast<std::uint32_t>(index);
  }
  if (found) {
    // A hole left by this component (a filled slot would have been noted in `inPhase`).
    phase.list[index] = listed ? &c : nullptr;
    if (listed)
      --phase.holes;
    else
      ++phase.holes;
    return;
  }
  if (!listed) return;
  const auto at = phase.orders.begin() + static_cast<std::ptrdiff_t>(index);
  phase.orders.insert(at, c.order_);
  phase.list.insert(phase.list.begin() + static_cast<std::ptrdiff_t>(index), &c);
  // Components are alive until the end of the frame, so `current` can be read even when it has
  // left the list. One joining behind it was passed this frame.
  if (phase.current != nullptr && c.order_ <= phase.current->order_) ++phase.shift;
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
      Relist(*c);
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
  updaters_ = {};
  lateUpdaters_ = {};
  components_.clear();
  web_.reset();
}

}  // namespace engine

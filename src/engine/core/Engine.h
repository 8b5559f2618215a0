#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/core/BuiltinResources.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

class AudioMixer;
class Component;
class FileWriteWorker;
class Preferences;
class WebRequests;

// Owns the frame. One Step():
//   1. clock -> real time and game time, the audio mixer mixes the game time just passed;  2. input backend fills this frame's input, web
//      request results are delivered;
//   3. Start for components added since, then Update for every active component, in creation
//      order;  4. finished background file writes report back, then tasks resume in start
//      order;  5. LateUpdate;  6. destroyed objects are dropped, a requested scene load
//   happens;  7. (render backend, when there is one).
class Engine {
 public:
  Engine();  // system clock, headless input
  Engine(std::unique_ptr<Clock> clock, std::unique_ptr<InputBackend> input);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void Step();
  // Quit entries: OnApplicationQuit for every active component, then everything is destroyed.
  void Shutdown();

  Clock& clock() { return *clock_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  InputBackend& inputBackend() { return *inputBackend_; }
  Application& application() { return application_; }
  Screen& screen() { return screen_; }
  SceneManager& scenes() { return *scenes_; }
  ComponentRegistry& registry() { return registry_; }
  TaskScheduler& tasks() { return tasks_; }
  BuiltinResources& builtin() { return builtin_; }
  // Opened on first use at "<persistent data folder>/prefs.sqlite".
  Preferences& preferences();
  // Started on first use; its results are delivered at the start of every frame.
  WebRequests& web();
  // The background file writer; its thread starts with the first write.
  FileWriteWorker& fileWriter();
  // Mixes the audio sources for the audio output (none unless one is set).
  AudioMixer& audio() { return *audio_; }
  // Ray and point queries over the enabled colliders of the loaded scenes.
  Physics& physics() { return *physics_; }

  // Per-engine state of a subsystem (registries of cameras, raycasters, toggle groups): one T
  // per engine, default-constructed on first use, destroyed after every component.
  template <class T>
  T& Service() {
    static const char key = 0;
    for (const auto& [k, p] : services_)
      if (k == &key) return *static_cast<T*>(p.get());
    auto p = std::make_shared<T>();
    T& ref = *p;
    services_.emplace_back(&key, std::move(p));
    return ref;
  }

  std::size_t componentCount() const { return components_.size(); }

  // Changes whenever a component is added or destroyed or an object is destroyed or moves to
  // another parent, so that lookups through the hierarchy can be kept alongside the number.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void NoteHierarchyChange() { ++hierarchyVersion_; }

 private:
  friend class GameObject;
  friend class Component;

  // A per-frame phase: the started, live components that override its call, creation order.
  // A component leaving the phase leaves a hole (its pointer cleared, its number kept, so the
  // list stays sorted and a return fills the hole again); holes still open are closed before
  // the next run, so a component that leaves and comes back between two runs (a layout
  // enabled on request and disabled after its work) costs no compaction.
  // While it runs, `current` is the one called last; a component joining at or before it moves
  // the loop's index by `shift`, so that nobody is skipped or called twice.
  struct Phase {
    std::vector<Component*> list;
    std::vector<std::uint64_t> orders;  // the creation numbers of `list`, holes included
    const Component* current = nullptr;
    std::ptrdiff_t shift = 0;
    std::size_t holes = 0;  // cleared slots not filled again
  };

  void Track(std::shared_ptr<Component> component);
  void NoteDestroyed() { ++destroyedSinceDrop_; }
  // Brings the component's place in the phase lists in line with its state.
  void Relist(Component& component);
  // `inPhase` is the component's own note of whether it has a filled slot in `phase`, `slot`
  // where it was last found there.
  static void Place(Phase& phase, Component& component, bool& inPhase, std::uint32_t& slot,
                    bool listed);
  template <void (Component::*Call)()>
  static void Run(Phase& phase);
  void RunStarts();
  void DeliverPause(bool paused);
  void DropDestroyed();

  // Declared first so that they outlive everything components may touch while being destroyed.
  std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<AudioMixer> audio_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<InputBackend> inputBackend_;
  double clockStart_ = 0;
  Time time_;
  Input input_;
  Application application_;
  Screen screen_;
  ComponentRegistry registry_;
  TaskScheduler tasks_;
  BuiltinResources builtin_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<WebRequests> web_;
  std::unique_ptr<FileWriteWorker> fileWriter_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::shared_ptr<Component>> components_;    // creation order
  std::vector<std::shared_ptr<Component>> pendingStart_;  // not started yet, creation order
  // Held by components_; a component leaves them before it is destroyed.
  Phase updaters_;
  Phase lateUpdaters_;
  std::uint64_t tracked_ = 0;  // creation numbers given so far
  std::uint64_t hierarchyVersion_ = 1;
  std::size_t destroyedSinceDrop_ = 0;
  bool shutDown_ = false;
};

}  // namespace engine

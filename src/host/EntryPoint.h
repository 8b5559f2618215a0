#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"

struct lua_State;

namespace luabind {
class LuaState;
class ScriptSource;
}  // namespace luabind

namespace host {

// Owns the script state's lifecycle and the per-frame script entry points. One instance, on a
// scene object that survives scene loads.
class EntryPoint : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "EntryPoint";

  EntryPoint();
  ~EntryPoint() override;

  static EntryPoint& Instance(engine::Engine& engine);

  // Script surfaces registered after start-up's first yield (the `GameUtil` table, then the
  // class bindings), in the order added. Each runs once per new state. A registrar added under
  // the name of one already there replaces it in its place.
  using Registrar = std::function<void(lua_State*)>;
  static void AddRegistrar(Registrar registrar, std::string_view name = {});
  static void ClearRegistrarsForTesting();

  // Where each new state's scripts come from; the development folder (`LocalScriptSource`)
  // unless set. An empty factory restores that.
  using ScriptSourceFactory = std::function<std::unique_ptr<luabind::ScriptSource>()>;
  static void SetScriptSourceFactory(ScriptSourceFactory factory);

  // The start-up task: new state, native library, preload chunk, bindings, `preload` polled once
  // per frame, then `StartGame`. Ends at once if already initialised.
  engine::Task Initialize();
  // Calls `ReleaseGame` in the scripts and closes the state. Called from inside a script call,
  // the state is closed once that call has returned to the host.
  void ReleaseGame();
  void ExitGame();

  bool inited() const { return m_bInited; }
  float deltaTime() const { return DeltaTime; }

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void FrameEntries();
  void CloseOrphanedState();
  void Unsubscribe();

  bool m_bInited = false;
  float DeltaTime = 0;
  float lastRealTime = 0;
  bool multiTouch = false;
  int sceneHandler_ = 0;
  int logHandler_ = 0;
  // A state released while one of its calls was still running; closed once none runs.
  std::unique_ptr<luabind::LuaState> orphan_;
};

}  // namespace host

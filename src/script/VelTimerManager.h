#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "script/StateToken.h"

struct lua_State;

namespace luabind {
class LuaState;
}

namespace engine {
class Engine;
}

namespace script {

// The scripts' global timers: one list, checked once per frame against real time; due timers
// call their script value through the protected call. Removal is deferred to the start of the
// next check, so callbacks may add and remove timers freely. Timers whose state closes are
// dropped then, unreleased and never called against another state. Main thread only.
class VelTimerManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "VelTimerManager";

  struct Timer {
    int id = 0;
    double ttl = 0;       // interval in seconds
    double end_time = 0;  // real time at which it is next due
    int callback = 0;     // registry reference in the state of `state`
    StateToken::Token state = nullptr;
    bool bOnce = false;
    bool bRemove = false;
  };

  VelTimerManager();
  ~VelTimerManager() override;

  static VelTimerManager& Instance(engine::Engine& engine);

  // Adds a timer that calls the value of registry reference `callback` of the state `L` belongs
  // to, first at real time now + `ttl`; returns its id. Ids count up from 100 for the whole run.
  int AddTimer(lua_State* L, double ttl, bool bOnce, int callback);
  // Marks the first timer with that id for removal; an unknown id changes nothing.
  void RemoveTimer(int id);
  // With a state open, marks every timer for removal (released by the next check); otherwise
  // empties the list at once.
  void Clear();
  // The per-frame check (also run by Update).
  void Check();

  const std::vector<Timer>& timers() const { return m_List; }
  static void ResetIdsForTesting() { _uniqueid = 99; }

 protected:
  void Update() override { Check(); }
  void OnApplicationQuit() override { Clear(); }
  void OnDestroy() override;

 private:
  // The open state as last seen by a check, with its token.
  struct Open {
    luabind::LuaState* state;
    StateToken::Token token;
  };
  void Fire(std::size_t index, double now, Open& open);
  // The open state if `token` is its token, else null; `open` follows a change of state.
  static luabind::LuaState* OpenState(Open& open, StateToken::Token token);
  void DropState(StateToken::Token token);

  static inline int _uniqueid = 99;
  std::vector<Timer> m_List;
  int closeHandler_ = 0;
  bool marked_ = false;    // some timer may be marked for removal
  bool checking_ = false;  // inside the firing pass: the list may grow but not shrink
};

}  // namespace script

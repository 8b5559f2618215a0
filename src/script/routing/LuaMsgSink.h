#pragma once

#include <span>
#include <string_view>

#include "luabind/LuaState.h"
#include "script/routing/UIMsgSink.h"

namespace script {

// A script handler table bound to a GUIMsgHandler: registry references of the table and of the
// script instance passed first to every handler call. The references belong to the state that made
// them; once it has closed, calls do nothing and nothing is released.
class LuaMsgSink : public UIMsgSink {
 public:
  // Takes over two references made in the state of `L`.
  LuaMsgSink(lua_State* L, int tableRef, int instanceRef, bool onUpdate);
  ~LuaMsgSink() override;
  LuaMsgSink(const LuaMsgSink&) = delete;
  LuaMsgSink& operator=(const LuaMsgSink&) = delete;

  bool wantsUpdate() const override { return onUpdate_; }
  // table["<key>Obj"](instance, sender, extras...) when that is not nil, else
  // table["<key>"](instance, sender.name, extras...) when that is not nil; both through the
  // protected call.
  void Call(std::string_view key, engine::GameObject& sender,
            std::span<const UIMsgArg> extras) override;

 private:
  luabind::LuaState* state() const;

  luabind::LuaState::Handle state_;
  int tableRef_;
  int instanceRef_;
  bool onUpdate_;
};

}  // namespace script

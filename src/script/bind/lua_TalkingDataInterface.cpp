/*
 * Exposes the analytics interface to Lua as a set of static functions plus the read-only
 * Initialized flag. Most entries bind the C++ function directly; OnEvent is a raw Lua function
 * because its second argument is a table that must be unpacked into a vector first.
 */
#include <string>
#include <vector>

#include "luabind/Class.h"
#include "luabind/Guarded.h"
#include "platform/TalkingDataInterface.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using platform::TalkingDataInterface;

bool AnalyticsInitialized() { return TalkingDataInterface::Initialized; }

// OnEvent(actionId, list): the list is an array of strings (numbers count as strings); any other
// value, or a missing list, reports an empty one.
int AnalyticsOnEvent(lua_State* L) {
  const std::string actionId = luabind::Arg<std::string>::Read(L, 1);
  std::vector<std::string> list;
  if (lua_istable(L, 2)) {
    // lua_objlen and lua_rawgeti bypass metamethods, so only the elements stored in the table
    // itself are seen.
    const int n = static_cast<int>(lua_objlen(L, 2));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, 2, i);
      // Elements that are neither strings nor numbers are skipped and leave no gap: {"a", true, 5}
      // is reported as "a", "5".
      if (lua_isstring(L, -1)) list.push_back(luabind::Arg<std::string>::Read(L, -1));
      // Runs for skipped elements too, otherwise the stack would grow by one slot for each of
      // them.
      lua_pop(L, 1);
    }
  }
  TalkingDataInterface::OnEvent(actionId, list);
  // The count of Lua results: the script gets nothing back.
  return 0;
}

}  // namespace

void BindTalkingDataInterface(lua_State* L, ScriptContext& context) {
  using T = TalkingDataInterface;
  luabind::Class<T>(L, "TalkingDataInterface", {}, context.upvalue())
      .StaticProperty("Initialized", luabind::Fn<&AnalyticsInitialized>)
      .Static("OnStart", luabind::Fn<&T::OnStart>)
      .Static("OnEnd", luabind::Fn<&T::OnEnd>)
      .Static("OnEvent", &luabind::Guarded<&AnalyticsOnEvent>)
      .Static("SetAccount", luabind::Fn<&T::SetAccount>)
      .Static("SetAccountName", luabind::Fn<&T::SetAccountName>)
      .Static("SetAccountType", luabind::Fn<&T::SetAccountType>)
      .Static("SetLevel", luabind::Fn<&T::SetLevel>)
      .Static("SetGameServer", luabind::Fn<&T::SetGameServer>)
      .Static("OnChargeRequest", luabind::Fn<&T::OnChargeRequest>)
      .Static("OnChargeSuccess", luabind::Fn<&T::OnChargeSuccess>)
      .Static("OnReward", luabind::Fn<&T::OnReward>)
      .Static("OnPurchase", luabind::Fn<&T::OnPurchase>)
      .Static("OnUse", luabind::Fn<&T::OnUse>)
      .Static("OnBegin", luabind::Fn<&T::OnBegin>)
      .Static("OnCompleted", luabind::Fn<&T::OnCompleted>)
      .Static("OnFailed", luabind::Fn<&T::OnFailed>);
}

}  // namespace script

/*
 * Gives Lua access to the local notification service. Scripts fetch the one process-wide object
 * with the static GetInstance and call the remaining methods on it. Small free functions sit
 * between the binding and the service and forward their arguments unchanged, returning nothing to
 * the script.
 */
#include <memory>
#include <string>

#include "luabind/Class.h"
#include "platform/LocalPush.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using platform::LocalPush;

// The process-wide instance, pushed without ownership.
std::shared_ptr<LocalPush> PushInstance() {
  // Sharing ownership with an empty pointer yields a non-null pointer without a control block, so
  // dropping the last script handle does not delete the singleton.
  return std::shared_ptr<LocalPush>(std::shared_ptr<void>(), &LocalPush::GetInstance());
}

void PushRegister(LocalPush& push, int id, const std::string& name, const std::string& title,
              const std::string& content, int delay, bool isRepeat) {
  push.RegisterNotification(id, name, title, content, delay, isRepeat);
}
void PushUnregister(LocalPush& push, int id) { push.UnregisterNotification(id); }
void PushClearAll(LocalPush& push) { push.ClearAllNotification(); }
void PushSyncCount(LocalPush& push, int eventCount) { push.SyncNotificationCount(eventCount); }

}  // namespace

void BindLocalPush(lua_State* L, ScriptContext& context) {
  luabind::Class<LocalPush>(L, "LocalPush", {}, context.upvalue())
      .Static("GetInstance", luabind::Fn<&PushInstance>)
      .Method("RegisterNotification", luabind::Fn<&PushRegister>)
      .Method("UnregisterNotification", luabind::Fn<&PushUnregister>)
      .Method("ClearAllNotification", luabind::Fn<&PushClearAll>)
      .Method("SyncNotificationCount", luabind::Fn<&PushSyncCount>);
}

}  // namespace script

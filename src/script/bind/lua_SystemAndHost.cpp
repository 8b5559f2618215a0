/*
 * Bridges Lua and the host system through the SystemAndHost component. A script gets the engine's
 * instance from GetInstance, registers a function for replies with RegCallBackFunc, and sends
 * messages with HostCallSystem or HandleCmdProcess.
 */
#include <memory>
#include <string>

#include "luabind/Class.h"
#include "luabind/ScriptCallbackRef.h"
#include "platform/SystemAndHost.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using platform::SystemAndHost;

// The instance belongs to the engine, so scripts get a plain pointer that carries no ownership.
SystemAndHost* HostInstance(ScriptContext& c) { return &SystemAndHost::GetInstance(c.engine()); }

// Replies reach the script function while its state is open; a value that is not a function
// registers none.
void HostRegCallBack(SystemAndHost& host, std::shared_ptr<luabind::ScriptCallbackRef> callback) {
  SystemAndHost::Receiver receiver;
  if (callback) {
    // Capturing the shared pointer by value keeps the Lua function referenced for as long as the
    // host holds the receiver.
    receiver = [callback](const std::string& message) {
      callback->Call(std::string_view(message));
    };
  }
  // Runs in both cases: without a function the host is handed an empty receiver.
  host.RegCallBackFunc(std::move(receiver));
}

void HostCall(SystemAndHost& host, const std::string& message) {
  host.HostCallSystem(message);
}
void HostHandleCmd(SystemAndHost& host, const std::string& message) {
  host.HandleCmdProcess(message);
}
std::string HostRequestUUID(SystemAndHost& host) { return host.RequestUUID(); }

}  // namespace

void BindSystemAndHost(lua_State* L, ScriptContext& context) {
  luabind::Class<SystemAndHost>(L, "SystemAndHost", "Component", context.upvalue())
      .Static("GetInstance", luabind::Fn<&HostInstance>)
      .Method("RegCallBackFunc", luabind::Fn<&HostRegCallBack>)
      .Method("HostCallSystem", luabind::Fn<&HostCall>)
      .Method("HandleCmdProcess", luabind::Fn<&HostHandleCmd>)
      .Method("RequestUUID", luabind::Fn<&HostRequestUUID>);
}

}  // namespace script

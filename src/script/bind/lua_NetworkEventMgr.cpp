#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "luabind/Class.h"
#include "luabind/wLua.h"
#include "net/ByteArray.h"
#include "net/NetworkEventMgr.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using net::NetworkEventMgr;

// The process-wide instance, pushed without ownership.
std::shared_ptr<NetworkEventMgr> Instance() {
  // A non-null pointer with no control block: releasing the script's handle leaves the singleton
  // alone.
  return std::shared_ptr<NetworkEventMgr>(std::shared_ptr<void>(), &NetworkEventMgr::Instance());
}
double ConnectTimeOut(const NetworkEventMgr& mgr) {
  return static_cast<double>(mgr.ConnectTimeOut());
}
void SetConnectTimeOut(NetworkEventMgr& mgr, std::int64_t ms) {
  mgr.SetConnectTimeOut(ms);
}

// callback(type, id, protoId, body): body is a string for ReceivedMessage (empty for an empty
// message), nil otherwise. Nothing happens once the script state is gone.
net::NetworkCallback ScriptCallback(std::shared_ptr<luabind::ScriptCallbackRef> ref) {
  // Without a script function the manager receives an empty callback.
  if (!ref) return {};
  // The closure takes over the reference, which keeps the Lua function alive for as long as the
  // manager holds the callback.
  return [ref = std::move(ref)](int type, std::int64_t id, int protoId,
                                std::optional<std::span<const std::uint8_t>> body) {
    if (!luabind::wLua::L) return;
    ref->Call(type, static_cast<double>(id), protoId, [&body](lua_State* L) {
      if (body) {
        // Lua copies the bytes here, so the string outlives the span. Passing the length keeps
        // zero bytes inside the message.
        lua_pushlstring(L, reinterpret_cast<const char*>(body->data()), body->size());
      } else {
        lua_pushnil(L);
      }
    });
  };
}

double StartConnect(std::string host, int port,
                    std::shared_ptr<luabind::ScriptCallbackRef> callback) {
  return static_cast<double>(NetworkEventMgr::Instance().StartConnect(
      std::move(host), port, ScriptCallback(std::move(callback))));
}
void Disconnect(std::int64_t id) {
  NetworkEventMgr::Instance().Disconnect(id);
}
bool IsConnected(std::int64_t id) {
  return NetworkEventMgr::Instance().IsConnected(id);
}

// The body (argument 3) is text, as wherever text is wanted (a string, binary-safe, or a number,
// its text), or a ByteArray; any other value sends an empty body. The bytes are viewed where they
// are, valid while the argument is on the stack (a number is turned into its text there).
std::span<const std::uint8_t> ReadBody(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) {
    std::size_t length = 0;
    const auto* text = reinterpret_cast<const std::uint8_t*>(lua_tolstring(L, index, &length));
    return {text, length};
  }
  if (const auto* entry = luabind::FindObject(L, index)) {
    if (const auto* array = luabind::detail::Cast<net::ByteArray>(*entry)) return array->bytes;
  }
  return {};
}
void SendMessage(lua_State* L, std::int64_t id, int protoId) {
  NetworkEventMgr::Instance().SendMessage(id, protoId, ReadBody(L, 3));
}

}  // namespace

void BindNetworkEventMgr(lua_State* L, ScriptContext& context) {
  luabind::Class<NetworkEventMgr>(L, "NetworkEventMgr", {}, context.upvalue())
      .StaticProperty("Instance", luabind::Fn<&Instance>)
      .Property("ConnectTimeOut", luabind::Fn<&ConnectTimeOut>, luabind::Fn<&SetConnectTimeOut>)
      .Static("StartConnect", luabind::Fn<&StartConnect>)
      .Static("Disconnect", luabind::Fn<&Disconnect>)
      .Static("SendMessage", luabind::Fn<&SendMessage>)
      .Static("IsConnected", luabind::Fn<&IsConnected>);
}

}  // namespace script

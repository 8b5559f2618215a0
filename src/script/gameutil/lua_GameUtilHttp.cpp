/*
 * Lets Lua scripts start HTTP requests and receive the answers through a callback. Each entry
 * point turns its callback argument into a ScriptCallbackRef, builds a request from the stack and
 * hands it to StartTask, then returns nothing to the script. The lambdas capture the reference by
 * value, so it stays alive as long as the request keeps the lambda.
 */
#include "script/gameutil/lua_GameUtilHttp.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "luabind/Args.h"
#include "luabind/Guarded.h"
#include "luabind/ScriptCallbackRef.h"
#include "script/BrotliCodec.h"
#include "script/ScriptContext.h"
#include "services/OrnHttpRequest.h"

namespace script::gameutil {
namespace {

using services::OrnHttpRequest;
using HttpBytes = OrnHttpRequest::Bytes;

// A null from ReadString becomes an empty string. The length comes from Lua instead of a
// terminator, so a three-byte string with a zero in the middle keeps all three bytes.
std::string ArgText(lua_State* L, int index) {
  const char* text = luabind::ReadString(L, index);
  return text != nullptr ? std::string(text, lua_strlen(L, index)) : std::string();
}

OrnHttpRequest& HttpService(lua_State* L) {
  return OrnHttpRequest::Instance(ScriptContext::From(L).engine());
}

// Bytes reach scripts as one binary-safe string.
auto BytesAsString(const HttpBytes& bytes) {
  // The view borrows the vector's storage and must not be kept after `bytes` changes or goes away.
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int RequestHttpTxtImpl(lua_State* L) {
  // The stack slot is gone once this function returns, so a later answer can reach the script
  // function only through this reference.
  const auto callback = luabind::ScriptCallbackRef::FromValue(L, 2);
  OrnHttpRequest& service = HttpService(L);
  service.StartTask(service.RequestHttpTxt(ArgText(L, 1), [callback](const std::string& text) {
    callback->Call(std::string_view(text));
  }));
  return 0;
}

// The script receives the raw bytes, not a texture object.
int RequestHttpTextureImpl(lua_State* L) {
  const auto callback = luabind::ScriptCallbackRef::FromValue(L, 3);
  OrnHttpRequest& service = HttpService(L);
  service.StartTask(service.RequestHttpTexture(
      ArgText(L, 1), ArgText(L, 2),
      [callback](const HttpBytes& bytes) { callback->Call(BytesAsString(bytes)); }));
  return 0;
}

int HttpPostUploadImpl(lua_State* L) {
  const auto callback = luabind::ScriptCallbackRef::FromValue(L, 4);
  OrnHttpRequest& service = HttpService(L);
  service.StartTask(service.HttpPostUpload(ArgText(L, 1), luabind::ReadStringTable(L, 2),
                                           luabind::ReadStringTable(L, 3),
                                           [callback](bool ok, const std::string& text) {
                                             // The success flag comes first, so scripts can test
                                             // it before they use the text.
                                             callback->Call(ok, std::string_view(text));
                                           }));
  return 0;
}

int HttpPostDownloadImpl(lua_State* L) {
  const auto callback = luabind::ScriptCallbackRef::FromValue(L, 4);
  OrnHttpRequest& service = HttpService(L);
  service.StartTask(service.HttpPostDownload(
      ArgText(L, 1), luabind::ReadStringTable(L, 2), ArgText(L, 3),
      [callback](bool ok, const std::string& text, const HttpBytes& bytes) {
        // This callback takes three arguments, flag, text and bytes, where the other POST calls
        // give two.
        callback->Call(ok, std::string_view(text), BytesAsString(bytes));
      }));
  return 0;
}

int HttpGetImpl(lua_State* L) {
  const auto callback = luabind::ScriptCallbackRef::FromValue(L, 2);
  OrnHttpRequest& service = HttpService(L);
  service.StartTask(service.HttpGet(ArgText(L, 1), [callback](bool ok, const std::string& text) {
    callback->Call(ok, std::string_view(text));
  }));
  return 0;
}

// With a true fifth argument the body goes Brotli-compressed behind the prefix "zip:" (sent as
// it is when the encoder fails).
int HttpPostImpl(lua_State* L) {
  const std::string text = ArgText(L, 2);
  HttpBytes body(text.begin(), text.end());
  if (luabind::ReadBoolean(L, 5)) {
    if (auto compressed = BrotliCodec::Compress(body)) {
      // Overwrites the plain body, which is why compression has to come first. Ten compressed
      // bytes make a body of 14 with the prefix.
      body = {'z', 'i', 'p', ':'};
      body.insert(body.end(), compressed->begin(), compressed->end());
    }
  }
  const auto callback = luabind::ScriptCallbackRef::FromValue(L, 4);
  OrnHttpRequest& service = HttpService(L);
  // The body is moved into the request, so it must not be read after this point.
  service.StartTask(service.HttpPost(ArgText(L, 1), std::move(body), luabind::ReadStringTable(L, 3),
                                     [callback](bool ok, const std::string& reply) {
                                       callback->Call(ok, std::string_view(reply));
                                     }));
  return 0;
}

}  // namespace

const lua_CFunction RequestHttpTxt = &luabind::Guarded<&RequestHttpTxtImpl>;
const lua_CFunction RequestHttpTexture = &luabind::Guarded<&RequestHttpTextureImpl>;
const lua_CFunction HttpPostUpload = &luabind::Guarded<&HttpPostUploadImpl>;
const lua_CFunction HttpPostDownload = &luabind::Guarded<&HttpPostDownloadImpl>;
const lua_CFunction HttpGet = &luabind::Guarded<&HttpGetImpl>;
const lua_CFunction HttpPost = &luabind::Guarded<&HttpPostImpl>;

}  // namespace script::gameutil

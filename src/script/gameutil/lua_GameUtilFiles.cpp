/*
 * Gives scripts access to files and directories through FileAccess, with optional Brotli
 * compression for text. Functions with typed parameters are wrapped by luabind::Fn; those that
 * read the Lua stack themselves, to check arguments or to return either one value or none, go
 * through luabind::Guarded. Where exceptions are caught here, they are thrown again as ScriptError
 * with the Lua function's name in front, so a script author can see which call failed.
 */
#include "script/gameutil/lua_GameUtilFiles.h"

#include <string>
#include <vector>

#include "host/VelGlobal.h"
#include "luabind/Bind.h"
#include "script/BrotliCodec.h"
#include "script/FileAccess.h"

namespace script::gameutil {
namespace {

using luabind::ScriptError;

// A path argument: the text of a string or number, empty for anything else.
std::string Path(lua_State* L, int index) {
  // Converts a number in place on the stack. The length is not taken, so the path ends at its
  // first zero byte.
  const char* path = lua_tostring(L, index);
  return path != nullptr ? path : "";
}

// Only a view: the text must stay alive while the span is used.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void PushBytes(lua_State* L, const std::vector<std::uint8_t>& bytes) {
  // Passing the length keeps zero bytes in the data, and Lua makes its own copy.
  lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string UserFilesDirectory() { return host::VelGlobal::UserFilesDownloadPath(); }
bool MakeDirectory(std::string path) { return FileAccess::CreateDirectory(path); }
// An empty path is answered with false here, without asking FileAccess.
bool IsFile(std::string path) { return !path.empty() && FileAccess::IsFile(path); }
bool IsDirectory(std::string path) { return !path.empty() && FileAccess::IsDirectory(path); }
std::vector<std::string> List(std::string path) {
  try {
    return FileAccess::List(path);
  } catch (const std::exception& e) {
    throw ScriptError(std::string("GetAllFileAndDirectory: ") + e.what());
  }
}

int Delete(lua_State* L) {
  const std::string path = Path(L, 1);
  try {
    lua_pushboolean(L, FileAccess::Delete(path));
  } catch (const std::exception& e) {
    throw ScriptError(std::string("DeleteDirectoryOrFile: ") + e.what());
  }
  return 1;
}

int FileBytes(lua_State* L) {
  const std::string path = Path(L, 1);
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = FileAccess::ReadBytes(path);
  } catch (const std::exception& e) {
    throw ScriptError(std::string("GetFileBytes: ") + e.what());
  }
  // Returning no values reads as nil in the script, which can thus tell a missing result from
  // empty contents, which arrive as an empty string.
  if (!bytes) return 0;
  PushBytes(L, *bytes);
  return 1;
}

int FileText(lua_State* L) {
  const std::string path = Path(L, 1);
  // Follows Lua's truth rules: a missing argument, nil or false means plain text, but the number 0
  // counts as true.
  const bool compressed = lua_toboolean(L, 2) != 0;
  try {
    if (!compressed) {
      const auto text = FileAccess::ReadText(path);
      if (!text) return 0;
      lua_pushlstring(L, text->data(), text->size());
      return 1;
    }
    const auto bytes = FileAccess::ReadBytes(path);
    if (!bytes) return 0;
    const auto text = BrotliCodec::Decompress(*bytes);
    // Thrown inside the try block on purpose, so that the handler below adds the function name to
    // the message.
    if (!text) throw std::runtime_error(path + " is not a Brotli stream (or too large)");
    PushBytes(L, *text);
    return 1;
  } catch (const std::exception& e) {
    throw ScriptError(std::string("GetFileTxt: ") + e.what());
  }
}

int WriteText(lua_State* L) {
  // Numbers pass this test too, since Lua converts them: a second argument of 12 writes the text
  // 12.
  if (!lua_isstring(L, 1) || !lua_isstring(L, 2)) {
    throw ScriptError("WriteStringToFile: param 1 or 2 must be string");
  }
  const std::string path = Path(L, 1);
  std::size_t length = 0;
  // The length is read along with the pointer, so text with zero bytes in it is written whole.
  const char* text = lua_tolstring(L, 2, &length);
  const std::string_view view(text, length);
  const bool compressed = lua_toboolean(L, 3) != 0;
  try {
    // Compression that fails leaves the text as it is.
    const auto packed = compressed ? BrotliCodec::Compress(Bytes(view)) : std::nullopt;
    if (packed) {
      FileAccess::Write(path, *packed);
    } else {
      FileAccess::Write(path, Bytes(view));
    }
  } catch (const std::exception& e) {
    throw ScriptError(std::string("WriteStringToFile: ") + e.what());
  }
  return 0;
}

}  // namespace

const lua_CFunction GetUserFilesDirectory = luabind::Fn<&UserFilesDirectory>;
const lua_CFunction CreateDirectory = luabind::Fn<&MakeDirectory>;
const lua_CFunction DeleteDirectoryOrFile = &luabind::Guarded<&Delete>;
const lua_CFunction IsExistFile = luabind::Fn<&IsFile>;
const lua_CFunction GetFileBytes = &luabind::Guarded<&FileBytes>;
const lua_CFunction GetFileTxt = &luabind::Guarded<&FileText>;
const lua_CFunction IsExistDirectory = luabind::Fn<&IsDirectory>;
const lua_CFunction GetAllFileAndDirectory = luabind::Fn<&List>;
const lua_CFunction WriteStringToFile = &luabind::Guarded<&WriteText>;

}  // namespace script::gameutil

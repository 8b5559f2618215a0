/*
 * Reads a module's file whole, as raw bytes, from the local scripts folder. A result without bytes
 * means the read failed; path and chunk name are filled in regardless.
 */
#include "host/LocalScriptSource.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/VelGlobal.h"

namespace host {

luabind::ScriptSource::Script LocalScriptSource::Load(std::string_view moduleName) {
  const std::string file = std::string(moduleName) + ".lua";
  Script script{VelGlobal::LuaPath(ResourceMode::Local) + file, "@" + file, std::nullopt};
  std::error_code error;
  if (!std::filesystem::is_regular_file(script.path, error)) return script;
  const auto size = std::filesystem::file_size(script.path, error);
  if (error) return script;
  std::ifstream in(script.path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read counts as a failure, so a truncated script is not returned.
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size())) return script;
  script.bytes = std::move(bytes);
  return script;
}

}  // namespace host

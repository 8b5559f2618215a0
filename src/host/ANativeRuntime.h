#pragma once

#include <cstdint>
#include <string>

struct lua_State;

namespace host {

// The exports of the native runtime library, loaded by the name `VelGlobal::IMPORT_NAME`. The
// library is looked for beside the executable, in its ../lib folder, then by the system loader
// (LD_LIBRARY_PATH, run paths, system folders). Each export is resolved on its first call; a
// library that cannot be loaded, or lacks the export, makes that call throw
// `NativeLibraryError` with the loader's text, and the next call tries again.
class ANativeRuntime {
 public:
  using LogCallback = void (*)(int logType, const char* text);
  using ExceptionCallback = void (*)(const char* text);

  ANativeRuntime() = delete;

  // Registers `EngineLog` and `EngineException` with the library.
  static void Init();

  static void exp_init_EngineLog(LogCallback callback);
  static void exp_init_EngineException(ExceptionCallback callback);
  static void exp_clear_luastate();
  static void exp_setup_luastate(lua_State* L);
  static std::int32_t exp_assetbundle_secret1();
  static std::int32_t exp_assetbundle_secret2();
  static std::int32_t exp_assetbundle_secret3();
  static std::int32_t exp_assetbundle_secret4();

  // The library's log lines: 2 warning, 3 information, 0, 1 and 4 error; other types ignored.
  static void EngineLog(int logType, const char* text) noexcept;
  // The library's errors, logged as errors.
  static void EngineException(const char* text) noexcept;

  // Test seam: load the library of this name from now on (exports are resolved again).
  static void SetLibraryNameForTesting(std::string name);
};

}  // namespace host

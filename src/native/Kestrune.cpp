// The native runtime library: it reports through the host's log callbacks, keeps the script state
// it is handed, and holds the parts of the resource-pack key. Only the exports below are visible.
#include <cstdint>

struct lua_State;

#define KESTRUNE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using LogCallback = void (*)(int logType, const char* text);
using ExceptionCallback = void (*)(const char* text);

constexpr int kWarning = 2;
constexpr int kInfo = 3;

LogCallback logCallback = nullptr;
ExceptionCallback exceptionCallback = nullptr;
lua_State* state = nullptr;

void Log(int type, const char* text) {
  if (logCallback) logCallback(type, text);
}

void Fail(const char* text) {
  if (exceptionCallback) exceptionCallback(text);
}

}  // namespace

KESTRUNE_EXPORT void exp_init_EngineLog(LogCallback callback) {
  logCallback = callback;
}

KESTRUNE_EXPORT void exp_init_EngineException(ExceptionCallback callback) {
  exceptionCallback = callback;
}

KESTRUNE_EXPORT void exp_clear_luastate() {
  state = nullptr;
}

KESTRUNE_EXPORT void exp_setup_luastate(lua_State* L) {
  if (!L) {
    Fail("Kestrune: exp_setup_luastate was given no script state");
    return;
  }
  if (state && state != L) Log(kWarning, "Kestrune: a script state was replaced without a clear");
  state = L;
  Log(kInfo, "Kestrune: script state attached");
}

KESTRUNE_EXPORT std::int32_t exp_assetbundle_secret1() {
  return static_cast<std::int32_t>(KESTRUNE_SECRET1);
}
KESTRUNE_EXPORT std::int32_t exp_assetbundle_secret2() {
  return static_cast<std::int32_t>(KESTRUNE_SECRET2);
}
KESTRUNE_EXPORT std::int32_t exp_assetbundle_secret3() {
  return static_cast<std::int32_t>(KESTRUNE_SECRET3);
}
KESTRUNE_EXPORT std::int32_t exp_assetbundle_secret4() {
  return static_cast<std::int32_t>(KESTRUNE_SECRET4);
}

/*
 * Loads the native library on demand and forwards each exp_ call to the export of that name.
 * Resolve looks up the address once under a lock and keeps it in the shared Library record,
 * opening the library first if needed. In the other direction, Init hands the library two
 * callbacks that write its messages to the engine log.
 */
#include "host/ANativeRuntime.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <mutex>
#include <vector>

#include "engine/log/Log.h"
#include "host/NativeLibraryError.h"
#include "host/VelGlobal.h"

namespace host {
namespace {

// Indexes both kExportNames and Library::exports, so the names must stay in this order and new
// entries go before kExportCount.
enum Export : std::size_t {
  kInitEngineLog,
  kInitEngineException,
  kClearLuaState,
  kSetupLuaState,
  kSecret1,
  kSecret2,
  kSecret3,
  kSecret4,
  kExportCount
};

constexpr std::array<const char*, kExportCount> kExportNames = {
    "exp_init_EngineLog",      "exp_init_EngineException", "exp_clear_luastate",
    "exp_setup_luastate",      "exp_assetbundle_secret1",  "exp_assetbundle_secret2",
    "exp_assetbundle_secret3", "exp_assetbundle_secret4"};

struct Library {
  std::mutex mutex;
  std::string name{VelGlobal::IMPORT_NAME};
  // Never closed: the library holds our callbacks and may be called until the process ends.
  void* handle = nullptr;
  // A null entry means not resolved yet.
  std::array<void*, kExportCount> exports{};
};

Library& TheLibrary() {
  static Library library;
  return library;
}

std::string ExecutableDir() {
  // readlink adds no terminating zero, so the path is built from the returned length.
  // "/opt/app/bin/host" yields "/opt/app/bin"; a failed read yields an empty string.
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  std::string path(buffer.data(), static_cast<std::size_t>(length));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// dlerror hands out its text once and then clears it, so this has to be called right after the
// failing loader call and only once.
std::string LastLoaderError() {
  const char* error = dlerror();
  return error ? error : "unknown loader error";
}

// Tries the fixed places first, then the bare file name, which leaves the search to the system
// loader. Throws with the collected loader errors if none opens.
void* Open(const std::string& name) {
  const std::string file = "lib" + name + ".so";
  std::vector<std::string> errors;
  std::vector<std::string> candidates;
  if (const std::string dir = ExecutableDir(); !dir.empty()) {
    candidates.push_back(dir + "/" + file);
    candidates.push_back(dir + "/../lib/" + file);
  }
#ifdef VELHOST_NATIVE_LIBRARY_DIR
  // The build tree's library folder: programs built there find it even where the loader ignores
  // their run path (as under AddressSanitizer, whose dlopen is the caller).
  candidates.push_back(std::string(VELHOST_NATIVE_LIBRARY_DIR) + "/" + file);
#endif
  for (const std::string& candidate : candidates) {
    // A file that does not exist is passed over without an error entry, so the final message names
    // only files that were there but failed, plus the system loader's answer.
    if (access(candidate.c_str(), F_OK) != 0) continue;
    // RTLD_NOW binds all functions at once, so an unresolved symbol fails here with a message
    // instead of at some later call. RTLD_LOCAL keeps the library's symbols out of the lookup for
    // libraries loaded afterwards.
    if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    errors.push_back(LastLoaderError());
  }
  if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  errors.push_back(LastLoaderError());
  std::string message = "cannot load the native library '" + name + "': ";
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (i > 0) message += "; ";
    message += errors[i];
  }
  throw NativeLibraryError(message);
}

// Fn is not checked against the export, so the caller must name its real signature. The lock is
// released on return, before the caller runs the export; an export that calls back into this class
// therefore does not meet a held mutex.
template <typename Fn>
Fn Resolve(Export which) {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  void*& slot = library.exports[which];
  if (!slot) {
    // If Open throws, handle and slot both stay null, which is what lets the next call try again.
    if (!library.handle) library.handle = Open(library.name);
    // Drops any older error text, so that the message below can only come from this dlsym.
    dlerror();
    slot = dlsym(library.handle, kExportNames[which]);
    if (!slot) {
      throw NativeLibraryError("the native library '" + library.name + "' has no export '" +
                               kExportNames[which] + "': " + LastLoaderError());
    }
  }
  return reinterpret_cast<Fn>(slot);
}

using SecretFn = std::int32_t (*)();

}  // namespace

// As the first use of the library this may load it, and so may throw NativeLibraryError.
void ANativeRuntime::Init() {
  exp_init_EngineLog(&EngineLog);
  exp_init_EngineException(&EngineException);
}

void ANativeRuntime::exp_init_EngineLog(LogCallback callback) {
  Resolve<void (*)(LogCallback)>(kInitEngineLog)(callback);
}

void ANativeRuntime::exp_init_EngineException(ExceptionCallback callback) {
  Resolve<void (*)(ExceptionCallback)>(kInitEngineException)(callback);
}

void ANativeRuntime::exp_clear_luastate() {
  Resolve<void (*)()>(kClearLuaState)();
}

void ANativeRuntime::exp_setup_luastate(lua_State* L) {
  Resolve<void (*)(lua_State*)>(kSetupLuaState)(L);
}

std::int32_t ANativeRuntime::exp_assetbundle_secret1() {
  return Resolve<SecretFn>(kSecret1)();
}
std::int32_t ANativeRuntime::exp_assetbundle_secret2() {
  return Resolve<SecretFn>(kSecret2)();
}
std::int32_t ANativeRuntime::exp_assetbundle_secret3() {
  return Resolve<SecretFn>(kSecret3)();
}
std::int32_t ANativeRuntime::exp_assetbundle_secret4() {
  return Resolve<SecretFn>(kSecret4)();
}

// Called from inside the library: nothing may be thrown back into it.
void ANativeRuntime::EngineLog(int logType, const char* text) noexcept {
  // Null text is logged as an empty line, since a string_view must not be built from a null
  // pointer.
  const std::string_view message = text ? text : "";
  try {
    switch (logType) {
      case 2:
        engine::Log::Warning(message);
        break;
      case 3:
        engine::Log::Info(message);
        break;
      case 0:
      case 1:
      case 4:
        engine::Log::Error(message);
        break;
      default:
        break;
    }
  } catch (...) {
  }
}

void ANativeRuntime::EngineException(const char* text) noexcept {
  try {
    engine::Log::Error(text ? text : "");
  } catch (...) {
  }
}

void ANativeRuntime::SetLibraryNameForTesting(std::string name) {
  Library& library = TheLibrary();
  std::lock_guard lock(library.mutex);
  library.name = std::move(name);
  // The old handle is forgotten, not closed. The exports have to be cleared with it, because
  // Resolve looks at the slot before the handle and would go on using the old library's addresses.
  library.handle = nullptr;
  library.exports.fill(nullptr);
}

}  // namespace host

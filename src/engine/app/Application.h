#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/SystemLanguage.h"

namespace engine {

// The running application: quit request, its folders, packaged files, system language, device
// identity and URL opening.
class Application {
 public:
  // Reads the system language from the locale environment and the device identity from the
  // machine.
  Application();

  void RequestQuit() { quitRequested_ = true; }
  bool IsQuitRequested() const { return quitRequested_; }

  // The platform's folder name in resource paths ("Android", "iOS", "WebGL", "OSX", "Windows").
  const std::string& platformFolderName() const { return platformFolderName_; }
  void SetPlatformFolderName(std::string name) { platformFolderName_ = std::move(name); }

  // Set by the app at start: the application's own data (read-only), the writable folder that
  // survives updates, and the packaged read-only resource folder.
  const std::string& dataPath() const { return dataPath_; }
  const std::string& persistentDataPath() const { return persistentDataPath_; }
  const std::string& streamingAssetsPath() const { return streamingAssetsPath_; }
  void SetDataPath(std::string path) { dataPath_ = std::move(path); }
  void SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }
  void SetStreamingAssetsPath(std::string path) { streamingAssetsPath_ = std::move(path); }

  // A whole file from inside the packaged folder. A path that is absolute or would leave the
  // folder (through "..", or a link pointing outside) is refused and logged as an error. A file
  // that is missing or cannot be read is not logged here; the reason goes to `error` when given.
  std::optional<std::vector<std::uint8_t>> ReadPackagedFile(std::string_view relativePath,
                                                            std::string* error = nullptr) const;

  SystemLanguage systemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(SystemLanguage language) { systemLanguage_ = language; }

  // 40 lower-case hex digits, the same for every run of one user on one machine.
  const std::string& deviceUniqueIdentifier() const { return deviceUniqueIdentifier_; }
  // SHA-1 of the machine id and the user id; exposed for tests.
  static std::string DeviceIdentifierFor(std::string_view machineId, unsigned userId);

  // The system clipboard, when there is one (a window sets its writer; headless runs have none).
  using ClipboardWriter = std::function<bool(const std::string& text)>;
  void SetClipboardWriter(ClipboardWriter writer) { clipboard_ = std::move(writer); }
  bool hasClipboard() const { return static_cast<bool>(clipboard_); }
  // Puts the text on the system clipboard; false when there is none or it refused the text.
  bool SetClipboardText(const std::string& text) const { return clipboard_ && clipboard_(text); }

  // Headless: logs "OpenURL: <url>" and remembers the URL.
  void OpenURL(std::string_view url);
  const std::string& lastOpenedURL() const { return lastOpenedURL_; }

 private:
  bool quitRequested_ = false;
  std::string platformFolderName_ = "Android";
  std::string dataPath_;
  std::string persistentDataPath_;
  std::string streamingAssetsPath_;
  SystemLanguage systemLanguage_;
  std::string deviceUniqueIdentifier_;
  std::string lastOpenedURL_;
  ClipboardWriter clipboard_;
};

}  // namespace engine

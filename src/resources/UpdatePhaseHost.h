#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task/Task.h"
#include "host/ResourceMode.h"

namespace resources {

// What the update phase needs of the resource facade, its UI pieces and the pack manager.
class UpdatePhaseHost {
 public:
  virtual ~UpdatePhaseHost() = default;

  // The localized text for a source text (the key itself when untranslated).
  virtual std::string Format(std::string_view key) = 0;

  // The progress panel: shown when it is not, with a status text and a progress from 0 to 1;
  // closing destroys it.
  virtual void ShowProgressPanel() = 0;
  virtual void SetProgress(float progress) = 0;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void CloseProgressPanel() = 0;

  // A message box with a localized text, a localized first button and the facade's second
  // button; `callback(true)` for the first button, `callback(false)` for the second.
  virtual void ShowMessageBox(const std::string& message, const std::string& yes,
                              std::function<void(bool)> callback) = 0;

  // The facade's resource mode and the raw text of the last update configuration.
  virtual host::ResourceMode LoadResourcesMode() = 0;
  virtual void SetLoadResourcesMode(host::ResourceMode mode) = 0;
  virtual void SetUpdateJsonString(std::string text) = 0;

  // The pack manager: initialization from `base` in `mode` (with the facade's realtime switch
  // and variant), and the loading of one pack; each ends when the work is done.
  virtual engine::Task InitializePacks(std::string base, host::ResourceMode mode) = 0;
  virtual engine::Task PreloadPack(std::string name) = 0;
  // The packs that failed to load since the last call, forgotten so that they are read again.
  virtual std::vector<std::string> TakeFailedPacks() = 0;
};

}  // namespace resources

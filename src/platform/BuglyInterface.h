#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace platform {

// Starts the crash reporter when the first such component starts (only while the settings'
// IsEnabledBugly is set); the two script functions reach the reporter directly.
class BuglyInterface : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BuglyInterface";
  static inline bool IsInitialized = false;

  static void SetUserId(const std::string& userId);
  static void ReportException(const std::string& name, const std::string& message,
                              const std::string& stackTrace);

 protected:
  void Start() override;
};

// A log hook of the crash reporter; nothing in the host derives from it.
class BuglyCallback {
 public:
  virtual ~BuglyCallback() = default;
  virtual void OnApplicationLogCallbackHandler(const std::string& condition,
                                               const std::string& stackTrace, int type) = 0;
};

}  // namespace platform

#pragma once

#include <string>
#include <vector>

#include "sdk/LocalNotifications.h"

namespace platform {

// Local notifications through the Android notification class. Each call makes an instance,
// calls one method and releases it; a failure reaches the caller (after the release) as an
// sdk::SdkError. Nothing happens in a UWA build.
class LocalPush {
 public:
  static LocalPush& GetInstance();

  void RegisterNotification(int id, const std::string& name, const std::string& title,
                            const std::string& content, int delay, bool isRepeat);
  void UnregisterNotification(int id);
  void ClearAllNotification();
  void SyncNotificationCount(int eventCount);

  const std::string& javaClassPath() const { return m_javaClassPath; }

 private:
  LocalPush();
  void CallJava(const std::string& method, const std::vector<sdk::JavaValue>& args);

  std::string m_javaClassPath;
};

}  // namespace platform

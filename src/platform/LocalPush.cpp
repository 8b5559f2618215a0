/*
 * Sends notification requests to a Java class. The public methods pack their arguments into a list
 * and pass it, with a Java method name, to CallJava, which does the work on the phone.
 */
#include "platform/LocalPush.h"

#include "host/VelGlobal.h"
#include "sdk/Phone.h"

namespace platform {

LocalPush& LocalPush::GetInstance() {
  static LocalPush instance;
  return instance;
}

// The path is chosen once, when GetInstance first runs, while CallJava tests the flag on every
// call.
LocalPush::LocalPush()
    : m_javaClassPath(host::VelGlobal::IsForUWA ? "" : "com.sdk.Push.LocalNotification") {}

void LocalPush::CallJava(const std::string& method, const std::vector<sdk::JavaValue>& args) {
  if (host::VelGlobal::IsForUWA) return;
  // Released when this returns or throws.
  const std::unique_ptr<sdk::NotificationObject> object =
      sdk::Phone::Current().notifications().New(m_javaClassPath);
  object->Call(method, args);
}

void LocalPush::RegisterNotification(int id, const std::string& name, const std::string& title,
                                     const std::string& content, int delay, bool isRepeat) {
  // The arguments carry no names; their position in the list tells them apart.
  CallJava("Register", {id, name, title, content, delay, isRepeat});
}

void LocalPush::UnregisterNotification(int id) { CallJava("Unregister", {id}); }

void LocalPush::ClearAllNotification() { CallJava("ClearAll", {}); }

void LocalPush::SyncNotificationCount(int eventCount) {
  CallJava("SyncNotificationCount", {eventCount});
}

}  // namespace platform

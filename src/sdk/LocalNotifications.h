#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

using JavaValue = std::variant<int, bool, std::string>;

// An instance of the notification class; destroying it releases it.
class NotificationObject {
 public:
  virtual ~NotificationObject() = default;
  // Throws SdkError when the method fails.
  virtual void Call(const std::string& method, const std::vector<JavaValue>& args) = 0;
};

// The Android local-notification class.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  // A new instance made with the no-argument constructor; throws SdkError when it can't be made.
  virtual std::unique_ptr<NotificationObject> New(const std::string& classPath) = 0;
};

}  // namespace sdk

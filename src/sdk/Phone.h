#pragma once

#include <memory>

#include "sdk/AdMediation.h"
#include "sdk/AndroidActivity.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/CrashReporter.h"
#include "sdk/FacebookSdk.h"
#include "sdk/GoogleSignInPlugin.h"
#include "sdk/LocalNotifications.h"
#include "sdk/MessageSink.h"
#include "sdk/Store.h"

namespace sdk {

// The phone's SDKs as one set. The process uses one phone at a time; a simulator with its
// defaults until another is set. Main thread only.
class Phone {
 public:
  virtual ~Phone() = default;

  virtual AdMediation& ads() = 0;
  virtual Store& store() = 0;
  virtual FacebookSdk& facebook() = 0;
  virtual GoogleSignInPlugin& googleSignIn() = 0;
  virtual AnalyticsSdk& analytics() = 0;
  virtual CrashReporter& crashReporter() = 0;
  virtual LocalNotifications& notifications() = 0;
  virtual AndroidActivity& activity() = 0;

  // Where Java-side messages go; null drops them.
  virtual void SetMessageSink(MessageSink* sink) = 0;
  // Once per frame, on the main thread: delivers what is due.
  virtual void Step() = 0;

  static Phone& Current();
  static void Use(std::unique_ptr<Phone> phone);
};

}  // namespace sdk

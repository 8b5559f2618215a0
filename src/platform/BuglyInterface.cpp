/*
 * Sets up the crash reporter once per process from the global settings and forwards user ids and
 * script exceptions to it.
 */
#include "platform/BuglyInterface.h"

#include "engine/log/Log.h"
#include "host/VelGlobal.h"
#include "platform/PhoneDriver.h"

namespace platform {

using host::VelGlobal;

void BuglyInterface::Start() {
  // The flag is static, so it is shared by all components of this type.
  if (IsInitialized) return;
  if (VelGlobal::IsEnabledBugly) {
    sdk::CrashReporter& reporter = PhoneDriver::Phone(engine()).crashReporter();
    reporter.Configure(VelGlobal::TDGAAppChannel, VelGlobal::Version, "", 0);
    reporter.SetDebugMode(VelGlobal::IsDebug);
    reporter.Init(VelGlobal::BuglyAppId);
    reporter.EnableExceptionHandler();
  }
  // Set even when reporting is disabled: a component started later does nothing, even if the
  // setting has been turned on since.
  IsInitialized = true;
}

void BuglyInterface::SetUserId(const std::string& userId) {
  engine::Log::Info("Bugly 设置用户信息: " + userId);
  sdk::Phone::Current().crashReporter().SetUserId(userId);
}

void BuglyInterface::ReportException(const std::string& name, const std::string& message,
                                     const std::string& stackTrace) {
  sdk::Phone::Current().crashReporter().ReportException(name, message, stackTrace);
}

}  // namespace platform

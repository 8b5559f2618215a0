/*
 * Abstract interface to a crash-reporting SDK, covering its setup, the user id and exceptions
 * reported by name, message and stack trace.
 */
#pragma once

#include <string>

namespace sdk {

class CrashReporter {
 public:
  // Virtual, so deleting an implementation through this interface runs its own destructor.
  virtual ~CrashReporter() = default;
  virtual void Configure(const std::string& channel, const std::string& version,
                         const std::string& user, long startDelay) = 0;
  virtual void SetDebugMode(bool on) = 0;
  virtual void Init(const std::string& appId) = 0;
  virtual void EnableExceptionHandler() = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void ReportException(const std::string& name, const std::string& message,
                               const std::string& stackTrace) = 0;
};

}  // namespace sdk

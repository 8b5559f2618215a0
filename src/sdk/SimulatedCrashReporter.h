/*
 * Turns each crash-reporter call into one journal entry under the name "crashReporter", with the
 * arguments as a JSON object keyed by parameter name.
 */
#pragma once

#include "sdk/CrashReporter.h"
#include "sdk/SimulatorContext.h"

namespace sdk {

// The crash reporter of the simulated phone: every call goes to the journal.
class SimulatedCrashReporter : public CrashReporter {
 public:
  // Keeps a reference, not a copy, so the context must outlive this object.
  explicit SimulatedCrashReporter(SimulatorContext& context) : context_(context) {}

  // The values are passed on and not stored here. No call changes what a later one does, so
  // Configure, Init and SetUserId may come in any order or more than once.
  void Configure(const std::string& channel, const std::string& version, const std::string& user,
                 long startDelay) override {
    context_.journal.Record("crashReporter", "Configure",
                            {{"channel", channel},
                             {"version", version},
                             {"user", user},
                             {"startDelay", startDelay}});
  }
  void SetDebugMode(bool on) override {
    context_.journal.Record("crashReporter", "SetDebugMode", {{"on", on}});
  }
  void Init(const std::string& appId) override {
    context_.journal.Record("crashReporter", "Init", {{"appId", appId}});
  }
  void EnableExceptionHandler() override {
    context_.journal.Record("crashReporter", "EnableExceptionHandler");
  }
  void SetUserId(const std::string& userId) override {
    context_.journal.Record("crashReporter", "SetUserId", {{"userId", userId}});
  }
  // The exception arrives as three strings and becomes a single entry; nothing is thrown back at
  // the host.
  void ReportException(const std::string& name, const std::string& message,
                       const std::string& stackTrace) override {
    context_.journal.Record("crashReporter", "ReportException",
                            {{"name", name}, {"message", message}, {"stackTrace", stackTrace}});
  }

 private:
  SimulatorContext& context_;
};

}  // namespace sdk

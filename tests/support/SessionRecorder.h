#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/AnalyticsEvents.h"

namespace testsupport {

// Installed as the analytics receiver while alive: records session starts, ends and account
// logins in order ("start APP CHANNEL", "end", "login").
class SessionRecorder {
 public:
  SessionRecorder() : receiver_(std::make_shared<Receiver>()) { host::AnalyticsEvents::Install(receiver_); }
  ~SessionRecorder() { host::AnalyticsEvents::Install(nullptr); }
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  const std::vector<std::string>& seen() const { return receiver_->seen; }

 private:
  struct Receiver : host::AnalyticsEvents {
    void OnEvent(std::string_view, std::span<const std::string>) override {}
    void OnSessionStart(const std::string& appId, const std::string& channelId) override {
      seen.push_back("start " + appId + " " + channelId);
    }
    void OnSessionEnd() override { seen.push_back("end"); }
    void OnAccountLogin() override { seen.push_back("login"); }
    std::vector<std::string> seen;
  };
  std::shared_ptr<Receiver> receiver_;
};

}  // namespace testsupport

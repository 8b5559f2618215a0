#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sdk {

// The analytics SDK: a session, and reports named by their operation with their arguments.
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void SessionStarted(const std::string& appId, const std::string& channelId) = 0;
  virtual void SessionEnded() = 0;
  virtual void Report(std::string_view operation, const nlohmann::json& args) = 0;
};

}  // namespace sdk

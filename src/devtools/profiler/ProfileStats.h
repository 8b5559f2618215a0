#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace devtools {

// What `--profile-summary` prints: script functions by sampled self time and the slowest frames
// with what they spent.
class ProfileStats {
 public:
  static constexpr std::size_t kTopFunctions = 20;
  static constexpr std::size_t kSlowestFrames = 5;

  // `key` identifies the function (source and first line), `name` is how it reads.
  void AddSelfTime(const std::string& key, const std::string& name, double us);
  // A finished frame; `spent` holds its phases and script calls with their microseconds.
  void AddFrame(long number, double us, std::vector<std::pair<std::string, double>> spent);

  std::string Text() const;

 private:
  struct Function {
    std::string name;
    double us = 0;
    std::uint64_t samples = 0;
  };
  struct Frame {
    long number;
    double us;
    std::vector<std::pair<std::string, double>> spent;
  };
  std::unordered_map<std::string, Function> functions_;
  std::vector<Frame> slowest_;  // at most kSlowestFrames, slowest first
  long frames_ = 0;
  double frameUs_ = 0;
};

}  // namespace devtools

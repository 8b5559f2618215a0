#pragma once

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sdk {

// The record of every SDK call the host makes and every answer an SDK gives, one JSON object a
// line: {"frame":N,"sdk":"store","call":"InitiatePurchase","args":{...}}. Members whose name
// speaks of a token, a secret, a password, an app key, a ticket or a receipt are written as "(left out)".
// Nothing is written while no file is open. A line that can't be written (a full disk) closes
// the journal, cut back to its last whole line, and failure() says why. Main thread only.
class Journal {
 public:
  // Starts a new journal at `path` (replacing the file); the reason on failure, "" on success.
  // Only a regular file (or none yet) is taken: a FIFO would hold the run until read.
  std::string Open(const std::string& path);
  void Close();
  bool open() const { return out_.is_open(); }
  // Why writing stopped, or empty.
  const std::string& failure() const { return failure_; }

  void SetFrame(std::int64_t frame) { frame_ = frame; }
  void Record(std::string_view sdk, std::string_view call,
              nlohmann::json args = nlohmann::json::object());

  // `value` with every member named like a secret replaced.
  static nlohmann::json Redacted(const nlohmann::json& value);

 private:
  std::ofstream out_;
  std::string path_;
  std::uint64_t written_ = 0;  // bytes of whole lines in the file
  std::string failure_;
  std::int64_t frame_ = 0;
};

}  // namespace sdk

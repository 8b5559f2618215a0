#include "sdk/Journal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace sdk {
namespace {

// The listed words match anywhere in the name in any letter case, so "accessToken" and
// "tokenCount" both count, while "tick" must be the whole name and "ticks" is kept.
bool NamesSecret(std::string_view name) {
  std::string lower(name);
  // Taken as unsigned char because std::tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "tick") return true;  // a channel-login ticket
  static constexpr std::array<std::string_view, 6> kWords = {"token",   "secret", "password",
                                                             "receipt", "appkey", "ticket"};
  return std::any_of(kWords.begin(), kWords.end(),
                     [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

}  // namespace

std::string Journal::Open(const std::string& path) {
  Close();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return path + ": not a regular file";
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return std::string("cannot write ") + path + ": " + std::strerror(errno);
  path_ = path;
  written_ = 0;
  failure_.clear();
  return {};
}

void Journal::Close() {
  if (out_.is_open()) out_.close();
}

nlohmann::json Journal::Redacted(const nlohmann::json& value) {
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    // A match replaces the whole member, nested objects and arrays included.
    for (const auto& [name, member] : value.items())
      out[name] = NamesSecret(name) ? nlohmann::json("(left out)") : Redacted(member);
    return out;
  }
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : value) out.push_back(Redacted(item));
    return out;
  }
  return value;
}

void Journal::Record(std::string_view sdk, std::string_view call, nlohmann::json args) {
  if (!out_.is_open()) return;
  const auto text = [](const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  // Members in this order, for people reading the file.
  const std::string line = "{\"frame\":" + std::to_string(frame_) + ",\"sdk\":" + text(sdk) +
                           ",\"call\":" + text(call) + ",\"args\":" + text(Redacted(args)) + "}\n";
  // Flushed per line: a journal is read while (or after) a run ends in any way.
  errno = 0;
  out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  out_.flush();
  if (out_) {
    written_ += line.size();
    return;
  }
  failure_ = "cannot write " + path_ + ": " + std::strerror(errno != 0 ? errno : EIO);
  out_.close();
  std::error_code ec;
  std::filesystem::resize_file(path_, written_, ec);  // no line cut in the middle
}

}  // namespace sdk

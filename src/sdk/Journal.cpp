#include "sdk/Journal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace sdk {
namespace {

bool NamesSecret(std::string_view name) {
  std::string lower(name);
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
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return std::string("cannot write ") + path + ": " + std::strerror(errno);
  return {};
}

void Journal::Close() {
  if (out_.is_open()) out_.close();
}

nlohmann::json Journal::Redacted(const nlohmann::json& value) {
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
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
  const nlohmann::json line = {{"frame", frame_},
                               {"sdk", sdk},
                               {"call", call},
                               {"args", Redacted(args)}};
  // Flushed per line: a journal is read while (or after) a run ends in any way.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace sdk

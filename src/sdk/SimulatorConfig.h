#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// Reads the members of one object of the simulator file; the first problem is kept in `error`
// with the member's path ("platform.store.initAfter: must be an integer from 0"), and every
// read after it gives the default.
class SimulatorConfig {
 public:
  SimulatorConfig(const nlohmann::json* object, std::string path, std::string& error);

  bool Bool(std::string_view name, bool fallback);
  int Frames(std::string_view name, int fallback);  // an integer from 0
  int Int(std::string_view name, int fallback);
  std::string Text(std::string_view name, const std::string& fallback);
  std::optional<std::string> OptionalText(std::string_view name);
  // The array or object member, or null when absent (wrong types are an error).
  const nlohmann::json* Array(std::string_view name);
  const nlohmann::json* Object(std::string_view name);
  SimulatorConfig Child(std::string_view name);
  SimulatorConfig Item(std::string_view array, const nlohmann::json& item, std::size_t index);
  // Every member name not in `known` is an error (a misspelt setting must not pass unnoticed).
  void Only(std::initializer_list<std::string_view> known);

  const std::string& path() const { return path_; }
  bool Fail(std::string_view name, std::string_view problem);

 private:
  const nlohmann::json* Member(std::string_view name);

  const nlohmann::json* object_;
  std::string path_;
  std::string& error_;
};

}  // namespace sdk

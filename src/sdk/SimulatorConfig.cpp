/*
 * Reads and checks settings from parsed JSON, falling back to defaults. Readers made by Child and
 * Item share one error string with their parent by reference, so a problem found at any depth
 * makes later reads in all of them give defaults. The typed getters go through Member, which gives
 * null for an absent member, a JSON null or an earlier error. The JSON and the error string must
 * outlive the readers.
 */
#include "sdk/SimulatorConfig.h"

#include <algorithm>
#include <limits>

namespace sdk {

SimulatorConfig::SimulatorConfig(const nlohmann::json* object, std::string path,
                                 std::string& error)
    : object_(object), path_(std::move(path)), error_(error) {
  // A null object is allowed and reads as all defaults; only a value of another type is an error.
  if (object_ != nullptr && !object_->is_object()) {
    object_ = nullptr;
    if (error_.empty()) error_ = path_ + ": must be an object";
  }
}

bool SimulatorConfig::Fail(std::string_view name, std::string_view problem) {
  // The first problem wins. With path "a.b", the name "c" is reported as "a.b.c" and an empty name
  // as "a.b".
  if (error_.empty()) error_ = path_ + (name.empty() ? "" : ".") + std::string(name) + ": " +
                               std::string(problem);
  return false;
}

const nlohmann::json* SimulatorConfig::Member(std::string_view name) {
  if (object_ == nullptr || !error_.empty()) return nullptr;
  const auto it = object_->find(std::string(name));
  return it == object_->end() || it->is_null() ? nullptr : &*it;
}

bool SimulatorConfig::Bool(std::string_view name, bool fallback) {
  const nlohmann::json* v = Member(name);
  if (v == nullptr) return fallback;
  // Fail returns false, so the expression comes out as the fallback.
  if (!v->is_boolean()) return Fail(name, "must be true or false") || fallback;
  return v->get<bool>();
}

int SimulatorConfig::Int(std::string_view name, int fallback) {
  const nlohmann::json* v = Member(name);
  if (v == nullptr) return fallback;
  if (!v->is_number_integer() || v->get<std::int64_t>() < std::numeric_limits<int>::min() ||
      v->get<std::int64_t>() > std::numeric_limits<int>::max()) {
    Fail(name, "must be an integer");
    return fallback;
  }
  return v->get<int>();
}

int SimulatorConfig::Frames(std::string_view name, int fallback) {
  const nlohmann::json* v = Member(name);
  if (v == nullptr) return fallback;
  // A day at 60 frames a second is plenty for any simulated delay.
  if (!v->is_number_integer() || v->get<std::int64_t>() < 0 ||
      v->get<std::int64_t>() > 60 * 60 * 60 * 24) {
    Fail(name, "must be a number of frames from 0 to 5184000");
    return fallback;
  }
  return v->get<int>();
}

std::string SimulatorConfig::Text(std::string_view name, const std::string& fallback) {
  return OptionalText(name).value_or(fallback);
}

std::optional<std::string> SimulatorConfig::OptionalText(std::string_view name) {
  const nlohmann::json* v = Member(name);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) {
    Fail(name, "must be a string");
    return std::nullopt;
  }
  return v->get<std::string>();
}

const nlohmann::json* SimulatorConfig::Array(std::string_view name) {
  const nlohmann::json* v = Member(name);
  if (v != nullptr && !v->is_array()) {
    Fail(name, "must be an array");
    return nullptr;
  }
  return v;
}

const nlohmann::json* SimulatorConfig::Object(std::string_view name) {
  const nlohmann::json* v = Member(name);
  if (v != nullptr && !v->is_object()) {
    Fail(name, "must be an object");
    return nullptr;
  }
  return v;
}

SimulatorConfig SimulatorConfig::Child(std::string_view name) {
  // A missing or wrongly typed member gives a reader over null, so callers can read defaults from
  // it without a check.
  return SimulatorConfig(Object(name), path_ + "." + std::string(name), error_);
}

SimulatorConfig SimulatorConfig::Item(std::string_view array, const nlohmann::json& item,
                                      std::size_t index) {
  // Index 2 of "products" under the path "store" is reported as "store.products[2]".
  return SimulatorConfig(&item, path_ + "." + std::string(array) + "[" + std::to_string(index) + "]",
                         error_);
}

void SimulatorConfig::Only(std::initializer_list<std::string_view> known) {
  if (object_ == nullptr) return;
  // Reads object_ directly and stops at the first unknown name. Called ahead of the getters, it
  // makes them return defaults once a name is wrong.
  for (const auto& [name, value] : object_->items()) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      Fail(name, "unknown member");
      return;
    }
  }
}

}  // namespace sdk

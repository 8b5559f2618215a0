#include "services/LoginAnswer.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/JsonDocument.h"

namespace services {

std::optional<LoginAnswer> LoginAnswer::Parse(std::string_view text) {
  std::string notJson;
  nlohmann::json doc = engine::ParseJsonDocument(text, notJson);
  if (!doc.is_object()) return std::nullopt;
  return LoginAnswer(std::move(doc));
}

const nlohmann::json* LoginAnswer::Member(std::string_view outer, std::string_view inner) const {
  const auto o = doc_.find(outer);
  if (o == doc_.end() || !o->is_object()) return nullptr;
  const auto i = o->find(inner);
  return i == o->end() ? nullptr : &*i;
}

std::optional<int> LoginAnswer::Number(std::string_view outer, std::string_view inner) const {
  const nlohmann::json* v = Member(outer, inner);
  if (v == nullptr) return 0;
  if (v->is_number_integer()) {
    const auto n = v->get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(n);
  }
  if (v->is_number_float()) {
    const double d = v->get<double>();
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  if (v->is_string()) {
    const std::string& s = v->get_ref<const std::string&>();
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
  }
  return std::nullopt;
}

std::optional<std::string> LoginAnswer::Text(std::string_view outer,
                                             std::string_view inner) const {
  const nlohmann::json* v = Member(outer, inner);
  if (v == nullptr) return std::string();
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number()) return v->dump();
  return std::nullopt;
}

}  // namespace services

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace data {

// A key = value table: lines cut at LF; key before the first '=', value up to the second '='
// (the rest of the line is dropped), both trimmed of Unicode white space; lines without '='
// are ignored; the first value of a repeated key stays. Entries keep their insertion order.
// Carries the localized texts and the pack version lists.
class OrnLanguage {
 public:
  using Entry = std::pair<std::string, std::string>;

  OrnLanguage() = default;
  explicit OrnLanguage(std::optional<std::string_view> text);

  // Empties the table, then parses `text`; an absent text leaves it empty and gives false.
  // A leading byte-order mark is skipped.
  bool Load(std::optional<std::string_view> text);

  // The value of the trimmed key (the key itself when missing or empty) with each {n} replaced
  // by args[n]. When the count of '{' differs from the number of arguments, the text comes back
  // unformatted and the mismatch is logged. A {n} without argument n and any other brace stay as
  // they are. An empty key gives "".
  std::string Get(std::string_view key, std::span<const std::string> args = {}) const;

  // The entries of `syCompare`, in its order, that this table lacks or holds with another value.
  std::vector<Entry> Diff(const OrnLanguage& syCompare) const;

  // Every entry as "key = value" and a line break, in entry order.
  std::string GetFormatString() const;

  // Raw access for the version lists: the exact key, no trimming and no formatting.
  const std::string* Find(std::string_view key) const;
  // Replaces the value of an existing key, or appends the entry.
  void Set(std::string_view key, std::string_view value);
  // Removes the entry of the exact key; false when there is none.
  bool Remove(std::string_view key);
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  static std::size_t GetCountOfChar(std::string_view str, char ch);
  // Add keeps the first value of a repeated key; Append expects a new key.
  void Add(std::string_view key, std::string_view value);
  void Append(std::string_view key, std::string_view value);

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace data

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data {

// A key = value table: lines cut at LF; key before the first '=', value up to the second '='
// (the rest of the line is dropped), both trimmed of Unicode white space; lines without '='
// are ignored; the first value of a repeated key stays. Entries keep their insertion order.
// Carries the localized texts and the pack version lists.
//
// The table keeps the loaded text whole and its entries as views into it, so loading allocates
// no string per entry; the owned pairs of Entries() and Find() are made on first use.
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

  // Raw access for the version lists: the exact key, no trimming and no formatting. The pointer
  // holds until the table changes.
  const std::string* Find(std::string_view key) const;
  // Replaces the value of an existing key, or appends the entry.
  void Set(std::string_view key, std::string_view value);
  // Removes the entry of the exact key; false when there is none.
  bool Remove(std::string_view key);
  const std::vector<Entry>& Entries() const;

 private:
  struct Item {
    std::string_view key;
    std::string_view value;
  };

  static std::size_t GetCountOfChar(std::string_view str, char ch);
  // Add keeps the first value of a repeated key; Append expects a new key.
  void Add(std::string_view key, std::string_view value);
  void Append(std::string_view key, std::string_view value);
  // The item of the exact key, or null.
  const Item* FindItem(std::string_view key) const;
  // The index: open addressing over item positions, a slot holding position + 1 (0: empty),
  // never more than half full. Probe gives the slot of `key`, or the empty slot it would take.
  std::size_t Probe(std::string_view key) const;
  void Reindex(std::size_t items);
  // A copy of `text` that lives as long as the table and its copies.
  std::string_view Keep(std::string_view text);

  // What the items point into: the loaded text, then the texts Set added. Never changed once
  // made, so copies of the table share them.
  std::vector<std::shared_ptr<const std::string>> texts_;
  std::vector<Item> items_;
  std::vector<std::uint32_t> slots_;
  mutable std::vector<Entry> entries_;  // the items as owned pairs, when entriesMade_
  mutable bool entriesMade_ = false;
};

}  // namespace data

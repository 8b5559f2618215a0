/*
 * Parses "key = value" text into an ordered list of views, finds entries through a hash index, and
 * formats values with arguments. Loading keeps one copy of the text, and each later change adds
 * its own kept copy, so views stay valid as the table grows. Three structures move together: the
 * items, the slots that hold item positions, and the owned pairs once they have been made. Code
 * that changes the items has to update the other two.
 */
#include "data/OrnLanguage.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "data/UnicodeText.h"
#include "engine/log/Log.h"

namespace data {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Appends `text` with each {n} (n < args.size()) replaced by args[n].
void AppendFormatted(std::string& out, std::string_view text, std::span<const std::string> args) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('{', pos);
    if (open == std::string_view::npos) break;
    out.append(text, pos, open - pos);
    std::size_t i = open + 1;
    std::size_t index = 0;
    // Digits stop being read once the index exceeds the argument count, so a long run of digits
    // cannot overflow it. With two arguments, "{123}" stops at 12, finds '3' instead of '}', and
    // is kept as text.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && index <= args.size()) {
      index = index * 10 + static_cast<std::size_t>(text[i] - '0');
      ++i;
    }
    if (i > open + 1 && i < text.size() && text[i] == '}' && index < args.size()) {
      // The inserted argument is not scanned again, so braces inside it stay literal.
      out += args[index];
      pos = i + 1;
    } else {
      out += '{';
      // Just the brace is consumed, so the text after it is still searched: "{{0}" becomes '{'
      // followed by argument 0.
      pos = open + 1;
    }
  }
  out.append(text, pos);
}

}  // namespace

OrnLanguage::OrnLanguage(std::optional<std::string_view> text) {
  Load(text);
}

bool OrnLanguage::Load(std::optional<std::string_view> text) {
  texts_.clear();
  items_.clear();
  slots_.clear();
  entries_.clear();
  entriesMade_ = false;
  if (!text) return false;
  std::string_view rest = Keep(*text);
  if (rest.starts_with(kBom)) rest.remove_prefix(kBom.size());
  // Lines are alike: the first one tells about how many the text holds.
  const std::size_t firstLine = std::min(rest.find('\n'), rest.size()) + 1;
  // With a first line of 20 bytes including its LF, 2000 bytes give 100 * 9 / 8 + 1 = 113 lines,
  // for which the index gets 256 slots. An empty text gives 1.
  const std::size_t lines = rest.size() / firstLine * 9 / 8 + 1;
  items_.reserve(lines);
  Reindex(lines);
  while (!rest.empty()) {
    const void* lf = std::memchr(rest.data(), '\n', rest.size());
    const std::size_t length =
        lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data())
                      : rest.size();
    const std::string_view line = rest.substr(0, length);
    rest.remove_prefix(lf != nullptr ? length + 1 : length);
    const std::size_t first = line.find('=');
    if (first == std::string_view::npos) continue;
    const std::size_t second = line.find('=', first + 1);
    // For "a=b=c" the value ends at the second '=', leaving key "a" and value "b".
    const std::size_t valueEnd = second == std::string_view::npos ? line.size() : second;
    Add(UnicodeText::Trim(line.substr(0, first)),
        UnicodeText::Trim(line.substr(first + 1, valueEnd - first - 1)));
  }
  return true;
}

std::string_view OrnLanguage::Keep(std::string_view text) {
  texts_.push_back(std::make_shared<const std::string>(text));
  // The string lives on the heap behind a shared pointer, so the view survives growth of texts_
  // and copies of the table, even for short strings.
  return *texts_.back();
}

std::size_t OrnLanguage::Probe(std::string_view key) const {
  // The mask works because the slot count is a power of two, and the search ends because at least
  // half of the slots are empty. slots_ must not be empty here.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = std::hash<std::string_view>{}(key) & mask;
  while (slots_[i] != 0 && items_[slots_[i] - 1].key != key) i = (i + 1) & mask;
  return i;
}

void OrnLanguage::Reindex(std::size_t items) {
  std::size_t size = 16;
  while (size < items * 2) size *= 2;
  slots_.assign(size, 0);
  for (std::size_t at = 0; at < items_.size(); ++at)
    slots_[Probe(items_[at].key)] = static_cast<std::uint32_t>(at + 1);
}

const OrnLanguage::Item* OrnLanguage::FindItem(std::string_view key) const {
  if (slots_.empty()) return nullptr;
  const std::uint32_t slot = slots_[Probe(key)];
  return slot == 0 ? nullptr : &items_[slot - 1];
}

// Keys and values point into texts_ already.
void OrnLanguage::Add(std::string_view key, std::string_view value) {
  // Grows before probing, since a reindex moves the slots. The ninth item in 16 slots gives 18 >
  // 16 and leads to 32 slots; a default-made table gets its first 16 here.
  if ((items_.size() + 1) * 2 > slots_.size()) Reindex(items_.size() + 1);
  const std::size_t slot = Probe(key);
  if (slots_[slot] != 0) {
    engine::Log::Error("存在相同的key=" + std::string(key));
    return;
  }
  slots_[slot] = static_cast<std::uint32_t>(items_.size() + 1);
  items_.push_back({key, value});
}

void OrnLanguage::Append(std::string_view key, std::string_view value) {
  // Key and value share one kept string, cut apart again by the key's length.
  const std::string_view kept = Keep(std::string(key).append(value));
  Add(kept.substr(0, key.size()), kept.substr(key.size()));
  // Relies on the key being new: if Add refused it, the pairs would gain an entry the items lack
  // and positions would no longer agree.
  if (entriesMade_) entries_.emplace_back(key, value);
}

std::string OrnLanguage::Get(std::string_view key, std::span<const std::string> args) const {
  if (key.empty()) return {};
  key = UnicodeText::Trim(key);
  std::string_view text = key;
  if (const Item* item = FindItem(key); item && !item->value.empty()) text = item->value;
  // Counts opening braces, not distinct numbers: "{0} {0}" with one argument counts 2 and comes
  // back unformatted.
  if (GetCountOfChar(text, '{') != args.size()) {
    engine::Log::Error("多语言参数不匹配 key=" + std::string(key));
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  AppendFormatted(out, text, args);
  return out;
}

// One-sided: entries held just by this table are not reported, so finding removals takes a second
// call with the tables swapped.
std::vector<OrnLanguage::Entry> OrnLanguage::Diff(const OrnLanguage& syCompare) const {
  std::vector<Entry> diff;
  for (const Item& theirs : syCompare.items_) {
    const Item* mine = FindItem(theirs.key);
    if (!mine || mine->value != theirs.value) diff.emplace_back(theirs.key, theirs.value);
  }
  return diff;
}

std::string OrnLanguage::GetFormatString() const {
  std::string out;
  for (const auto& [key, value] : items_) {
    out += key;
    out += " = ";
    out += value;
    out += '\n';
  }
  return out;
}

const std::vector<OrnLanguage::Entry>& OrnLanguage::Entries() const {
  if (!entriesMade_) {
    entries_.clear();
    entries_.reserve(items_.size());
    for (const Item& item : items_) entries_.emplace_back(item.key, item.value);
    entriesMade_ = true;
  }
  return entries_;
}

const std::string* OrnLanguage::Find(std::string_view key) const {
  const Item* item = FindItem(key);
  // Pairs stand in item order, so the item's position also selects its pair.
  return item == nullptr ? nullptr : &Entries()[static_cast<std::size_t>(item - items_.data())].second;
}

void OrnLanguage::Set(std::string_view key, std::string_view value) {
  const Item* item = FindItem(key);
  if (item == nullptr) {
    Append(key, value);
    return;
  }
  const auto at = static_cast<std::size_t>(item - items_.data());
  // The replaced value's text stays in texts_, so repeated changes add memory until the next Load.
  items_[at].value = Keep(value);
  if (entriesMade_) entries_[at].second = value;
}

bool OrnLanguage::Remove(std::string_view key) {
  const Item* item = FindItem(key);
  if (item == nullptr) return false;
  const auto at = static_cast<std::ptrdiff_t>(item - items_.data());
  items_.erase(items_.begin() + at);
  if (entriesMade_) entries_.erase(entries_.begin() + at);
  // Later items have moved down by one, so their stored positions are stale. Emptying one slot
  // would also break probe chains running through it; the index is therefore rebuilt, making each
  // removal linear in the table size.
  Reindex(items_.size());
  return true;
}

// Counting bytes equals counting 16-bit units for an ASCII `ch`.
std::size_t OrnLanguage::GetCountOfChar(std::string_view str, char ch) {
  return static_cast<std::size_t>(std::count(str.begin(), str.end(), ch));
}

}  // namespace data

#include "data/OrnLanguage.h"

#include <algorithm>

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
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && index <= args.size()) {
      index = index * 10 + static_cast<std::size_t>(text[i] - '0');
      ++i;
    }
    if (i > open + 1 && i < text.size() && text[i] == '}' && index < args.size()) {
      out += args[index];
      pos = i + 1;
    } else {
      out += '{';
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
  entries_.clear();
  index_.clear();
  if (!text) return false;
  std::string_view rest = *text;
  if (rest.starts_with(kBom)) rest.remove_prefix(kBom.size());
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    const std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    const std::size_t first = line.find('=');
    if (first == std::string_view::npos) continue;
    const std::size_t second = line.find('=', first + 1);
    const std::size_t valueEnd = second == std::string_view::npos ? line.size() : second;
    Add(UnicodeText::Trim(line.substr(0, first)),
        UnicodeText::Trim(line.substr(first + 1, valueEnd - first - 1)));
  }
  return true;
}

void OrnLanguage::Add(std::string_view key, std::string_view value) {
  if (index_.find(key) != index_.end()) {
    engine::Log::Error("存在相同的key=" + std::string(key));
    return;
  }
  Append(key, value);
}

void OrnLanguage::Append(std::string_view key, std::string_view value) {
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, value);
}

std::string OrnLanguage::Get(std::string_view key, std::span<const std::string> args) const {
  if (key.empty()) return {};
  key = UnicodeText::Trim(key);
  std::string_view text = key;
  if (const std::string* value = Find(key); value && !value->empty()) text = *value;
  if (GetCountOfChar(text, '{') != args.size()) {
    engine::Log::Error("多语言参数不匹配 key=" + std::string(key));
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  AppendFormatted(out, text, args);
  return out;
}

std::vector<OrnLanguage::Entry> OrnLanguage::Diff(const OrnLanguage& syCompare) const {
  std::vector<Entry> diff;
  for (const Entry& entry : syCompare.entries_) {
    const std::string* mine = Find(entry.first);
    if (!mine || *mine != entry.second) diff.push_back(entry);
  }
  return diff;
}

std::string OrnLanguage::GetFormatString() const {
  std::string out;
  for (const auto& [key, value] : entries_) {
    out += key;
    out += " = ";
    out += value;
    out += '\n';
  }
  return out;
}

const std::string* OrnLanguage::Find(std::string_view key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void OrnLanguage::Set(std::string_view key, std::string_view value) {
  if (const auto it = index_.find(key); it != index_.end()) {
    entries_[it->second].second = value;
  } else {
    Append(key, value);
  }
}

bool OrnLanguage::Remove(std::string_view key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return false;
  const std::size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  for (auto& [name, position] : index_) {
    if (position > at) --position;
  }
  return true;
}

// Counting bytes equals counting 16-bit units for an ASCII `ch`.
std::size_t OrnLanguage::GetCountOfChar(std::string_view str, char ch) {
  return static_cast<std::size_t>(std::count(str.begin(), str.end(), ch));
}

}  // namespace data

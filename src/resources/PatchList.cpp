/*
 * Turns the patch list text into Patch entries and back. The constructor checks each line in full
 * before adding it, Find searches the entries in order and returns the first match, and Format
 * writes the same five fields. A pointer from Find points into the vector, so a later Add can
 * invalidate it.
 */
#include "resources/PatchList.h"

#include <charconv>

namespace resources {

PatchList::PatchList(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<std::string_view> fields;
    // Stopping at six fields is enough to tell that a line has too many. Each space separates, so
    // a doubled or trailing space yields an empty field and the line is skipped.
    for (std::size_t at = 0; at <= line.size() && fields.size() < 6;) {
      const std::size_t space = std::min(line.find(' ', at), line.size());
      fields.push_back(line.substr(at, space - at));
      at = space + 1;
    }
    Patch patch;
    if (fields.size() != 5 || fields[0].empty() || !IsDigest(fields[1]) || !IsDigest(fields[2]) ||
        !IsDigest(fields[4])) {
      continue;
    }
    const auto [rest, err] =
        std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), patch.size);
    // from_chars stops at the first non-digit, so "12x" parses as 12 with `rest` at the "x"; the
    // end check rejects it. A number too large for 64 bits sets `err`.
    if (err != std::errc() || rest != fields[3].data() + fields[3].size()) continue;
    patch.pack = fields[0];
    patch.base = fields[1];
    patch.target = fields[2];
    patch.md5 = fields[4];
    patches_.push_back(std::move(patch));
  }
}

std::string PatchList::PathOf(const Patch& patch) {
  return std::string(kFolder) + "/" + patch.pack + "/" + patch.base + "-" + patch.target;
}

// Upper-case digits are refused, since tags are compared as plain text.
bool PatchList::IsDigest(std::string_view tag) {
  return tag.size() == 32 && tag.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

const PatchList::Patch* PatchList::Find(std::string_view pack, std::string_view base,
                                        std::string_view target) const {
  for (const Patch& patch : patches_) {
    if (patch.pack == pack && patch.base == base && patch.target == target) return &patch;
  }
  return nullptr;
}

std::string PatchList::Format() const {
  std::string text;
  for (const Patch& p : patches_) {
    text += p.pack + " " + p.base + " " + p.target + " " + std::to_string(p.size) + " " + p.md5 +
            "\n";
  }
  return text;
}

}  // namespace resources

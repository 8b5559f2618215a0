/*
 * Keeps the state that lets a broken-off download resume. The constructor loads tag and validator
 * from the tag file, KeptFor decides from them how many bytes can be reused, and Record replaces
 * them on disk first and then in memory. The bytes file is measured and removed here, but written
 * by the caller.
 */
#include "resources/PartialDownload.h"

#include <filesystem>
#include <system_error>

#include "data/FileBytes.h"

namespace resources {

PartialDownload::PartialDownload(const std::string& folder, const std::string& pack)
    : bytesPath_(folder + pack + std::string(kBytesSuffix)),
      tagPath_(folder + pack + std::string(kTagSuffix)) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(tagPath_, ec)) return;
  try {
    const std::vector<std::uint8_t> bytes = data::FileBytes::Read(tagPath_);
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t line = text.find('\n');
    if (line == std::string::npos) return;
    tag_ = text.substr(0, line);
    // For "abc\nxyz\n" the breaks are at 3 and 7, so 7 - 3 - 1 = 3 characters are taken. Without a
    // second break the count is huge and substr takes the rest.
    validator_ = text.substr(line + 1, text.find('\n', line + 1) - line - 1);
  } catch (const std::exception&) {
    // An empty tag makes KeptFor answer 0, so the download starts over.
    tag_.clear();
  }
}

std::uint64_t PartialDownload::KeptFor(std::string_view tag) const {
  std::error_code ec;
  if (tag_.empty() || tag_ != tag || validator_.empty()) return 0;
  const std::uintmax_t size = std::filesystem::file_size(bytesPath_, ec);
  return ec ? 0 : size;
}

bool PartialDownload::Record(const std::string& tag, const std::string& validator) {
  const std::string text = tag + "\n" + validator + "\n";
  try {
    data::FileBytes::Write(tagPath_, std::vector<std::uint8_t>(text.begin(), text.end()));
  } catch (const std::exception&) {
    return false;
  }
  tag_ = tag;
  validator_ = validator;
  return true;
}

// The members keep their values, but KeptFor still gives 0 afterwards because the bytes file has
// no size to read.
void PartialDownload::Remove() const {
  std::error_code ec;
  std::filesystem::remove(bytesPath_, ec);
  std::filesystem::remove(tagPath_, ec);
}

std::string PartialDownload::PackOf(std::string_view path) {
  for (const std::string_view suffix : {kBytesSuffix, kTagSuffix}) {
    if (path.size() > suffix.size() && path.ends_with(suffix))
      return std::string(path.substr(0, path.size() - suffix.size()));
  }
  return {};
}

}  // namespace resources

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace resources {

// What a broken-off pack download left in the download folder: the bytes that arrived in
// "<pack>.part" and, in "<pack>.part-tag", the version tag they were fetched for and the server's
// validator for the file (its ETag or Last-Modified), one a line. The next try of the same tag
// asks for the rest; any other tag starts from zero.
class PartialDownload {
 public:
  static constexpr std::string_view kBytesSuffix = ".part";
  static constexpr std::string_view kTagSuffix = ".part-tag";

  // The side files of `pack` under `folder` (ending in "/"), as they are.
  PartialDownload(const std::string& folder, const std::string& pack);

  const std::string& bytesPath() const { return bytesPath_; }
  // The bytes kept for `tag`: 0 when the side files are for another tag, have no validator or
  // no bytes.
  std::uint64_t KeptFor(std::string_view tag) const;
  const std::string& validator() const { return validator_; }

  // Records the tag and validator of the bytes the file holds; false when it can't.
  bool Record(const std::string& tag, const std::string& validator);
  void Remove() const;

  // The pack a side file belongs to, or empty when `path` is no side file.
  static std::string PackOf(std::string_view path);

 private:
  std::string bytesPath_;
  std::string tagPath_;
  std::string tag_;
  std::string validator_;
};

}  // namespace resources

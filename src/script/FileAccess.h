#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace script {

// The device file system as scripts use it: paths unchanged (absolute, or relative to the working
// directory). Failures other than a missing file or directory throw std::runtime_error naming
// the path and the reason.
class FileAccess {
 public:
  static bool IsDirectory(const std::string& path);
  // A file: anything there that is not a directory.
  static bool IsFile(const std::string& path);
  // True when the directory exists afterwards (created with its missing parents if need be).
  static bool CreateDirectory(const std::string& path);
  // Whether something was there. A directory goes with all its contents; anything else (a link
  // included, never followed) is removed as a file. The working directory, any folder holding it
  // (the root among them) and the persistent data folder itself are refused (throws).
  static bool Delete(const std::string& path);
  // Nothing when there is no file (or a directory) at `path`.
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
  // The file as UTF-8 text: a UTF-8 byte-order mark is dropped, UTF-16 text with its mark is
  // converted, other bytes are kept as they are.
  static std::optional<std::string> ReadText(const std::string& path);
  // Names of the directory's files, then of its sub-directories, each in listing order; none when
  // it does not exist.
  static std::vector<std::string> List(const std::string& path);
  // Replaces the file whole: a crash or a failure leaves the old content in place.
  static void Write(const std::string& path, std::span<const std::uint8_t> bytes);
};

}  // namespace script

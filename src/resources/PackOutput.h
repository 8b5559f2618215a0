#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace resources {

// The output folder of a pack build, written so that a failed build leaves it as it was: every
// file goes first into a staging folder inside it (".pack-build-<pid>", on the same file system),
// and only once all are there, and on the disk, are they moved into place, in the order they
// were staged. Files of
// the folder that the build does not write stay as they are.
class PackOutput {
 public:
  explicit PackOutput(std::filesystem::path folder);
  // Removes the staging folder, and the output folder itself when this made it and nothing was
  // committed.
  ~PackOutput();
  PackOutput(const PackOutput&) = delete;
  PackOutput& operator=(const PackOutput&) = delete;

  // Why the files `names` ("/"-separated relative paths) cannot all be written: one name is a
  // folder of another, or the folder as it is holds a file where a name needs a folder or a
  // folder where a name is a file. Empty when they can.
  std::string Check(const std::vector<std::string>& names) const;
  // Writes `bytes` as `name` into the staging folder; false, with the reason, when it can't.
  bool Stage(const std::string& name, std::span<const std::uint8_t> bytes, std::string& error);
  // Stages the file `existing` as `name` without copying its bytes (a second link to it, which
  // outlives the file being replaced at its old place); a copy where the file system can't link.
  bool StageExisting(const std::string& name, const std::filesystem::path& existing,
                     std::string& error);
  // Moves every staged file into place. False, with the reason, when one can't be moved: the
  // files before it are then in place and the rest are not.
  bool Commit(std::string& error);

 private:
  std::filesystem::path folder_;
  std::filesystem::path staging_;
  // Makes the staging folder on first use; false with the reason when it can't.
  bool Open(std::string& error);

  std::vector<std::string> staged_;
  bool madeFolder_ = false;
  bool committed_ = false;
};

}  // namespace resources

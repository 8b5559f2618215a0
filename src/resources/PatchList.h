#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// The patch list a content server serves beside its version list ("patches.txt"): one patch a
// line, "<pack> <base tag> <target tag> <size> <md5>", where size and MD5 are those of the patch
// file, which lies at "patches/<pack>/<base tag>-<target tag>". Tags are MD5 digests (a patch is
// accepted only when its result has the target's MD5). Lines of another form are skipped.
class PatchList {
 public:
  static constexpr std::string_view kFileName = "patches.txt";
  static constexpr std::string_view kFolder = "patches";

  struct Patch {
    std::string pack;
    std::string base;
    std::string target;
    std::uint64_t size = 0;
    std::string md5;
  };

  PatchList() = default;
  explicit PatchList(std::string_view text);

  // The file of the patch, relative to the content root.
  static std::string PathOf(const Patch& patch);
  // A version tag as the pack builder writes it: an MD5 as 32 hexadecimal digits.
  static bool IsDigest(std::string_view tag);

  // The patch of `pack` from `base` to `target`, or null.
  const Patch* Find(std::string_view pack, std::string_view base, std::string_view target) const;
  void Add(Patch patch) { patches_.push_back(std::move(patch)); }
  const std::vector<Patch>& patches() const { return patches_; }
  std::string Format() const;

 private:
  std::vector<Patch> patches_;
};

}  // namespace resources

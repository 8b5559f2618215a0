#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads an encrypted pack file: one read of the whole file into one buffer, decrypted in place.
class PackFile {
 public:
  PackFile() = delete;

  // The plaintext; false, with the reason in `error`, when the file can't be read or does not
  // decrypt with `key`.
  static bool Read(const std::string& path, std::string_view key, std::vector<std::uint8_t>& out,
                   std::string& error);
};

}  // namespace engine

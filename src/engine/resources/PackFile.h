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

  // The plaintext of the last `maxBytes` bytes of the file (fewer when it is shorter; rounded
  // down to whole cipher blocks) and the length of the whole plaintext: the cipher decrypts each
  // block on its own, so the end of a pack is read without the rest. False, with the reason in
  // `error`, when the file can't be read, is not whole cipher blocks or its padding is wrong.
  static bool ReadEnd(const std::string& path, std::string_view key, std::size_t maxBytes,
                      std::vector<std::uint8_t>& out, std::uint64_t& plainSize, std::string& error);
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Hostile archive contents written byte by byte, as an attacker would: the sizes an archive
// claims and the sizes an image header claims are whatever the writer says.
class CraftedPack {
 public:
  using Bytes = std::vector<std::uint8_t>;

  struct Entry {
    std::string name;
    std::uint32_t claimedSize;  // the uncompressed size the headers give
    Bytes data;                 // stored as the entry's deflated bytes, never checked here
  };

  // A zip archive whose local and central headers agree on every entry's claimed size.
  static Bytes Zip(const std::vector<Entry>& entries) {
    Bytes out;
    Bytes central;
    for (const Entry& e : entries) {
      const auto offset = static_cast<std::uint32_t>(out.size());
      Header(out, 0x04034b50, e, false, 0);
      out.insert(out.end(), e.data.begin(), e.data.end());
      Header(central, 0x02014b50, e, true, offset);
    }
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(entries.size()));
    Put16(out, static_cast<std::uint16_t>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
  }

  // The start of a PNG file: its signature and an IHDR chunk for an 8-bit RGBA image of the
  // given size, and no pixel data. Decoders that read the header see the size and nothing else.
  static Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const std::uint32_t v : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
    }
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth, RGBA, methods, CRC (unchecked)
    return out;
  }

 private:
  static void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  }
  static void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, std::uint16_t(v));
    Put16(out, std::uint16_t(v >> 16));
  }
  static void Header(Bytes& out, std::uint32_t signature, const Entry& e, bool central,
                     std::uint32_t offset) {
    Put32(out, signature);
    if (central) Put16(out, 20);  // version made by
    Put16(out, 20);               // version needed
    Put16(out, 0);                // flags
    Put16(out, 8);                // deflate
    Put16(out, 0);                // time
    Put16(out, (20 << 9) | (1 << 5) | 1);
    Put32(out, 0);  // CRC
    Put32(out, static_cast<std::uint32_t>(e.data.size()));
    Put32(out, e.claimedSize);
    Put16(out, static_cast<std::uint16_t>(e.name.size()));
    Put16(out, 0);  // extra field
    if (central) {
      Put16(out, 0);  // comment
      Put16(out, 0);  // disk
      Put16(out, 0);  // internal attributes
      Put32(out, 0);  // external attributes
      Put32(out, offset);
    }
    out.insert(out.end(), e.name.begin(), e.name.end());
  }
};

}  // namespace testsupport

// The image decoder's and encoder's implementations, compiled once. Only the formats the
// engine reads and writes.
#include <cstddef>
#include <cstring>

namespace {

// Some malformed PNGs make the decoder copy zero bytes to a null buffer, which memcpy leaves
// undefined (and an optimiser may then drop later null checks); empty copies are skipped here.
void* CopyBytes(void* to, const void* from, std::size_t n) {
  return n == 0 ? to : std::memcpy(to, from, n);
}

}  // namespace

#define memcpy CopyBytes
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#undef memcpy

// The PNG encoder (tests also write JPEGs and PNG files with it).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

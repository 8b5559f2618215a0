// The image decoder's and encoder's implementations, compiled once. Only the formats the
// engine reads and writes.
#include <zlib.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Some malformed PNGs make the decoder copy zero bytes to a null buffer, which memcpy leaves
// undefined (and an optimiser may then drop later null checks); empty copies are skipped here.
void* CopyBytes(void* to, const void* from, std::size_t n) {
  return n == 0 ? to : std::memcpy(to, from, n);
}

// The PNG encoder's deflate: zlib's, at its default level. The encoder's own searches long match
// chains and takes many times longer on the flat areas of screenshots, atlases and pictures.
// The result is freed by the encoder with free().
unsigned char* DeflateWithZlib(unsigned char* data, int length, int* outLength, int /*quality*/) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

// Zero-filled allocations: a JPEG can use a Huffman table it never defined, which the decoder
// then reads as it found it in memory (indexes from stale bytes reach out of bounds). Zeroed, such
// a table decodes every code as 0 and the image ends as corrupt.
void* ZeroedAlloc(std::size_t n) {
  return std::calloc(1, n);
}

}  // namespace

#define STBI_MALLOC ZeroedAlloc
#define STBI_REALLOC std::realloc
#define STBI_FREE std::free
#define memcpy CopyBytes
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#undef memcpy

// The PNG encoder (tests also write JPEGs and PNG files with it).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ZLIB_COMPRESS DeflateWithZlib
#include <stb/stb_image_write.h>

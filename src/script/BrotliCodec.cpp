/*
 * Packs and unpacks whole byte buffers with the Brotli library and reports a failed or refused run
 * as an empty optional. Compress works in one call on a buffer sized for the worst case.
 * Decompress is not told the output size, so it streams through a fixed chunk and collects the
 * pieces. No state is kept between calls.
 */
#include "script/BrotliCodec.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <memory>

namespace script {

std::optional<std::vector<std::uint8_t>> BrotliCodec::Compress(
    std::span<const std::uint8_t> bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) return std::nullopt;
  std::vector<std::uint8_t> out(size);
  // `size` goes in as the capacity of `out` and comes back as the number of bytes written, which
  // is why `out` is cut to it afterwards.
  if (BrotliEncoderCompress(kQuality, kWindowBits, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(),
                            &size, out.data()) != BROTLI_TRUE) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

std::optional<std::vector<std::uint8_t>> BrotliCodec::Decompress(
    std::span<const std::uint8_t> bytes, std::size_t limit) {
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::size_t availableIn = bytes.size();
  const std::uint8_t* nextIn = bytes.data();
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    std::size_t availableOut = sizeof chunk;
    std::uint8_t* nextOut = chunk;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    const std::size_t produced = sizeof chunk - availableOut;
    // Tested before the append, so `out` never grows past `limit`; at most one chunk is decoded
    // beyond it.
    if (out.size() + produced > limit) return std::nullopt;
    out.insert(out.end(), chunk, chunk + produced);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      if (availableIn != 0) return std::nullopt;  // bytes after the stream
      return out;
    }
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    return std::nullopt;  // an error, or the stream is cut short
  }
}

}  // namespace script

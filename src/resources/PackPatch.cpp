/*
 * Makes and applies pack patches with zstd and the pack cipher. Make takes both archives as
 * plaintext, compresses the target against the base and encrypts the frame. Apply takes the
 * installed pack and the patch encrypted, decrypts both, rebuilds the archive against the same
 * reference and encrypts it again. Both sides size their window through WindowLog from base plus
 * target, so the two calls must stay in step.
 */
#include "resources/PackPatch.h"

#include <zstd.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "engine/resources/PackCipher.h"

namespace resources {
namespace {

struct CCtxFree {
  void operator()(ZSTD_CCtx* ctx) const { ZSTD_freeCCtx(ctx); }
};
struct DCtxFree {
  void operator()(ZSTD_DCtx* ctx) const { ZSTD_freeDCtx(ctx); }
};

// The command-line tool's default level: patches of small changes are a few kilobytes at any
// level, and higher ones cost build time on large packs.
constexpr int kLevel = 3;

// A window that reaches from the end of the output back to the start of the reference.
int WindowLog(std::uint64_t bytes) {
  // Rounds up to the next power of two: 1000 and 1024 bytes both give 10, 1025 gives 11. The max
  // keeps 0 from wrapping around when 1 is subtracted; 0 and 1 give 0, which the clamp lifts to
  // zstd's lower bound.
  const int log = static_cast<int>(std::bit_width(std::max<std::uint64_t>(bytes, 1) - 1));
  const ZSTD_bounds bounds = ZSTD_cParam_getBounds(ZSTD_c_windowLog);
  return std::clamp(log, bounds.lowerBound, bounds.upperBound);
}

// True means failure, so calls chain with || and stop at the first bad one; `error` is left alone
// on success.
bool Failed(std::size_t code, const char* what, std::string& error) {
  if (!ZSTD_isError(code)) return false;
  error = std::string(what) + ": " + ZSTD_getErrorName(code);
  return true;
}

}  // namespace

std::optional<PackPatch::Bytes> PackPatch::Make(std::span<const std::uint8_t> base,
                                                std::span<const std::uint8_t> target,
                                                std::string_view key, std::string& error) {
  const std::unique_ptr<ZSTD_CCtx, CCtxFree> ctx(ZSTD_createCCtx());
  if (!ctx) {
    error = "no compression context";
    return std::nullopt;
  }
  ZSTD_CCtx* c = ctx.get();
  // The prefix is referenced, not copied, and holds for the next compression alone, so `base` must
  // live until ZSTD_compress2 returns. The checksum lets Apply notice a rebuilt archive that
  // differs from the target.
  if (Failed(ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, kLevel), "level", error) ||
      Failed(ZSTD_CCtx_setParameter(c, ZSTD_c_enableLongDistanceMatching, 1), "long mode",
             error) ||
      Failed(ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, WindowLog(base.size() + target.size())),
             "window", error) ||
      Failed(ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1), "checksum", error) ||
      Failed(ZSTD_CCtx_refPrefix(c, base.data(), base.size()), "reference", error)) {
    return std::nullopt;
  }
  // Worst-case room, so one call can take the whole input; that single call also records the
  // content size that Apply needs in the frame header.
  Bytes frame(ZSTD_compressBound(target.size()));
  const std::size_t size =
      ZSTD_compress2(c, frame.data(), frame.size(), target.data(), target.size());
  if (Failed(size, "compression", error)) return std::nullopt;
  frame.resize(size);
  Bytes encrypted = engine::PackCipher::Encrypt(frame, key, error);
  if (encrypted.empty()) return std::nullopt;
  return encrypted;
}

std::optional<PackPatch::Bytes> PackPatch::Apply(std::span<const std::uint8_t> base,
                                                 std::span<const std::uint8_t> patch,
                                                 std::string_view key, std::uint64_t maxPlainBytes,
                                                 std::string& error) {
  // Decrypt works in place, so it gets copies of the caller's read-only spans.
  Bytes reference(base.begin(), base.end());
  std::string reason;
  if (!engine::PackCipher::Decrypt(reference, key, reason)) {
    error = "the installed pack does not decrypt: " + reason;
    return std::nullopt;
  }
  Bytes frame(patch.begin(), patch.end());
  if (!engine::PackCipher::Decrypt(frame, key, reason)) {
    error = "the patch does not decrypt: " + reason;
    return std::nullopt;
  }
  // The two special values lie at the top of the integer range and must be caught before the size
  // comparison, which would report them as sizes. The limit is checked before `plain` is
  // allocated, because the size comes from the patch itself.
  const unsigned long long size = ZSTD_getFrameContentSize(frame.data(), frame.size());
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) {
    error = "the patch is not a patch frame";
    return std::nullopt;
  }
  if (size > maxPlainBytes) {
    error = "the patch makes a pack of " + std::to_string(size) + " bytes, more than the " +
            std::to_string(maxPlainBytes) + " bytes a pack may hold";
    return std::nullopt;
  }
  const std::unique_ptr<ZSTD_DCtx, DCtxFree> ctx(ZSTD_createDCtx());
  if (!ctx) {
    error = "no decompression context";
    return std::nullopt;
  }
  Bytes plain(static_cast<std::size_t>(size));
  // The decoder refuses windows above its default limit, so the limit is raised to what Make used:
  // 100 MiB of base and 60 MiB of target need a log of 28.
  if (Failed(ZSTD_DCtx_setParameter(ctx.get(), ZSTD_d_windowLogMax,
                                    WindowLog(reference.size() + size)),
             "window", error) ||
      Failed(ZSTD_DCtx_refPrefix(ctx.get(), reference.data(), reference.size()), "reference",
             error)) {
    return std::nullopt;
  }
  const std::size_t made =
      ZSTD_decompressDCtx(ctx.get(), plain.data(), plain.size(), frame.data(), frame.size());
  if (ZSTD_isError(made)) {
    error = std::string("the patch does not apply: ") + ZSTD_getErrorName(made);
    return std::nullopt;
  }
  if (made != plain.size()) {
    error = "the patch made " + std::to_string(made) + " bytes, not " + std::to_string(size);
    return std::nullopt;
  }
  Bytes pack = engine::PackCipher::Encrypt(plain, key, error);
  if (pack.empty()) return std::nullopt;
  return pack;
}

}  // namespace resources

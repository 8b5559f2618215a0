/*
 * Turns characters into rendered glyphs, starting from one font and opening others when a
 * character is missing from it. Lookup maps a character to a font number and glyph index, Glyph
 * renders that pair into the atlas on a miss, and Show remembers the outcome of both for each
 * character and size. Font numbers are positions in fonts_, so fonts are appended and keep their
 * place until destruction; cached ids and keys depend on that.
 */
#include "engine/render/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>

#include "engine/log/Log.h"

namespace engine::text {
namespace {
std::atomic<std::uint64_t> lastFontLibraryId{0};
}  // namespace

// Owns the FreeType handle; null means it was not started or failed to start, and there is nothing
// to close.
struct FontLibrary::FreeType {
  FT_Library library = nullptr;
  ~FreeType() {
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

FontLibrary::FontLibrary(const FontFile& file, int atlasPageSide)
    : freetype_(std::make_unique<FreeType>()), atlas_(atlasPageSide), id_(++lastFontLibraryId) {
  if (file.path.empty()) return;  // the finder has said why
  if (FT_Init_FreeType(&freetype_->library) != 0) {
    freetype_->library = nullptr;
    Log::Error("FreeType could not start: labels are not drawn");
    return;
  }
  if (auto font = Font::Open(freetype_->library, file.path, file.faceIndex)) {
    Log::Info("text font: " + file.path);
    fonts_.push_back(std::move(font));
  } else {
    Log::Error("labels are not drawn: no usable font");
  }
}

// The fonts go before FreeType.
FontLibrary::~FontLibrary() { fonts_.clear(); }

GlyphId FontLibrary::Lookup(char32_t c) {
  if (fonts_.empty()) return {};
  // Index 0 means the face lacks the character, so only a nonzero one settles on the main font.
  if (const unsigned index = fonts_[0]->GlyphIndex(c); index != 0) return {0, index};
  const int font = FallbackFor(c);
  return font < 0 ? GlyphId{} : GlyphId{font, fonts_[static_cast<std::size_t>(font)]->GlyphIndex(c)};
}

int FontLibrary::FallbackFor(char32_t c) {
  // Control characters and private-use ones are shown by no font worth asking for.
  if (c < 0x20 || (c >= 0xE000 && c <= 0xF8FF) || c > 0x10FFFF) return -1;
  if (const auto it = fallbacks_.find(c); it != fallbacks_.end()) return it->second;
  int found = -1;
  // Starts at 1 because Lookup has already tried font 0.
  for (std::size_t i = 1; i < fonts_.size() && found < 0; ++i)
    if (fonts_[i]->GlyphIndex(c) != 0) found = static_cast<int>(i);
  if (found < 0) {
    if (finder_ == nullptr) finder_ = std::make_unique<FontFinder>();
    const FontFile file = finder_->FindCovering(c);
    // Compared by path, so a file that is already open is not opened a second time.
    const auto same = [&](const std::unique_ptr<Font>& f) { return f->path() == file.path; };
    if (!file.path.empty() && std::none_of(fonts_.begin(), fonts_.end(), same)) {
      if (auto font = Font::Open(freetype_->library, file.path, file.faceIndex);
          font != nullptr && font->GlyphIndex(c) != 0) {
        fonts_.push_back(std::move(font));
        found = static_cast<int>(fonts_.size()) - 1;
      }
    }
  }
  // A failure is stored as -1 too, so an uncovered character costs one fontconfig search, not one
  // per lookup.
  fallbacks_[c] = found;
  return found;
}

const GlyphAtlas::Glyph* FontLibrary::Glyph(GlyphId glyph, int pixelSize) {
  if (glyph.index == 0 || pixelSize <= 0 || glyph.font < 0 ||
      glyph.font >= static_cast<int>(fonts_.size()))
    return nullptr;
  // Clamped before the key is built, so all larger sizes share one atlas entry.
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  const std::uint64_t key = GlyphAtlas::Key(glyph.font, pixelSize, glyph.index);
  if (const GlyphAtlas::Glyph* cached = atlas_.Find(key)) return cached;
  GlyphBitmap bitmap;
  if (!fonts_[static_cast<std::size_t>(glyph.font)]->Render(glyph.index, pixelSize, bitmap))
    return nullptr;
  return atlas_.Add(key, bitmap);
}

const FontLibrary::Shown& FontLibrary::Show(char32_t c, int pixelSize) {
  // Size in the high half, character in the low: 'A' (0x41) at 16 pixels gives 0x1000000041.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixelSize)) << 32) | c;
  // Each slot holds one entry and a colliding key replaces it; the full key is compared, so a
  // collision costs only a search of shown_.
  Recent& recent = recent_[(c ^ (static_cast<std::uint32_t>(pixelSize) * 0x9E37u)) % recent_.size()];
  if (recent.key == key) return *recent.shown;
  auto it = shown_.find(key);
  // A glyph that could not be rendered or stored never will be (the atlas keeps what it has).
  if (it == shown_.end()) {
    const GlyphId id = Lookup(c);
    it = shown_.emplace(key, Shown{id, Glyph(id, pixelSize)}).first;
  }
  // The slot points into shown_, whose entries must therefore keep their address.
  recent = {key, &it->second};
  return it->second;
}

float FontLibrary::Kerning(GlyphId left, GlyphId right, int pixelSize) {
  if (left.index == 0 || right.index == 0 || left.font != right.font || pixelSize <= 0 ||
      left.font >= static_cast<int>(fonts_.size()) || !fonts_[left.font]->hasKerning())
    return 0;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  // Glyph indices of a face fit in 16 bits.
  const std::uint64_t key = (static_cast<std::uint64_t>(left.font & 0x7FFF) << 49) |
                            (static_cast<std::uint64_t>(pixelSize) << 32) |
                            ((left.index & 0xFFFFu) << 16) | (right.index & 0xFFFFu);
  if (const auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  const float k =
      fonts_[static_cast<std::size_t>(left.font)]->Kerning(left.index, right.index, pixelSize);
  kerning_.emplace(key, k);
  return k;
}

int FontLibrary::Ascent(int pixelSize) const {
  // Without a font the whole line height counts as ascent.
  return fonts_.empty() ? pixelSize : fonts_[0]->Ascent(pixelSize);
}

}  // namespace engine::text

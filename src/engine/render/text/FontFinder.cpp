/*
 * Chooses font files by walking fontconfig's sorted match list and taking the first scalable face
 * that passes a test given by the caller. Both lookups share that walk: the one for labels runs it
 * with a Chinese coverage test and then, if nothing passed, with no test, while the other asks for
 * a single character. An override from the environment is settled before fontconfig is loaded.
 */
#include "engine/render/text/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"

namespace engine::text {
namespace {

// A pattern that carries no character set counts as covering nothing.
bool Covers(FcPattern* font, std::initializer_list<FcChar32> characters) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  for (FcChar32 c : characters)
    if (!FcCharSetHasChar(charset, c)) return false;
  return true;
}

bool IsScalable(FcPattern* font) {
  FcBool scalable = FcFalse;
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

FontFile FileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
  // The index stays 0, the first face, when the pattern has none.
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return {reinterpret_cast<const char*>(file), index};
}

// The first scalable font, best first, of fontconfig's list for the pattern `name` that
// `accept`s.
template <class Accept>
FontFile FirstFont(FcConfig* config, const char* name, Accept accept) {
  FontFile chosen;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (config == nullptr || pattern == nullptr) {
    if (pattern != nullptr) FcPatternDestroy(pattern);
    return chosen;
  }
  // Both substitutions come before the sort, which expects a pattern with the configuration's
  // rules and the defaults already applied.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFalse leaves the list untrimmed, so fonts that add no characters beyond earlier ones are
  // still offered to the test.
  if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
    // The path ends the loop, so an accepted font without a file name is passed over and the next
    // one tried.
    for (int i = 0; i < fonts->nfont && chosen.path.empty(); ++i)
      if (IsScalable(fonts->fonts[i]) && accept(fonts->fonts[i])) chosen = FileOf(fonts->fonts[i]);
    FcFontSetDestroy(fonts);
  }
  FcPatternDestroy(pattern);
  return chosen;
}

}  // namespace

// The configuration may be null when fontconfig cannot load; FirstFont then gives an empty result.
FontFinder::FontFinder() : config_(FcInitLoadConfigAndFonts()) {}

FontFinder::~FontFinder() {
  if (config_ != nullptr) FcConfigDestroy(config_);
}

FontFile FontFinder::Find() {
  if (const char* path = std::getenv(kOverrideVariable); path != nullptr && *path != '\0') {
    // A path to something that is not a regular file (a FIFO would hold the run until written
    // to) is passed over; a missing file is reported where the font is opened.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
      return {path, 0};
    Log::Error(std::string(kOverrideVariable) + "=" + path +
               ": not a regular file; a font is looked up instead");
  }
  const FontFinder finder;
  constexpr const char* kChinese = "sans-serif:lang=zh-cn";
  FontFile file = FirstFont(finder.config_, kChinese, [](FcPattern* font) {
    return Covers(font, {0x4E2D, 0x6587, 0x8D44, 0x6E90});  // 中文资源
  });
  if (file.path.empty()) {
    file = FirstFont(finder.config_, kChinese, [](FcPattern*) { return true; });
    if (!file.path.empty())
      Log::Warning("no font with Chinese characters found; using " + file.path +
                   " (install fonts-wqy-microhei)");
  }
  if (file.path.empty()) Log::Error("no font found through fontconfig: labels are not drawn");
  return file;
}

FontFile FontFinder::FindCovering(char32_t c) const {
  return FirstFont(config_, "sans-serif", [c](FcPattern* font) {
    return Covers(font, {static_cast<FcChar32>(c)});
  });
}

}  // namespace engine::text

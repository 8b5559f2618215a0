#include "engine/render/text/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "engine/log/Log.h"

namespace engine::text {
namespace {

// Characters a face must cover to show the host's Chinese texts.
constexpr FcChar32 kChineseProbe[] = {0x4E2D, 0x6587, 0x8D44, 0x6E90};

bool CoversChinese(FcPattern* font) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  for (FcChar32 c : kChineseProbe)
    if (!FcCharSetHasChar(charset, c)) return false;
  return true;
}

FontFile FileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return {reinterpret_cast<const char*>(file), index};
}

// The fonts fontconfig lists for a Chinese sans-serif, best first.
FontFile LookUp(bool* coversChinese) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  FontFile chosen;
  if (pattern != nullptr) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
      FontFile fallback;
      for (int i = 0; i < fonts->nfont && chosen.path.empty(); ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool scalable = FcFalse;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
          continue;
        if (CoversChinese(font))
          chosen = FileOf(font);
        else if (fallback.path.empty())
          fallback = FileOf(font);
      }
      *coversChinese = !chosen.path.empty();
      if (chosen.path.empty()) chosen = fallback;
      FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return chosen;
}

}  // namespace

FontFile FontFinder::Find() {
  if (const char* path = std::getenv(kOverrideVariable); path != nullptr && *path != '\0')
    return {path, 0};
  bool coversChinese = false;
  FontFile file = LookUp(&coversChinese);
  if (file.path.empty())
    Log::Error("no font found through fontconfig: labels are not drawn");
  else if (!coversChinese)
    Log::Warning("no font with Chinese characters found; using " + file.path +
                 " (install fonts-wqy-microhei)");
  return file;
}

}  // namespace engine::text

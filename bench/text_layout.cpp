// Laying out 100 labels (Chinese and Latin, about 40 characters, wrapped in 300 pixels) with a
// warm glyph atlas, against a baseline that places the same glyphs from a pre-built list of
// atlas entries on one line (no decoding, no lookups, no line breaking), in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchRatio.h"
#include "engine/core/Utf8.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/TextLayout.h"

namespace {

using namespace engine::text;

void BM_TextLayout100Labels(benchmark::State& state) {
  FontLibrary fonts;
  std::vector<std::string> texts;
  for (int i = 0; i < 100; ++i)
    texts.push_back("正在下载更新资源 " + std::to_string(i * 37) + " KB，请稍候。Downloading " +
                    std::to_string(i) + " of 100 packs");
  TextStyle style;
  style.fontSize = 24;
  style.width = 300;
  style.height = 80;
  style.horizontal = HorizontalAlignment::Center;
  style.vertical = VerticalAlignment::Middle;
  std::vector<std::vector<const GlyphAtlas::Glyph*>> prebuilt;
  for (const std::string& text : texts) {
    const TextRun run{text, engine::Color::White, 0};
    TextLayout::Build(fonts, {&run, 1}, style);  // warms the atlas
    auto& glyphs = prebuilt.emplace_back();
    for (std::size_t pos = 0; pos < text.size();)
      glyphs.push_back(fonts.Glyph(fonts.Lookup(engine::Utf8::Decode(text, pos)), 24));
  }
  std::vector<GlyphQuad> quads;
  const float side = static_cast<float>(fonts.atlas().pageSide());
  bench::CompareWithBaseline(
      state,
      [&] {
        for (const std::string& text : texts) {
          const TextRun run{text, engine::Color::White, 0};
          benchmark::DoNotOptimize(TextLayout::Build(fonts, {&run, 1}, style));
        }
      },
      [&] {
        for (const auto& glyphs : prebuilt) {
          quads.clear();
          float pen = 0;
          for (const GlyphAtlas::Glyph* g : glyphs) {
            if (g == nullptr) continue;
            const float x0 = pen + static_cast<float>(g->left);
            quads.push_back({x0, -static_cast<float>(g->top), x0 + g->width,
                             static_cast<float>(g->height - g->top), g->x / side, g->y / side,
                             (g->x + g->width) / side, (g->y + g->height) / side, g->page,
                             engine::Color::White, 0});
            pen += g->advance;
          }
          benchmark::DoNotOptimize(quads.data());
        }
      });
}
BENCHMARK(BM_TextLayout100Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

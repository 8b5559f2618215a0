// Label text comes from servers, tables and players: any bytes, with any markup, size, box and
// alignment, must lay out with glyphs inside the atlas and hit tests that name real bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/log/Log.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/time/ManualClock.h"
#include "uikit/UILabel.h"

// The first six bytes set the label's properties and the rest is its text, so an input of exactly
// six bytes lays out an empty string.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  engine::Log::SetSink([](engine::LogType, std::string_view, std::string_view) {});
  // Static, so the font search runs once per process and later inputs share the same atlas.
  static engine::text::FontLibrary fonts(engine::text::FontFinder::Find(), 256);
  {
    engine::Engine engine(std::make_unique<engine::ManualClock>(),
                          std::make_unique<engine::HeadlessInput>());
    auto go = engine::GameObject::Create(engine, "label");
    auto& label = go->AddComponent<uikit::UILabel>();
    // Sizes reach zero and below on purpose of range: byte 0 gives -4, 79 gives 75, and 80 wraps
    // back to -4.
    label.fontSize = data[0] % 80 - 4;
    label.spacingY = data[1] % 16 - 4;
    // Spans -20 to 745, and the height below spans -10 to 500, so empty and negative boxes are
    // laid out too.
    label.width = data[2] * 3 - 20;
    label.height = data[3] * 2 - 10;
    label.pivot = static_cast<uikit::UIWidget::Pivot>(data[4] % 9);
    label.alignment = static_cast<uikit::UILabel::Alignment>(data[5] % 4);
    // Byte 5 serves twice: 0x81 gives alignment 1 with encoding off.
    label.supportEncoding = (data[5] & 0x80) == 0;
    // The explicit length keeps NUL bytes in the text.
    label.text.assign(reinterpret_cast<const char*>(data + 6), size - 6);
    const engine::text::TextLayout& layout = label.textLayout(fonts);
    for (const engine::text::GlyphQuad& q : layout.quads)
      if (q.page < 0 || q.page >= static_cast<int>(fonts.atlas().pages().size()) || q.u0 < 0 ||
          q.v0 < 0 || q.u1 > 1 || q.v1 > 1 || q.byteIndex >= label.text.size())
        std::abort();
    // Each probe takes the character's middle x but a fixed y, one unit below corner 1, whichever
    // line the character is on.
    for (const engine::text::TextCharacter& c : layout.characters) {
      const auto corners = label.localCorners();
      const int at = label.GetCharacterIndexAtPosition(
          go->transform().TransformPoint({corners[1].x + (c.x0 + c.x1) / 2, corners[1].y - 1, 0}));
      // Only the upper bound is checked, so a negative index passes and goes on to the URL lookup.
      if (at >= static_cast<int>(label.text.size())) std::abort();
      label.GetUrlAtCharacterIndex(at);
    }
  }
  // The engine is destroyed at the end of the inner scope, so anything logged during its teardown
  // still meets the silent sink.
  engine::Log::SetSink({});
  return 0;
}

// UI templates come from resource packs: any JSON must build a tree of toolkit and UI components
// (or be refused), with its links between objects, and run a few frames of touches through the
// UI event system without crashing.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/time/ManualClock.h"
#include "ui/UIComponents.h"
#include "uikit/UICamera.h"
#include "uikit/UIKitComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  engine::Log::SetSink([](engine::LogType, std::string_view, std::string_view) {});
  {
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock* manual = clock.get();
    auto input = std::make_unique<engine::HeadlessInput>();
    engine::HeadlessInput* in = input.get();
    engine::Engine engine(std::move(clock), std::move(input));
    uikit::RegisterComponents(engine.registry());
    ui::RegisterComponents(engine.registry());
    auto cam = engine::GameObject::Create(engine, "camera");
    auto& c = cam->AddComponent<engine::Camera>();
    c.orthographic = true;
    c.orthographicSize = 360;
    c.nearClipPlane = -100;
    c.farClipPlane = 100;
    cam->AddComponent<uikit::UICamera>();
    engine::Templates::Build(engine, doc);
    const engine::InputEventType steps[] = {engine::InputEventType::TouchBegin,
                                            engine::InputEventType::TouchMove,
                                            engine::InputEventType::TouchEnd};
    float x = 600;
    for (engine::InputEventType type : steps) {
      engine::InputEvent e;
      e.type = type;
      e.position = engine::Vector2{x, 360};
      in->Inject(e);
      x += 60;
      manual->Advance(0.3);
      engine.Step();
    }
  }
  engine::Log::SetSink({});
  return 0;
}

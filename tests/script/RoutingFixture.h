/*
 * Gives input-routing tests a known screen, camera and set of objects to hit, plus a message sink
 * whose output can be compared as plain strings. Tests place boxes or UI widgets in front of the
 * camera, inject touches one frame at a time, and read the lines the sink appends to the caller's
 * list. The camera is built in the fixture's constructor, but no frame is run there, so a test
 * that relies on started components has to advance a frame first.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "script/routing/GUIMsgHandler.h"
#include "gesture/ScreenRaycasterCamera.h"
#include "uikit/UISprite.h"

namespace routingtest {

using Lines = std::vector<std::string>;

// Rounds to two decimals and lets %g drop trailing zeros, so 0.333 gives "0.33" and 2 gives "2".
// %g keeps six significant digits, so 1234567 comes out as "1.23457e+06".
inline std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::round(v * 100) / 100);
  return buf;
}

// A 4x4 sprite, one texture pixel per world unit: its left half transparent, its right opaque.
inline std::shared_ptr<engine::Sprite> HalfTransparentSprite(engine::Vector2 pivot = {0.5f, 0.5f}) {
  std::vector<std::uint8_t> px;
  // All four rows are identical, so the vertical order of texture rows does not matter; alpha
  // alone varies.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      px.insert(px.end(), {255, 255, 255, static_cast<std::uint8_t>(x < 2 ? 0 : 255)});
  return engine::Sprite::Create(engine::Texture2D::Create(4, 4, px), {0, 0, 4, 4}, pivot, 1);
}

// A 4x4 sprite widget on the UI layer at depth `z` below `panel`, its collider sized to it.
inline std::shared_ptr<engine::GameObject> UIWidgetAt(engine::GameObject& panel, const char* name,
                                                      float z, int depth) {
  auto go = engine::GameObject::Create(panel.engine(), name, &panel);
  go->setLayer(5);
  go->transform().setLocalPosition({0, 0, z});
  auto& w = go->AddComponent<uikit::UISprite>();
  w.width = 4;
  w.height = 4;
  w.depth = depth;
  w.autoResizeBoxCollider = true;
  // Called after width and height are set, so the collider fits the 4x4 widget without waiting for
  // a frame.
  w.ResizeCollider();
  return go;
}

// Writes every message as "key sender extra extra...".
class RecordingSink : public script::UIMsgSink {
 public:
  // The sink borrows `out`, which must outlive it.
  RecordingSink(Lines* out, bool update = false) : out_(out), update_(update) {}
  bool wantsUpdate() const override { return update_; }
  void Call(std::string_view key, engine::GameObject& sender,
            std::span<const script::UIMsgArg> extras) override {
    std::string line = std::string(key) + " " + sender.name();
    for (const script::UIMsgArg& a : extras) {
      line += " ";
      // An argument holds one alternative at a time, so at most one of these tests adds text after
      // the space.
      if (auto* b = std::get_if<bool>(&a)) line += *b ? "true" : "false";
      if (auto* f = std::get_if<float>(&a)) line += Number(*f);
      if (auto* s = std::get_if<std::string>(&a)) line += "'" + *s + "'";
      if (auto* v = std::get_if<engine::Vector2>(&a))
        line += "(" + Number(v->x) + "," + Number(v->y) + ")";
      if (auto* o = std::get_if<engine::Ref<engine::GameObject>>(&a))
        line += "@" + (o->get() != nullptr ? o->get()->name() : std::string("none"));
      if (auto* i = std::get_if<engine::Ref<uikit::UIInput>>(&a))
        line +=
            "input@" + (i->get() != nullptr ? i->get()->gameObject().name() : std::string("none"));
    }
    // The callback runs before the line is stored, so messages it triggers on the same list come
    // out ahead of this one. The line is already built, so the sender is not read again
    // afterwards.
    if (onCall) onCall(key);
    out_->push_back(line);
  }
  std::function<void(std::string_view)> onCall;

 private:
  Lines* out_;
  bool update_;
};

// A 1280x720 screen seen by a perspective camera 10 units in front of the z = 0 plane (fov 60:
// about 62.35 pixels per unit there), registered with the shared ScreenRaycaster.
class RoutingFixture : public testsupport::EngineFixture {
 protected:
  RoutingFixture() {
    engine().screen().SetResolution(1280, 720);
    cameraObject = engine::GameObject::Create(engine(), "camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    camera = &cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<gesture::ScreenRaycasterCamera>();
  }

  std::shared_ptr<engine::GameObject> Box(const std::string& name, engine::Vector3 at,
                                          engine::GameObject* parent, float size = 4) {
    auto go = engine::GameObject::Create(engine(), name, parent);
    go->transform().setLocalPosition(at);
    go->AddComponent<engine::BoxCollider>().setSize({size, size, 0.1f});
    return go;
  }

  void Touch(engine::InputEventType type, engine::Vector2 at, double seconds = 1.0 / 60) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    input().Inject(e);
    Frame(seconds);
  }

  std::shared_ptr<engine::GameObject> cameraObject;
  engine::Camera* camera = nullptr;
};

}  // namespace routingtest

/*
 * Sets up a small UI scene for tests and offers helpers to add widgets, inject input and ask what
 * lies under a screen point. The constructor fixes the screen size, builds the root and puts a
 * camera below it, then runs a frame so tests start from a settled scene. Injected events wait in
 * the input queue until a test runs a frame. A Journal on a widget turns the resulting
 * notifications into text that can be compared in order.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "uikit/UICamera.h"
#include "uikit/UIEventReceiver.h"
#include "uikit/UIRoot.h"
#include "uikit/UISprite.h"

namespace uitest {

// A 1280x720 screen under a UI root of active height 720, so one UI unit is one pixel and the
// screen point (x, y) lies over the UI point (x - 640, y - 360). The UI camera draws layer 5.
class UIFixture : public testsupport::EngineFixture {
 protected:
  static constexpr int kUILayer = 5;

  UIFixture() {
    engine().screen().SetResolution(1280, 720);
    root = engine::GameObject::Create(engine(), "UI Root");
    root->setLayer(kUILayer);
    root->AddComponent<uikit::UIRoot>().setActiveHeight(720);
    auto cam = engine::GameObject::Create(engine(), "Camera", root.get());
    cam->setLayer(kUILayer);
    camera = &cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // Half the visible height in world units. The view is 2 units tall, which matches the root's
    // scale of 2 / 720 and makes one UI unit one pixel.
    camera->orthographicSize = 1;
    // The camera sits in the same plane as the widgets, so the near plane has to lie behind it for
    // them to be visible.
    camera->nearClipPlane = -10;
    camera->farClipPlane = 10;
    camera->cullingMask = 1u << kUILayer;
    uiCamera = &cam->AddComponent<uikit::UICamera>();
    Frame();  // the root scales itself
  }

  // Creates a widget on the UI layer below the given parent, or below the root if there is none.
  // The position is in UI units relative to that parent. The returned reference outlives the local
  // shared_ptr because the object stays in the hierarchy.
  template <class W = uikit::UISprite>
  W& Widget(const std::string& name, engine::Vector3 uiPos, int w, int h, int depth = 0,
            engine::GameObject* parent = nullptr) {
    auto go = engine::GameObject::Create(engine(), name, parent != nullptr ? parent : root.get());
    go->setLayer(kUILayer);
    go->transform().setLocalPosition(uiPos);
    W& widget = go->template AddComponent<W>();
    widget.width = w;
    widget.height = h;
    widget.depth = depth;
    widget.autoResizeBoxCollider = true;
    // Called after the size is set, because the collider takes its size from the widget and
    // raycasts hit the collider.
    widget.ResizeCollider();
    return widget;
  }

  // Returns the object that owns the hit collider, or null when the ray hits nothing.
  engine::GameObject* HitAt(engine::Vector2 screen) {
    const auto hit = uikit::UICamera::Raycast(engine(), screen);
    return hit ? &hit->collider->gameObject() : nullptr;
  }

  // Just queues the event. Several calls before one frame act as simultaneous fingers, told apart
  // by their ids.
  void Touch(engine::InputEventType type, engine::Vector2 at, int finger = 0) {
    engine::InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.position = at;
    input().Inject(e);
  }
  void Mouse(engine::InputEventType type, engine::Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    input().Inject(e);
  }

  // Owns the scene; the two pointers below are borrowed from objects in it.
  std::shared_ptr<engine::GameObject> root;
  engine::Camera* camera = nullptr;
  uikit::UICamera* uiCamera = nullptr;
};

// Writes every notification its object gets into a shared journal.
class Journal : public engine::Component, public uikit::UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "Journal";
  // Borrowed: the list must outlive this component's notifications. While it is null, entries are
  // dropped.
  std::vector<std::string>* out = nullptr;

  void OnPress(bool p) override { Put(p ? "press" : "release"); }
  void OnClick() override { Put("click"); }
  void OnDoubleClick() override { Put("double"); }
  void OnLongPress() override { Put("long"); }
  void OnHover(bool h) override { Put(h ? "hover" : "unhover"); }
  void OnSelect(bool s) override { Put(s ? "select" : "deselect"); }
  void OnDragStart() override { Put("dragstart"); }
  void OnDrag(engine::Vector2 d) override {
    // The cast cuts off fractions towards zero, so a drag of 2.9 is written as 2.
    Put("drag(" + std::to_string(static_cast<int>(d.x)) + "," +
        std::to_string(static_cast<int>(d.y)) + ")");
  }
  void OnDragEnd() override { Put("dragend"); }

 private:
  void Put(const std::string& what) {
    // The object's name comes first, giving entries such as "a:press", so several objects can
    // share one list.
    if (out != nullptr) out->push_back(gameObject().name() + ":" + what);
  }
};

}  // namespace uitest

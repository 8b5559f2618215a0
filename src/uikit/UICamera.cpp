/*
 * Turns touch and mouse input into notifications on the objects under them. Update gathers each
 * pointer's movement and passes it to ProcessTouch, or to ProcessHover when no mouse button is
 * involved; both find their object through Raycast and deliver through Notify. The camera list,
 * touches, selection, hover and last click live in one state object fetched from the engine, so
 * the UI cameras share them.
 */
#include "uikit/UICamera.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"
#include "uikit/UIWidget.h"

namespace uikit {
namespace {

// Objects are held through Ref and read with get() at each use, since they may be destroyed
// between frames.
struct EventState {
  std::vector<UICamera*> cameras;  // enable order
  std::map<int, UICamera::Touch> touches;
  engine::Ref<engine::GameObject> selected;
  engine::Ref<engine::GameObject> hovered;
  engine::Ref<engine::GameObject> lastClicked;
  double lastClickTime = -1e9;
};

EventState& State(engine::Engine& engine) {
  return engine.Service<EventState>();
}

}  // namespace

engine::Camera* UICamera::cachedCamera() const {
  return gameObject().GetComponent<engine::Camera>();
}

void UICamera::OnEnable() {
  auto& cams = State(engine()).cameras;
  // The search keeps a camera from being listed twice.
  if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void UICamera::OnDisable() {
  std::erase(State(engine()).cameras, this);
}

std::vector<UICamera*> UICamera::list(engine::Engine& engine) {
  std::vector<UICamera*> out;
  for (UICamera* c : State(engine).cameras)
    if (c->cachedCamera() != nullptr) out.push_back(c);
  // The sort is stable, so cameras of equal depth stay in the order they were enabled.
  std::stable_sort(out.begin(), out.end(), [](UICamera* a, UICamera* b) {
    return a->cachedCamera()->depth > b->cachedCamera()->depth;
  });
  return out;
}

engine::Camera* UICamera::FindCameraForLayer(engine::Engine& engine, int layer) {
  // The mask has 32 bits, and shifting by a layer outside 0 to 31 would be undefined. Layer 5
  // tests the bit of value 32.
  if (layer < 0 || layer >= 32) return nullptr;
  const std::uint32_t bit = 1u << layer;
  for (UICamera* c : list(engine))
    if ((c->cachedCamera()->cullingMask & bit) != 0) return c->cachedCamera();
  for (engine::Camera* c : engine::Camera::allCameras(engine))
    if ((c->cullingMask & bit) != 0) return c;
  return nullptr;
}

std::optional<engine::RaycastHit> UICamera::RaycastWidgets(const engine::Camera& camera,
                                                           engine::Vector2 screenPoint,
                                                           float distance, std::uint32_t mask) {
  const engine::Ray ray = camera.ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  const auto hits = camera.engine().physics().RaycastAll(ray, distance, mask, true);
  std::optional<engine::RaycastHit> best;
  int bestDepth = 0;
  for (const engine::RaycastHit& hit : hits) {
    engine::GameObject& go = hit.collider->gameObject();
    int depth = 0;
    if (auto* w = go.GetComponent<UIWidget>()) {
      // A rejected hit is skipped rather than ending the search, so a widget behind or below it
      // can still be found.
      if (!w->isVisible() || (w->hitCheck && !w->hitCheck(hit.point))) continue;
      const UIPanel* p = w->panel();
      if (p != nullptr && !p->IsVisible(hit.point)) continue;
      depth = w->raycastDepth();
    } else if (const UIRect* r = UIRect::FindInParents(go);
               r != nullptr && r->finalAlpha() < 0.001f) {
      continue;
    } else {
      depth = UIWidget::CalculateRaycastDepth(go);
    }
    // The first accepted hit is taken whatever its depth, even a negative one. After that only a
    // greater depth replaces it: of depths 3, 7 and 7, the first 7 wins.
    if (!best || depth > bestDepth) {
      best = hit;
      bestDepth = depth;
    }
  }
  return best;
}

std::optional<engine::RaycastHit> UICamera::Raycast(engine::Engine& engine,
                                                    engine::Vector2 screenPoint) {
  for (UICamera* uc : list(engine)) {
    const engine::Camera* cam = uc->cachedCamera();
    // A camera that is inactive or whose rectangle misses the point is passed over, as is one
    // without a hit, so lower cameras get their turn.
    if (!cam->isActiveAndEnabled() || !cam->pixelRect().Contains(screenPoint)) continue;
    if (auto hit = RaycastWidgets(*cam, screenPoint, cam->farClipPlane - cam->nearClipPlane,
                                  cam->cullingMask & uc->eventReceiverMask))
      return hit;
  }
  return std::nullopt;
}

engine::GameObject* UICamera::selectedObject(engine::Engine& engine) {
  return State(engine).selected.get();
}

void UICamera::SetSelectedObject(engine::Engine& engine, engine::GameObject* object) {
  EventState& st = State(engine);
  engine::GameObject* before = st.selected.get();
  if (before == object) return;
  // Stored before the notifications, so a receiver asking for the selected object during OnSelect
  // already gets the new one.
  st.selected = engine::Ref<engine::GameObject>(object);
  Notify(before, [](UIEventReceiver& r) { r.OnSelect(false); });
  Notify(object, [](UIEventReceiver& r) { r.OnSelect(true); });
}

engine::GameObject* UICamera::hoveredObject(engine::Engine& engine) {
  return State(engine).hovered.get();
}

void UICamera::Notify(engine::GameObject* object, const std::function<void(UIEventReceiver&)>& fn) {
  // Null is accepted, so callers can pass the result of an empty reference or a missed raycast
  // directly.
  if (object == nullptr || object->destroyed() || !object->activeInHierarchy()) return;
  const auto components = object->components();  // receivers may add or remove components
  for (const auto& c : components) {
    auto* r = dynamic_cast<UIEventReceiver*>(c.get());
    if (r != nullptr && c->isActiveAndEnabled()) fn(*r);
  }
}

void UICamera::Update() {
  const engine::Input& input = engine().input();
  // An idle frame (nothing pressed, the pointer where it was) changes nothing: no raycast.
  const bool touching = useTouch && input.touchCount() > 0;
  const bool pressing = useMouse && (input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0) ||
                                     input.GetMouseButton(0));
  // The mouse counts as idle only if the last hover test ran at this very position; an empty
  // hoverPosition_ never matches and forces a new test.
  if (!touching && !pressing && (!useMouse || hoverPosition_ == input.mousePosition())) return;
  const auto cams = list(engine());
  // Every enabled UI camera runs Update, but only the first in the list goes on, or each input
  // would be delivered once per camera.
  if (cams.empty() || cams.front() != this) return;
  EventState& st = State(engine());
  if (useTouch && input.touchCount() > 0) {
    for (const engine::Touch& t : input.touches()) {
      const bool began = t.phase == engine::TouchPhase::Began;
      const bool ended =
          t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
      Touch& touch = st.touches[t.fingerId];
      if (began) {
        // A new press starts from a fresh record, with lastPos equal to the position so that its
        // first delta is zero.
        touch = Touch{};
        touch.id = t.fingerId;
        touch.lastPos = t.position;
      } else {
        // Movement is measured from the position stored on the previous update, not taken from the
        // input's own delta.
        touch.lastPos = touch.pos;
      }
      touch.pos = t.position;
      touch.delta = touch.pos - touch.lastPos;
      ProcessTouch(touch, began, ended, false);
      // Erased only after ProcessTouch has returned, because it works on a reference into the map.
      if (ended) st.touches.erase(t.fingerId);
    }
    // While fingers are down the mouse is not processed at all.
    return;
  }
  if (!useMouse) return;
  // The mouse keeps its record under -1 between frames, unlike fingers, whose records are erased
  // when they lift.
  Touch& mouse = st.touches[-1];
  mouse.id = -1;
  mouse.lastPos = mouse.pos;
  mouse.pos = input.mousePosition();
  mouse.delta = input.GetMouseButtonDown(0) ? engine::Vector2{} : mouse.pos - mouse.lastPos;
  const bool down = input.GetMouseButtonDown(0);
  const bool up = input.GetMouseButtonUp(0);
  if (down || up || input.GetMouseButton(0)) {
    // Cleared so that the first frame after the release tests hover again even if the pointer has
    // not moved.
    hoverPosition_.reset();
    ProcessTouch(mouse, down, up, true);
  } else {
    hoverPosition_ = mouse.pos;
    ProcessHover(mouse.pos);
  }
}

void UICamera::ProcessHover(engine::Vector2 position) {
  EventState& st = State(engine());
  const auto hit = Raycast(engine(), position);
  engine::GameObject* now = hit ? &hit->collider->gameObject() : nullptr;
  engine::GameObject* before = st.hovered.get();
  // Notifications go out only when the object changes, so moving within one object sends nothing.
  if (now == before) return;
  st.hovered = engine::Ref<engine::GameObject>(now);
  Notify(before, [](UIEventReceiver& r) { r.OnHover(false); });
  Notify(now, [](UIEventReceiver& r) { r.OnHover(true); });
}

void UICamera::ProcessTouch(Touch& touch, bool pressed, bool released, bool isMouse) {
  // The earlier values are put back at the end, so currentTouch() and currentCamera() return to
  // what they were before this call.
  const Touch* touchBefore = currentTouch_;
  UICamera* cameraBefore = currentCamera_;
  currentTouch_ = &touch;
  currentCamera_ = this;
  EventState& st = State(engine());
  const double now = engine().time().realtimeSinceStartup();
  const float drag = isMouse ? mouseDragThreshold : touchDragThreshold;
  const float click = isMouse ? mouseClickThreshold : touchClickThreshold;
  const auto hit = Raycast(engine(), touch.pos);
  touch.current = engine::Ref<engine::GameObject>(hit ? &hit->collider->gameObject() : nullptr);

  if (pressed) {
    // The pressed and dragged objects are fixed here until the release, so drags and the final
    // OnPress(false) go to them even when the touch has moved elsewhere.
    touch.pressed = touch.current;
    touch.dragged = touch.current;
    touch.pressTime = now;
    touch.dragStarted = false;
    touch.clickable = true;
    touch.longPressed = false;
    touch.delta = {};
    touch.totalDelta = {};
    // Hover is not tested while a button is held, so an object that was hovered but is not the one
    // pressed gets its OnHover(false) now.
    if (isMouse && st.hovered.get() != nullptr && st.hovered.get() != touch.pressed.get()) {
      Notify(st.hovered.get(), [](UIEventReceiver& r) { r.OnHover(false); });
      st.hovered.reset();
    }
    Notify(touch.pressed.get(), [](UIEventReceiver& r) { r.OnPress(true); });
    SetSelectedObject(engine(), touch.pressed.get());
  } else {
    if (touch.delta.SqrMagnitude() > 0.0f) {
      touch.totalDelta += touch.delta;
      engine::Vector2 step = touch.delta;
      // Squared lengths are compared to avoid a root. With the mouse threshold of 4, moves of 3
      // and then 2 in one direction total 5, and 25 > 16 starts the drag; the first OnDrag carries
      // all 5, so the object does not lag behind the pointer.
      if (!touch.dragStarted && touch.totalDelta.SqrMagnitude() > drag * drag) {
        touch.dragStarted = true;
        step = touch.totalDelta;
        Notify(touch.dragged.get(), [](UIEventReceiver& r) { r.OnDragStart(); });
      }
      if (touch.dragStarted)
        Notify(touch.dragged.get(), [step](UIEventReceiver& r) { r.OnDrag(step); });
      // Separate from the drag test: with the mouse defaults, a movement of 5 starts a drag yet
      // can still end in a click, as 25 is below 100. Once cleared, the flag stays so until the
      // next press, even if the touch returns.
      if (touch.totalDelta.SqrMagnitude() > click * click) touch.clickable = false;
    }
    // longPressed limits this to one notification per press, and clearing clickable keeps the
    // release from also counting as a click.
    if (!released && !touch.dragStarted && !touch.longPressed && touch.pressed &&
        now - touch.pressTime >= longPressDuration) {
      touch.longPressed = true;
      touch.clickable = false;
      Notify(touch.pressed.get(), [](UIEventReceiver& r) { r.OnLongPress(); });
    }
  }

  if (released) {
    engine::GameObject* down = touch.pressed.get();
    Notify(down, [](UIEventReceiver& r) { r.OnPress(false); });
    if (touch.dragStarted) Notify(touch.dragged.get(), [](UIEventReceiver& r) { r.OnDragEnd(); });
    // touch.current comes from this frame's raycast, so releasing over another object or over
    // nothing gives no click.
    if (touch.clickable && down != nullptr && down == touch.current.get()) {
      Notify(down, [](UIEventReceiver& r) { r.OnClick(); });
      if (st.lastClicked.get() == down && now - st.lastClickTime < kDoubleClickSeconds) {
        Notify(down, [](UIEventReceiver& r) { r.OnDoubleClick(); });
        // Forgetting the object makes a third quick click the start of a new pair instead of a
        // second double click.
        st.lastClicked.reset();
      } else {
        st.lastClicked = engine::Ref<engine::GameObject>(down);
        st.lastClickTime = now;
      }
    }
    touch.pressed.reset();
    touch.dragged.reset();
  }
  currentTouch_ = touchBefore;
  currentCamera_ = cameraBefore;
}

}  // namespace uikit

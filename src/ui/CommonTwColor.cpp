/*
 * Finds the objects with renderers, adds a colour tween to each and keeps references to them, so
 * that the setters and Clear all work on the same tweens. SetTwCol and EnableTW build the list if
 * it is empty; Clear goes over the existing list only, so it adds no components while the object
 * is being destroyed.
 */
#include "ui/CommonTwColor.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace ui {
namespace {

// The objects at or below `object` (inactive ones too) that carry a T.
template <class T>
void CollectRendererObjects(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  if (object.GetComponent<T>() != nullptr) out.push_back(&object);
  for (const auto& child : object.children()) CollectRendererObjects<T>(*child, out);
}

}  // namespace

std::vector<uikit::TweenColor*> CommonTwColor::GetTwCol() {
  // An empty search is not remembered: until a renderer is found, each call looks again. Once
  // there is a list, renderers added later get no tween.
  if (twCols.empty()) {
    std::vector<engine::GameObject*> objects;
    CollectRendererObjects<engine::MeshRenderer>(gameObject(), objects);
    if (objects.empty()) CollectRendererObjects<engine::SpriteRenderer>(gameObject(), objects);
    for (engine::GameObject* o : objects) twCols.emplace_back(&o->AddComponent<uikit::TweenColor>());
  }
  std::vector<uikit::TweenColor*> alive;
  // References that no longer give a tween are skipped but stay in twCols, so the list is not
  // built a second time.
  for (const auto& t : twCols)
    if (auto* tween = t.get()) alive.push_back(tween);
  return alive;
}

void CommonTwColor::SetTwCol(engine::Color from, engine::Color to, float durationTime) {
  for (uikit::TweenColor* t : GetTwCol()) {
    t->from = from;
    t->to = to;
    t->duration = durationTime;
    t->style = uikit::UITweener::Style::Loop;
    t->setEnabled(true);
  }
}

void CommonTwColor::EnableTW(bool flag) {
  for (uikit::TweenColor* t : GetTwCol()) {
    t->ResetToBeginning();
    t->setEnabled(flag);
  }
}

void CommonTwColor::Clear() {
  for (const auto& ref : twCols) {
    if (auto* t = ref.get()) {
      t->ResetToBeginning();
      t->setEnabled(false);
    }
  }
}

}  // namespace ui

/*
 * Keeps a hosted object in step with its widget, which activates it when enabled and moves it
 * along when anchored. A widget without a panel asks for one at start and again on every update
 * until it has one.
 */
#include "ui/render/UIParticle.h"

#include "engine/scene/Transform.h"
#include "uikit/UIPanel.h"

namespace ui {

void UIParticle::setModelSceneObject(engine::GameObject* object) {
  if (object == nullptr) {
    mModel = nullptr;
    return;
  }
  // Hosting the same object again does not move it; a replaced one is moved away but not
  // deactivated.
  if (engine::GameObject* old = mModel.get(); old != nullptr && old != object)
    old->transform().setPosition({-10000, -10000, 0});
  mModel = object;
  object->SetActive(true);
}

void UIParticle::OnApplicationPause(bool paused) {
  if (!paused) ++resumes_;
}

void UIParticle::OnEnable() {
  UIWidget::OnEnable();
  if (engine::GameObject* model = mModel.get()) model->SetActive(true);
}

void UIParticle::Start() {
  UIWidget::Start();
  if (panel() == nullptr) CreatePanel();
}

void UIParticle::Update() {
  UIWidget::Update();
  if (panel() == nullptr) CreatePanel();
}

void UIParticle::OnAnchor() {
  UIWidget::OnAnchor();
  if (engine::GameObject* model = mModel.get()) {
    model->transform().setLocalPosition({});
    model->transform().setPosition(transform().position());
  }
}

}  // namespace ui

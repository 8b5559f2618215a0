#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIWidget.h"

namespace ui {

// A widget standing in the interface for a 3D or particle object, so that the object is placed
// (at the widget, when the widget is anchored) and ordered with the interface.
class UIParticle : public uikit::UIWidget {
 public:
  static constexpr std::string_view kTypeName = "UIParticle";

  engine::Ref<engine::GameObject> mModel;  // the hosted object

  engine::GameObject* modelSceneObject() const { return mModel.get(); }
  // A new object is hosted and activated, the one it replaces moved out of
  // sight to (-10000, -10000, 0); none clears the host.
  void setModelSceneObject(engine::GameObject* object);
  // Hosts the object with no other effect.
  void ChangeModelSceneObject(engine::GameObject* object) { mModel = object; }
  virtual bool IsLayerChanglable() const { return true; }
  // Changes when the app resumes, so that the panel builds the widget again.
  std::uint64_t fillKey() const override { return resumes_; }

 protected:
  void OnApplicationPause(bool paused) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnAnchor() override;

 private:
  std::uint64_t resumes_ = 0;
};

}  // namespace ui

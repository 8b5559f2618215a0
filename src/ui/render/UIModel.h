#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "ui/render/UIParticle.h"
#include "uikit/UITexture.h"

namespace ui {

// Shows its hosted 3D model (on layer 11) through a private camera that draws into a render
// texture, shown by a texture widget the size of the screen, scaled to cover this widget. Each
// instance works in its own region of the world, 100 units apart along x.
class UIModel : public UIParticle {
 public:
  static constexpr std::string_view kTypeName = "UIModel";
  static constexpr float DepressionAngle = 20;
  static constexpr int kModelLayer = 11;

  float mOffsetX = 0;
  float mOffsetY = 0;
  float mOffsetZ = 2;
  float mFov = 60;
  float mFarClipPlane = 10;
  float mDepressionAngle = DepressionAngle;
  bool mAutoDestroy = false;
  bool mOrthographic = false;
  engine::Ref<engine::GameObject> fx;  // an effect placed with the model
  engine::Ref<engine::Camera> modelCamera;
  int mNO = 0;  // instance number, from 1
  engine::Vector3 mUITextureOffsetPos;
  engine::Ref<uikit::UITexture> mUITexture;
  std::shared_ptr<engine::RenderTexture> mRenderTexture;

  bool IsLayerChanglable() const override { return false; }
  bool orthographic() const { return mOrthographic; }
  void setOrthographic(bool value);
  // The depth of model cameras made from now on (shared by every UIModel of the engine).
  static float cameraDepth(engine::Engine& engine);
  static void setCameraDepth(engine::Engine& engine, float depth);
  // Models made so far (the last instance number given).
  static int instanceCount(engine::Engine& engine);
  // The interface camera (the one that draws layer 5), once found.
  engine::Camera* uiCamera() const { return uiCamera_.get(); }
  void setUICamera(engine::Camera* camera) { uiCamera_ = camera; }
  // The shared parent of the model cameras, "UIModel Cameras".
  static engine::GameObject* root2attachCamera(engine::Engine& engine);

  // Places the camera and the model and sizes the texture widget (done on every update).
  void UpdateModel();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetCameraRotation();

  engine::Ref<engine::Camera> uiCamera_;
};

}  // namespace ui

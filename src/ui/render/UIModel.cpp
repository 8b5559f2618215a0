/*
 * Films a hosted 3D model with a camera of its own and shows the picture in a texture widget.
 * Awake() takes a number for the instance and makes the texture child and the camera where none is
 * set. UpdateModel(), run from setOrthographic() and on every update, places camera and model and
 * makes the render texture once there is a model. The number, the cameras' parent and the depth of
 * new cameras come from state shared per engine.
 */
#include "ui/render/UIModel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "uikit/UIRoot.h"

namespace ui {
namespace {

constexpr std::uint32_t kUILayerBit = 1u << 5;

// What every UIModel of an engine shares: the instance count, the cameras' parent and the
// depth of new cameras.
struct UIModelShared {
  // Only goes up, so a number is not given twice and no two instances get the same region.
  int count = 0;
  engine::Ref<engine::GameObject> cameraRoot;
  float cameraDepth = 0;
};

}  // namespace

float UIModel::cameraDepth(engine::Engine& engine) {
  return engine.Service<UIModelShared>().cameraDepth;
}

void UIModel::setCameraDepth(engine::Engine& engine, float depth) {
  engine.Service<UIModelShared>().cameraDepth = depth;
}

int UIModel::instanceCount(engine::Engine& engine) {
  return engine.Service<UIModelShared>().count;
}

engine::GameObject* UIModel::root2attachCamera(engine::Engine& engine) {
  UIModelShared& shared = engine.Service<UIModelShared>();
  if (!shared.cameraRoot) shared.cameraRoot = engine::GameObject::Create(engine, "UIModel Cameras").get();
  return shared.cameraRoot.get();
}

void UIModel::Awake() {
  UIParticle::Awake();
  UIModelShared& shared = engine().Service<UIModelShared>();
  mNO = ++shared.count;
  if (!mUITexture) {
    // A copy of a view brings its texture child along.
    for (const auto& child : gameObject().children()) {
      // Taking it over keeps a copy from getting a second one; of several, the last wins.
      if (child->name() != "uimodel_texture") continue;
      if (auto* texture = child->GetComponent<uikit::UITexture>()) mUITexture = texture;
    }
  }
  if (!mUITexture) {
    auto go = engine::GameObject::Create(engine(), "uimodel_texture", &gameObject());
    go->setLayer(gameObject().layer());
    go->transform().setLocalPosition({});
    go->transform().setLocalScale({1, 1, 1});
    auto& texture = go->AddComponent<uikit::UITexture>();
    texture.depth = depth;
    mUITexture = &texture;
    mUITextureOffsetPos = {};
  }
  if (!modelCamera) {
    auto go = engine::GameObject::Create(engine(), gameObject().name(), root2attachCamera(engine()));
    auto& camera = go->AddComponent<engine::Camera>();
    camera.depth = shared.cameraDepth;
    camera.cullingMask = 1u << kModelLayer;
    camera.orthographicSize = 1;
    camera.orthographic = mOrthographic;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 10;
    camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera.backgroundColor = {1, 1, 1, 0};
    modelCamera = &camera;
    SetCameraRotation();
  }
  // Also brings a camera that was set beforehand in line with the projection and angle, and does
  // the first layout.
  setOrthographic(mOrthographic);
}

void UIModel::SetCameraRotation() {
  if (engine::Camera* camera = modelCamera.get())
    camera->transform().setRotation(engine::Quaternion::Euler(mDepressionAngle, 180, 0));
}

void UIModel::setOrthographic(bool value) {
  mOrthographic = value;
  if (engine::Camera* camera = modelCamera.get()) camera->orthographic = value;
  // Replaces any angle set before: 0 when orthographic, 20 in perspective.
  mDepressionAngle = value ? 0.0f : DepressionAngle;
  SetCameraRotation();
  UpdateModel();
}

void UIModel::Update() {
  UIParticle::Update();
  UpdateModel();
}

void UIModel::UpdateModel() {
  engine::Camera* camera = modelCamera.get();
  if (camera == nullptr) camera = gameObject().GetComponent<engine::Camera>();
  engine::GameObject* model = mModel.get();
  if (model == nullptr) {
    if (camera != nullptr) camera->setEnabled(false);
    return;
  }
  if (!uiCamera_) {
    // A camera with a target texture is passed over, since it does not draw to the screen.
    for (engine::Camera* c : engine::Camera::allCameras(engine()))
      if ((c->cullingMask & kUILayerBit) != 0 && !c->targetTexture) {
        uiCamera_ = c;
        break;
      }
  }
  if (camera == nullptr) return;
  camera->setEnabled(true);
  camera->rect = {0, 0, 1, 1};
  const float d = static_cast<float>(mNO) * 100.0f;
  camera->transform().setPosition({d, 0, 50});
  camera->fieldOfView = mFov;
  camera->farClipPlane = mFarClipPlane;
  // The camera looks from z = 50 towards lower z. For instance 3 with the default offsets, an
  // orthographic size of 1 and an angle of 20, the model stands at x = 300, y = -1 + 2 x sin(-20
  // degrees), about -1.68, and z = 48.
  const engine::Vector3 at{
      mOffsetX + d,
      -camera->orthographicSize + mOffsetY +
          mOffsetZ * std::sin(-mDepressionAngle * engine::MathUtil::kDeg2Rad),
      50 - mOffsetZ};
  model->transform().setPosition(at);
  if (engine::GameObject* effect = fx.get()) effect->transform().setPosition(at);

  uikit::UITexture* texture = mUITexture.get();
  const engine::Screen& screen = engine().screen();
  // Made once and kept until OnDestroy(), so its size is that of the interface camera, or else of
  // the screen, at this moment.
  if (!mRenderTexture) {
    int w = screen.width();
    int h = screen.height();
    if (const engine::Camera* ui = uiCamera_.get()) {
      const engine::Rect r = ui->pixelRect();
      w = static_cast<int>(r.width);
      h = static_cast<int>(r.height);
    }
    mRenderTexture = engine::RenderTexture::GetTemporary(w, h, 24);
    camera->targetTexture = mRenderTexture;
    if (texture != nullptr) texture->mainTexture = mRenderTexture;
  }
  if (texture == nullptr || screen.height() <= 0) return;
  const uikit::UIRoot* root = uikit::UIRoot::FindRoot(gameObject());
  const int h = root != nullptr ? root->activeHeight() : 1080;
  // Multiplying before dividing keeps the proportions in whole numbers: a 1280 x 720 screen at a
  // height of 1080 gives 1920.
  const int w = screen.width() * h / screen.height();
  texture->SetDimensions(w, h);
  // The larger ratio covers both sides: a 960 x 270 widget over 1920 x 1080 takes max(0.5, 0.25) =
  // 0.5, so the picture is 960 x 540.
  const float s = std::max(static_cast<float>(width) / static_cast<float>(std::max(w, 1)),
                           static_cast<float>(height) / static_cast<float>(std::max(h, 1)));
  texture->transform().setLocalScale({s, s, s});
  texture->transform().setLocalPosition({});
}

void UIModel::OnDisable() {
  UIParticle::OnDisable();
  // A camera made in Awake() hangs under the shared root, not under this object, so it has to be
  // switched off here and destroyed in OnDestroy().
  if (engine::Camera* camera = modelCamera.get()) camera->setEnabled(false);
}

void UIModel::OnDestroy() {
  if (engine::Camera* camera = modelCamera.get()) {
    camera->targetTexture = nullptr;
    camera->gameObject().Destroy();
  }
  // Another texture put there in the meantime stays.
  if (uikit::UITexture* texture = mUITexture.get(); texture != nullptr && texture->mainTexture == mRenderTexture)
    texture->mainTexture = nullptr;
  mRenderTexture = nullptr;
  if (mAutoDestroy) {
    if (engine::GameObject* model = mModel.get()) model->Destroy();
    mModel = nullptr;
  }
  UIParticle::OnDestroy();
}

}  // namespace ui

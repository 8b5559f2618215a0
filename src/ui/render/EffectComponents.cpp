/*
 * Declares which members of the render view and effect components can be filled by name through
 * the component registry. One function walks through the types. For each it chains plain values as
 * fields, references to other objects or components as links, and in one case a hook that runs on
 * copying. Members left out, such as counters, queues, materials and render textures, are state
 * the components build or change while running. The quoted names are separate from the C++
 * identifiers, so renaming a member does not rename its field.
 */
#include "ui/render/EffectComponents.h"

#include "engine/resources/AssetFields.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"
#include "ui/render/Common3DUI.h"
#include "ui/render/Common3DUIScale.h"
#include "ui/render/CommonMeshCombine.h"
#include "ui/render/CommonRenererLayerSet.h"
#include "ui/render/GUIPixelTool.h"
#include "ui/render/ObjectModifyer.h"
#include "ui/render/PlayFrameAnim.h"
#include "ui/render/PlayHideAnim.h"
#include "ui/render/RapidBlur.h"
#include "ui/render/RenderBeforeSceneCamera.h"
#include "ui/render/SeaRenderer.h"
#include "ui/render/SortOrderPanel.h"
#include "ui/render/SortOrderParticle.h"
#include "ui/render/TextureMask_Oval.h"
#include "ui/render/UI3DControl.h"
#include "ui/render/UI3DFaceToCamera.h"
#include "ui/render/UI3DLabel.h"
#include "ui/render/UIEffect.h"
#include "ui/render/UIModel.h"
#include "ui/render/UIParticle.h"
#include "uikit/ComponentFields.h"

namespace ui {

void RegisterEffectComponents(engine::ComponentRegistry& registry) {
  using uikit::Enum;
  using uikit::UIWidget;
  // The size and depth pointers name UIWidget because the members are declared in that base; they
  // are registered again for UIModel below.
  registry.Register<UIParticle>()
      .Field("width", &UIWidget::width)
      .Field("height", &UIWidget::height)
      .Field("depth", &UIWidget::depth)
      .Link("mModel", &UIParticle::mModel);
  // mOrthographic goes through setOrthographic instead of a plain member, and mModel is the link
  // inherited from UIParticle.
  registry.Register<UIModel>()
      .Field("width", &UIWidget::width)
      .Field("height", &UIWidget::height)
      .Field("depth", &UIWidget::depth)
      .Field("mOffsetX", &UIModel::mOffsetX)
      .Field("mOffsetY", &UIModel::mOffsetY)
      .Field("mOffsetZ", &UIModel::mOffsetZ)
      .Field("mFov", &UIModel::mFov)
      .Field("mFarClipPlane", &UIModel::mFarClipPlane)
      .Field("mAutoDestroy", &UIModel::mAutoDestroy)
      .Field("mOrthographic", &UIModel::setOrthographic)
      .Link("mModel", &UIParticle::mModel)
      .Link("fx", &UIModel::fx)
      .Link("modelCamera", &UIModel::modelCamera)
      .Link("mUITexture", &UIModel::mUITexture)
      .Copy([](const UIModel& from, UIModel& to, const engine::CopyMap& map) {
        // A copy keeps the links into its own tree; the original's camera, model and effect
        // elsewhere stay the original's (two views on one would fight over it).
        if (map.Find(from.modelCamera.get()) == nullptr) to.modelCamera = nullptr;
        // Each link is judged by itself, with the original's target as the key: a camera inside
        // the copied tree stays linked while a model outside it is cleared. mUITexture is not
        // checked, so this hook leaves it as it is.
        if (map.Find(from.mModel.get()) == nullptr) to.mModel = nullptr;
        if (map.Find(from.fx.get()) == nullptr) to.fx = nullptr;
      });
  registry.Register<Common3DUI>()
      .Link("modelCamera", &Common3DUI::modelCamera)
      .Link("uimodel", &Common3DUI::uimodel)
      .Link("uITexture", &Common3DUI::uITexture);
  // targetCamera links to a Transform, whereas _targetCamera of UI3DControl links to a Camera.
  registry.Register<Common3DUIScale>()
      .Field("updateScale", &Common3DUIScale::updateScale)
      .Field("unitDistance", &Common3DUIScale::unitDistance)
      .Field("unitScale", &Common3DUIScale::unitScale)
      .Field("minScale", &Common3DUIScale::minScale)
      .Link("targetCamera", &Common3DUIScale::targetCamera);
  registry.Register<CommonMeshCombine>();
  registry.Register<UI3DControl>()
      .Field("_faceToCamera", &UI3DControl::_faceToCamera)
      .Field("_keepScale", &UI3DControl::_keepScale)
      .Field("_minScale", &UI3DControl::_minScale)
      .Field("_maxScale", &UI3DControl::_maxScale)
      .Field("_scale", &UI3DControl::_scale)
      .Link("_targetCamera", &UI3DControl::_targetCamera);
  registry.Register<UI3DFaceToCamera>().Link("_text", &UI3DFaceToCamera::_text);
  registry.Register<UI3DLabel>()
      .Link("_label", &UI3DLabel::_label)
      .Link("_typeBg", &UI3DLabel::_typeBg)
      .Link("_typeLb", &UI3DLabel::_typeLb);
  // CurShader and CurMaterial are not fields, since the shader is looked up from ShaderName. No
  // range is given here; Plan limits the down-sampling and the iterations.
  registry.Register<RapidBlur>()
      .Field("ShaderName", &RapidBlur::ShaderName)
      .Field("DownSampleNum", &RapidBlur::DownSampleNum)
      .Field("BlurSpreadSize", &RapidBlur::BlurSpreadSize)
      .Field("BlurIterations", &RapidBlur::BlurIterations);
  // The grid is counted in cells of 100 units, so the default 30 by 15 covers 3000 by 1500 units.
  // seaMaterial is not a field, so without code setting it the component makes its own.
  registry.Register<SeaRenderer>()
      .Field("seaWidth", &SeaRenderer::seaWidth)
      .Field("seaHeight", &SeaRenderer::seaHeight)
      .Field("seaAttenuation", &SeaRenderer::seaAttenuation)
      .Field("seaWaveAmplitude", &SeaRenderer::seaWaveAmplitude)
      .Field("seaWaveM", &SeaRenderer::seaWaveM)
      .Field("seaColor", &SeaRenderer::seaColor);
  // Running is a one-time request, not a lasting switch: if it starts false, the other values do
  // not reach the material until Apply() is called.
  registry.Register<TextureMask_Oval>()
      .Field("Running", &TextureMask_Oval::Running)
      .Field("RadiusX", &TextureMask_Oval::RadiusX)
      .Field("RadiusY", &TextureMask_Oval::RadiusY)
      .Field("Softness", &TextureMask_Oval::Softness)
      .Field("CenterX", &TextureMask_Oval::CenterX)
      .Field("CenterY", &TextureMask_Oval::CenterY)
      .Link("m_texture", &TextureMask_Oval::m_texture);
  // The frame lists hold shared textures, which are assets and not scene objects, so they use the
  // asset reader where render uses a link.
  registry.Register<PlayFrameAnim>()
      .Field("mIsPlaying", &PlayFrameAnim::mIsPlaying)
      .Field("mIsLoop", &PlayFrameAnim::mIsLoop)
      .Field("mSeconds", &PlayFrameAnim::mSeconds)
      .Field("mMainTexList", engine::AssetFields::Textures<PlayFrameAnim>(&PlayFrameAnim::mMainTexList))
      .Field("mSubTTexList", engine::AssetFields::Textures<PlayFrameAnim>(&PlayFrameAnim::mSubTTexList))
      .Link("render", &PlayFrameAnim::render);
  registry.Register<PlayHideAnim>()
      .Field("mIsPlaying", &PlayHideAnim::mIsPlaying)
      .Field("mIsLoop", &PlayHideAnim::mIsLoop)
      .Field("mSeconds", &PlayHideAnim::mSeconds)
      .Field("mMaxFrame", &PlayHideAnim::mMaxFrame)
      .Link("mHideObj", &PlayHideAnim::mHideObj);
  // Has no settings because the order comes from each panel's depth: 20015 gives 15 + 2 x 100 =
  // 215. Different depths can meet, as 100 and 10000 both give 100.
  registry.Register<SortOrderPanel>();
  registry.Register<SortOrderParticle>()
      .Field("isUsedParentOrder", &SortOrderParticle::isUsedParentOrder)
      .Link("uipanel", &SortOrderParticle::uipanel);
  // The list repeats the enum's values from Block (-1) to Plankton (6), so a change to the enum
  // must be carried over here. Start passes the number on unchanged as the sorting order.
  registry.Register<CommonRenererLayerSet>().Field(
      "orderInLayer",
      Enum<CommonRenererLayerSet>(&CommonRenererLayerSet::orderInLayer, {-1, 0, 1, 2, 3, 4, 5, 6}));
  // Its job queues are not fields; jobs arrive through SetCommand while running.
  registry.Register<ObjectModifyer>();
  registry.Register<UIEffect>()
      .Field("UseBgMask", &UIEffect::UseBgMask)
      .Field("UseBgBlur", &UIEffect::UseBgBlur);
  registry.Register<GUIPixelTool>();
  // cam is not a link because AddToSceneCamera assigns it when it sets up the scene camera.
  registry.Register<RenderBeforeSceneCamera>();
}

}  // namespace ui

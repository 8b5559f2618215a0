/*
 * Tells a component registry how to fill the uikit components from JSON and how to copy them. Each
 * component is registered once, and its builder then takes named fields, which read a JSON value,
 * and copy steps, which carry state that has no JSON form of its own. The setters written here
 * return an empty string on success and a message on a value of the wrong type, leaving the
 * component as it was. Widgets, bars and tweens pass their builders through shared helpers, so
 * that the fields they have in common are declared in one place.
 */
#include "uikit/UIKitComponents.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/resources/AssetFields.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"
#include "uikit/AnimationPlayer.h"
#include "uikit/ComponentFields.h"
#include "uikit/SpringPanel.h"
#include "uikit/TweenAlpha.h"
#include "uikit/TweenColor.h"
#include "uikit/TweenPosition.h"
#include "uikit/TweenRotation.h"
#include "uikit/TweenScale.h"
#include "uikit/UIButton.h"
#include "uikit/UICamera.h"
#include "uikit/UIDragScrollView.h"
#include "uikit/UIEventListener.h"
#include "uikit/UIGrid.h"
#include "uikit/UIInput.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UIScrollView.h"
#include "uikit/UISlider.h"
#include "uikit/UISprite.h"
#include "uikit/UITable.h"
#include "uikit/UITexture.h"
#include "uikit/UIToggle.h"

namespace uikit {
namespace {

using Json = nlohmann::json;

// T is the registered component and is named by the caller; B is deduced from the member pointer
// and may be a base of T. With UISlider as T, for example, the path member belongs to
// UIProgressBar.
template <class T, class B>
engine::ComponentRegistry::FieldSpec<T> Text(std::string B::*member) {
  // The member pointer is captured by value, since the setter runs long after this function has
  // returned. The second part of the spec copies the same member between components.
  return {[member](T& c, const Json& v) -> std::string {
            if (!v.is_string()) return "expected a string, got " + engine::json_values::Shown(v);
            // The cast to B makes the member pointer apply when the string is declared in a base
            // class.
            static_cast<B&>(c).*member = v.get<std::string>();
            return {};
          },
          engine::ComponentRegistry::MemberCopier<T>(member)};
}

// Adds what every widget type shares. It returns nothing, so a widget's own fields have to be
// chained on the builder before it is passed in. The anchors have copy steps but no JSON key here,
// so they reach a copy without being configurable by name through this helper.
template <class T>
void WidgetFields(engine::ComponentRegistry::Builder<T> b) {
  b.Field("width", &UIWidget::width)
      .Field("height", &UIWidget::height)
      .Field("pivot", Enum<T>(&UIWidget::pivot, {0, 1, 2, 3, 4, 5, 6, 7, 8}))
      .Field("depth", &UIWidget::depth)
      .Field("color", &UIWidget::color)
      .Field("autoResizeBoxCollider", &UIWidget::autoResizeBoxCollider)
      .Copy(&UIRect::leftAnchor)
      .Copy(&UIRect::rightAnchor)
      .Copy(&UIRect::bottomAnchor)
      .Copy(&UIRect::topAnchor)
      .Copy(&UIRect::updateAnchors);
}

// The value goes through Set rather than a member pointer, both from JSON and when copying, so it
// needs its own setter and copy step. The key "foregroundWidget" fills the path string, while the
// reference itself is only copied.
template <class T>
void BarFields(engine::ComponentRegistry::Builder<T> b) {
  b.Field("value",
          [](T& bar, const Json& v) -> std::string {
            // Whole numbers pass as well as fractions: 1 and 0.5 are both accepted, "0.5" in
            // quotes is not.
            if (!v.is_number()) return "expected a number, got " + engine::json_values::Shown(v);
            bar.Set(v.get<float>(), false);
            return {};
          })
      .Copy([](const T& from, T& to, const engine::CopyMap&) { to.Set(from.value(), false); })
      .Copy(&UIProgressBar::foregroundWidget)
      .Field("numberOfSteps", &UIProgressBar::numberOfSteps)
      .Field("fillDirection", Enum<T>(&UIProgressBar::fillDirection, {0, 1, 2, 3}))
      .Field("foregroundWidget", Text<T>(&UIProgressBar::foregroundPath));
}

}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry) {
  // The height is read and copied through its accessors, not by writing a member directly. Only
  // JSON integers pass: 720 is accepted, while 720.0 parses as a floating-point number and is
  // refused.
  registry.Register<UIRoot>().Field("activeHeight",
                                    std::function<std::string(UIRoot&, const Json&)>(
                                        [](UIRoot& root, const Json& value) -> std::string {
                                          if (!value.is_number_integer())
                                            return "activeHeight: expected an integer";
                                          root.setActiveHeight(value.get<int>());
                                          return {};
                                        }))
      .Copy(&UIRoot::activeHeight, &UIRoot::setActiveHeight);
  // The numbers given for an enum field are the enumerator values it is declared with; for
  // clipping they are not consecutive, so 1 and 2 are absent.
  registry.Register<UIPanel>()
      .Field("alpha", &UIPanel::panelAlpha)
      .Field("depth", &UIPanel::depth)
      .Field("sortingOrder", &UIPanel::sortingOrder)
      .Field("clipping", Enum<UIPanel>(&UIPanel::clipping, {0, 3, 4}))
      .Field("clipSoftness", &UIPanel::clipSoftness)
      .Field("baseClipRegion", &UIPanel::baseClipRegion)
      .Field("clipOffset", &UIPanel::clipOffset);
  WidgetFields(registry.Register<UIWidget>());
  // The sprite reference is only copied; JSON names a sprite through "spriteName" and "atlas".
  WidgetFields(registry.Register<UISprite>()
                   .Field("spriteName", Text<UISprite>(&UISprite::spriteName))
                   .Field("fillAmount", &UISprite::fillAmount)
                   .Field("border", &UISprite::border)
                   .Field("atlas", engine::AssetFields::Atlas<UISprite>(&UISprite::atlas))
                   .Copy(&UISprite::sprite));
  WidgetFields(registry.Register<UILabel>()
                   .Field("text", Text<UILabel>(&UILabel::text))
                   .Field("fontSize", &UILabel::fontSize)
                   .Field("spacingY", &UILabel::spacingY)
                   .Field("supportEncoding", &UILabel::supportEncoding)
                   .Field("shrinkToFit", &UILabel::shrinkToFit)
                   .Field("alignment", Enum<UILabel>(&UILabel::alignment, {0, 1, 2, 3})));
  WidgetFields(
      registry.Register<UITexture>()
          .Field("mainTexture", engine::AssetFields::Texture<UITexture>(&UITexture::mainTexture))
          .Field("material", engine::AssetFields::SharedMaterial<UITexture>(&UITexture::material)));
  registry.Register<UICamera>()
      .Field("eventReceiverMask", &UICamera::eventReceiverMask)
      .Field("useMouse", &UICamera::useMouse)
      .Field("useTouch", &UICamera::useTouch)
      .Field("mouseDragThreshold", &UICamera::mouseDragThreshold)
      .Field("mouseClickThreshold", &UICamera::mouseClickThreshold)
      .Field("touchDragThreshold", &UICamera::touchDragThreshold)
      .Field("touchClickThreshold", &UICamera::touchClickThreshold)
      .Field("longPressDuration", &UICamera::longPressDuration);
  // No fields: the click list holds callbacks, which code has to add at run time. The same goes
  // for the listener's callbacks below.
  registry.Register<UIButton>();
  registry.Register<UIEventListener>();
  registry.Register<UIToggle>()
      .Field("group", &UIToggle::group)
      .Field("startsActive", &UIToggle::startsActive)
      .Field("optionCanBeNone", &UIToggle::optionCanBeNone)
      .Field("activeSprite", Text<UIToggle>(&UIToggle::activeSpritePath))
      .Copy(&UIToggle::activeSprite);
  BarFields(registry.Register<UIProgressBar>());
  BarFields(registry.Register<UISlider>());
  // The label needs both its path and its reference copied. ResolveChildPath clears the path once
  // the label is found, so a copy taken after that would have no link if only the path were
  // carried over.
  registry.Register<UIInput>()
      .Field("value",
             [](UIInput& in, const Json& v) -> std::string {
               if (!v.is_string()) return "expected a string, got " + engine::json_values::Shown(v);
               // Passing false for notify fills in the text without announcing a change; the copy
               // step below does the same.
               in.Set(v.get<std::string>(), false);
               return {};
             })
      .Copy([](const UIInput& from, UIInput& to, const engine::CopyMap&) {
        to.Set(from.value(), false);
      })
      .Copy(&UIInput::label)
      .Field("defaultText", Text<UIInput>(&UIInput::defaultText))
      .Field("label", Text<UIInput>(&UIInput::labelPath));
  registry.Register<UIScrollView>()
      .Field("movement", Enum<UIScrollView>(&UIScrollView::movement, {0, 1, 2, 3}))
      .Field("customMovement", &UIScrollView::customMovement)
      .Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel)
      .Field("disableDragIfFits", &UIScrollView::disableDragIfFits)
      .Field("contentPivot",
             Enum<UIScrollView>(&UIScrollView::contentPivot, {0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Without a reference to copy, the component falls back on the scroll view above its object.
  registry.Register<UIDragScrollView>().Copy(&UIDragScrollView::scrollView);
  registry.Register<AnimationPlayer>()
      .Field("clipName", Text<AnimationPlayer>(&AnimationPlayer::clipName))
      .Field("duration", &AnimationPlayer::duration);
  registry.Register<SpringPanel>()
      .Field("target", &SpringPanel::target)
      .Field("strength", &SpringPanel::strength);
  // The custom order and the reposition callback are functions and have no key here, so code must
  // set them. The first layout needs no request, because Start already arranges the children.
  registry.Register<UIGrid>()
      .Field("arrangement", Enum<UIGrid>(&UIGrid::arrangement, {0, 1}))
      .Field("sorting", Enum<UIGrid>(&UIGrid::sorting, {0, 1, 2, 3, 4}))
      .Field("pivot", Enum<UIGrid>(&UIGrid::pivot, {0, 1, 2, 3, 4, 5, 6, 7, 8}))
      .Field("maxPerLine", &UIGrid::maxPerLine)
      .Field("cellWidth", &UIGrid::cellWidth)
      .Field("cellHeight", &UIGrid::cellHeight)
      .Field("hideInactive", &UIGrid::hideInactive)
      .Field("keepWithinPanel", &UIGrid::keepWithinPanel);
  registry.Register<UITable>()
      .Field("columns", &UITable::columns)
      .Field("direction", Enum<UITable>(&UITable::direction, {0, 1}))
      .Field("sorting", Enum<UITable>(&UITable::sorting, {0, 1, 2, 3, 4}))
      .Field("hideInactive", &UITable::hideInactive)
      .Field("keepWithinPanel", &UITable::keepWithinPanel)
      .Field("padding", &UITable::padding);
  // Unlike WidgetFields, TweenFields hands back a builder, so each tween's own fields follow the
  // shared ones.
  TweenFields(registry.Register<TweenPosition>())
      .Field("from", &TweenPosition::from)
      .Field("to", &TweenPosition::to)
      .Field("worldSpace", &TweenPosition::worldSpace);
  TweenFields(registry.Register<TweenScale>())
      .Field("from", &TweenScale::from)
      .Field("to", &TweenScale::to);
  // The angles are in degrees and may pass 360: from 0 to 720 about one axis makes two full turns,
  // but with "quaternionLerp" both ends are the same rotation and nothing turns.
  TweenFields(registry.Register<TweenRotation>())
      .Field("from", &TweenRotation::from)
      .Field("to", &TweenRotation::to)
      .Field("quaternionLerp", &TweenRotation::quaternionLerp);
  TweenFields(registry.Register<TweenColor>())
      .Field("from", &TweenColor::from)
      .Field("to", &TweenColor::to);
  // Both ends default to 1. Going from 1 to 0, a factor of 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
  TweenFields(registry.Register<TweenAlpha>())
      .Field("from", &TweenAlpha::from)
      .Field("to", &TweenAlpha::to);
}

}  // namespace uikit

/*
 * Binds the interactive widget types to the component registry in one pass, pairing member
 * pointers with the string names they are configured under. Each Register call opens an entry for
 * one type, and the calls chained to it add that type's members: Field for plain settings, Link
 * for references such as a label or scroll view. Nothing is created or run here, and the function
 * keeps no state of its own.
 */
#include "ui/interactive/InteractiveComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"
#include "ui/interactive/AutoScroll.h"
#include "ui/interactive/CommonWordsAnim.h"
#include "ui/interactive/DialogLabel.h"
#include "ui/interactive/UIActivator.h"
#include "ui/interactive/UIButtonAnima.h"
#include "ui/interactive/UICenterOn.h"
#include "ui/interactive/UIDelayNotify.h"
#include "ui/interactive/UINoBounds.h"
#include "ui/interactive/UIPlayPanel.h"
#include "ui/interactive/UIPopupButton.h"
#include "ui/interactive/UISelfDeactive.h"
#include "ui/interactive/UISelfDestory.h"
#include "uikit/ComponentFields.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIScrollView.h"
#include "uikit/UIWidget.h"

namespace ui {

void RegisterInteractiveComponents(engine::ComponentRegistry& registry) {
  using uikit::Enum;
  // The string names are separate from the C++ ones: `template` is a reserved word, so that name
  // is bound to `templateObject`. Renaming a member is therefore harmless to configured data,
  // while changing a string is not.
  registry.Register<UIPopupButton>()
      .Field("position", Enum<UIPopupButton>(&UIPopupButton::position, {0, 1, 2}))
      .Field("items", &UIPopupButton::items)
      .Field("yPadding", &UIPopupButton::yPadding)
      .Link("HideSprite", &UIPopupButton::HideSprite)
      .Link("PopupSprite", &UIPopupButton::PopupSprite)
      .Link("template", &UIPopupButton::templateObject);
  registry.Register<UIButtonAnima>()
      .Field("pressedTrue", &UIButtonAnima::pressedTrue)
      .Field("pressedFalse", &UIButtonAnima::pressedFalse)
      .Field("durationTrue", &UIButtonAnima::durationTrue)
      .Field("durationFalse", &UIButtonAnima::durationFalse)
      .Link("tweenTarget", &UIButtonAnima::tweenTarget);
  registry.Register<UICenterOn>()
      .Field("handleX", &UICenterOn::handleX)
      .Field("handleY", &UICenterOn::handleY)
      .Field("CenterOn", &UICenterOn::CenterOn)
      .Link("target", &UICenterOn::target);
  registry.Register<AutoScroll>()
      .Link("scrollview", &AutoScroll::scrollview)
      .Link("mPanel", &AutoScroll::mPanel);
  registry.Register<UIActivator>()
      .Field("anyOf", &UIActivator::anyOf)
      .Field("whenHidden", &UIActivator::whenHidden)
      .Link("objects", &UIActivator::objects)
      .Link("targets", &UIActivator::targets);
  registry.Register<UIPlayPanel>();
  registry.Register<UIDelayNotify>()
      .Field("waitFrames", &UIDelayNotify::waitFrames)
      .Field("m_invokeCount", &UIDelayNotify::m_invokeCount);
  registry.Register<UISelfDeactive>().Field("_LifeTime", &UISelfDeactive::_LifeTime);
  registry.Register<UISelfDestory>().Field("_LifeTime", &UISelfDestory::_LifeTime);
  registry.Register<UINoBounds>();
  // Only the settings are bound; `currentLines`, `isWriting` and `waitingNext` are progress state
  // and stay out. `charsPerSecond` is a rate: 40 gives 0.025 seconds per character.
  registry.Register<DialogLabel>()
      .Field("charsPerSecond", &DialogLabel::charsPerSecond)
      .Field("maxLines", &DialogLabel::maxLines);
  // `speed` is an interval, unlike the rate in DialogLabel: 0.1 shows ten characters a second, and
  // a larger value is slower.
  registry.Register<CommonWordsAnim>()
      .Field("speed", &CommonWordsAnim::speed)
      .Link("label", &CommonWordsAnim::label);
}

}  // namespace ui

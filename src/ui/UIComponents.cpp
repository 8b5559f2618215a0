/*
 * Makes this namespace's components known to the engine's registry and binds the listed field
 * names to the members they fill. Plain values go through Field, references to objects and
 * components through Link, and enum members through Enum with a list of their integer values.
 * Tweens pass through TweenFields first, and their own fields are chained onto its result. The
 * last four calls hand the same registry on to the registration functions of the other component
 * groups.
 */
#include "ui/UIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"
#include "ui/CommonTwColor.h"
#include "ui/MotionComponents.h"
#include "ui/ScreenLayoutComponents.h"
#include "ui/TweenLineRenderer.h"
#include "ui/TweenMeshColor.h"
#include "ui/TweenNumberLabel.h"
#include "ui/TweenPositionAnchor.h"
#include "ui/TweenRotation360.h"
#include "ui/TweenSpriteAlpha.h"
#include "ui/TweenSpriteRenderAlpha.h"
#include "ui/TweenUVAnim.h"
#include "ui/UIBoundsAnchor.h"
#include "ui/UIList.h"
#include "ui/interactive/InteractiveComponents.h"
#include "ui/UIResizedSnap.h"
#include "ui/UIScaledSnap.h"
#include "ui/UITableResizeBackground.h"
#include "ui/WidgetAlphaAnim.h"
#include "ui/render/EffectComponents.h"
#include "uikit/ComponentFields.h"

namespace ui {

void RegisterComponents(engine::ComponentRegistry& registry) {
  using uikit::Enum;
  using uikit::TweenFields;
  // TweenFields takes the fresh registration and returns something that Field can be chained on,
  // so the fields written here are just those particular to the tween.
  TweenFields(registry.Register<TweenMeshColor>())
      .Field("from", &TweenMeshColor::from)
      .Field("to", &TweenMeshColor::to);
  TweenFields(registry.Register<TweenRotation360>())
      .Field("from", &TweenRotation360::from)
      .Field("to", &TweenRotation360::to);
  TweenFields(registry.Register<TweenSpriteAlpha>())
      .Field("from", &TweenSpriteAlpha::from)
      .Field("to", &TweenSpriteAlpha::to)
      .Field("curAlpha", &TweenSpriteAlpha::curAlpha);
  TweenFields(registry.Register<TweenSpriteRenderAlpha>())
      .Field("from", &TweenSpriteRenderAlpha::from)
      .Field("to", &TweenSpriteRenderAlpha::to);
  TweenFields(registry.Register<TweenUVAnim>())
      .Field("from", &TweenUVAnim::from)
      .Field("to", &TweenUVAnim::to)
      .Field("mUVAnimType", Enum<TweenUVAnim>(&TweenUVAnim::mUVAnimType, {0, 1, 2, 3, 4, 5}));
  TweenFields(registry.Register<TweenLineRenderer>())
      .Field("posIndex", &TweenLineRenderer::posIndex)
      .Field("from", &TweenLineRenderer::from)
      .Field("to", &TweenLineRenderer::to);
  TweenFields(registry.Register<TweenNumberLabel>())
      .Field("from", &TweenNumberLabel::from)
      .Field("to", &TweenNumberLabel::to);
  TweenFields(registry.Register<TweenPositionAnchor>())
      .Field("from", &TweenPositionAnchor::from)
      .Field("to", &TweenPositionAnchor::to);
  // No field is bound here; the call registers the type alone.
  registry.Register<CommonTwColor>();
  registry.Register<WidgetAlphaAnim>().Field("alpha", &WidgetAlphaAnim::alpha);
  using Table = UITableResizeBackground;
  // mHeight is not bound, because Reposition writes it as a result when the object has a sprite.
  // The numbers for direction follow the enum's implicit values, Down 0 and Up 1.
  registry.Register<Table>()
      .Field("columns", &Table::columns)
      .Field("direction", Enum<Table>(&Table::direction, {0, 1}))
      .Field("sorting", Enum<Table>(&Table::sorting, {0, 1, 2, 3, 4}))
      .Field("hideInactive", &Table::hideInactive)
      .Field("keepWithinPanel", &Table::keepWithinPanel)
      .Field("padding", &Table::padding)
      .Field("center", &Table::center)
      .Field("sorted", &Table::sorted);
  // The name "template" is a C++ keyword, so the member behind it has to be called templateObject.
  // The members are plain data: writing itemCount does not by itself add or remove items, which
  // happens at the next Resize or Reposition.
  registry.Register<UIList>()
      .Field("columns", &UIList::columns)
      .Field("direction", Enum<UIList>(&UIList::direction, {0, 1}))
      .Link("template", &UIList::templateObject)
      .Field("itemCount", &UIList::itemCount)
      .Field("renameControl", &UIList::renameControl)
      .Field("keepWithinPanel", &UIList::keepWithinPanel)
      .Field("padding", &UIList::padding)
      .Field("alignCenter", &UIList::alignCenter);
  // The nine numbers for side match the enumerators of Side, from BottomLeft at 0 to Center at 8,
  // so adding or reordering sides must be matched here. If both container and widgetContainer are
  // set, container wins, since Start takes the widget's object only when container is empty. An
  // empty uiCamera is looked up by the object's layer.
  registry.Register<UIBoundsAnchor>()
      .Field("side", Enum<UIBoundsAnchor>(&UIBoundsAnchor::side, {0, 1, 2, 3, 4, 5, 6, 7, 8}))
      .Field("boundsPivot",
             Enum<UIBoundsAnchor>(&UIBoundsAnchor::boundsPivot, {0, 1, 2, 3, 4, 5, 6, 7, 8}))
      .Field("runOnlyOnce", &UIBoundsAnchor::runOnlyOnce)
      .Field("relativeOffset", &UIBoundsAnchor::relativeOffset)
      .Field("pixelOffset", &UIBoundsAnchor::pixelOffset)
      .Link("uiCamera", &UIBoundsAnchor::uiCamera)
      .Link("container", &UIBoundsAnchor::container)
      .Link("widgetContainer", &UIBoundsAnchor::widgetContainer);
  // Both members are inherited through ContainerSnap, so these are pointers to members of a base
  // class, although they are written with the derived name. The same holds for UIScaledSnap below.
  registry.Register<UIResizedSnap>()
      .Field("runOnlyOnce", &UIResizedSnap::runOnlyOnce)
      .Link("container", &UIResizedSnap::container);
  registry.Register<UIScaledSnap>()
      .Field("runOnlyOnce", &UIScaledSnap::runOnlyOnce)
      .Link("container", &UIScaledSnap::container);
  RegisterEffectComponents(registry);
  RegisterScreenLayoutComponents(registry);
  RegisterMotionComponents(registry);
  RegisterInteractiveComponents(registry);
}

}  // namespace ui

/*
 * Tells the component registry which layout and screen-fitting components exist and which of their
 * members go by which name. It is one run of independent registrations; no component is created
 * and no layout is done here.
 */
#include "ui/ScreenLayoutComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/AdjustBGSize.h"
#include "ui/AdjustGridSize.h"
#include "ui/AdjustPanelOffset.h"
#include "ui/AdjustScrollViewSize.h"
#include "ui/AdjustSpriteSize.h"
#include "ui/CommonBangsAdjust.h"
#include "ui/CommonHorizontalGrid.h"
#include "ui/CommonVerticalGrid.h"
#include "ui/FitScreen.h"
#include "ui/PimMark.h"
#include "ui/PimRightAlign.h"
#include "ui/UIAutoLayout.h"
#include "ui/UIContentSize.h"
#include "uikit/ComponentFields.h"

namespace ui {

void RegisterScreenLayoutComponents(engine::ComponentRegistry& registry) {
  using uikit::Enum;
  // The list 0 to 8 has one number for each of the nine alignments that UIAutoLayout::Layout
  // places. A new alignment needs its number here as well as a case in both switches there.
  registry.Register<UIAutoLayout>()
      .Field("aligment", Enum<UIAutoLayout>(&UIAutoLayout::aligment, {0, 1, 2, 3, 4, 5, 6, 7, 8}))
      .Field("direction", Enum<UIAutoLayout>(&UIAutoLayout::direction, {0, 1}))
      .Field("padding", &UIAutoLayout::padding)
      .Link("selfWidget", &UIAutoLayout::selfWidget);
  // The name strings are separate from the member names, so renaming a member does not rename its
  // field; "drection" is spelled the same in both.
  registry.Register<UIContentSize>()
      .Field("drection", Enum<UIContentSize>(&UIContentSize::drection, {0, 1}))
      .Link("selfWidget", &UIContentSize::selfWidget)
      .Link("autoLayout", &UIContentSize::autoLayout);
  registry.Register<CommonHorizontalGrid>()
      .Field("padding", &CommonHorizontalGrid::padding)
      .Field("alignment", Enum<CommonHorizontalGrid>(&CommonHorizontalGrid::alignment, {0, 1, 2, 3}))
      .Field("running", &CommonHorizontalGrid::running);
  registry.Register<CommonVerticalGrid>()
      .Field("padding", &CommonVerticalGrid::padding)
      .Field("running", &CommonVerticalGrid::running);
  registry.Register<AdjustBGSize>().Link("m_camera", &AdjustBGSize::m_camera);
  // Registered by type alone, with no named fields.
  registry.Register<AdjustGridSize>();
  registry.Register<AdjustPanelOffset>().Field("offset", &AdjustPanelOffset::offset);
  registry.Register<AdjustScrollViewSize>();
  registry.Register<AdjustSpriteSize>();
  registry.Register<FitScreen>();
  registry.Register<CommonBangsAdjust>().Field(
      "location", Enum<CommonBangsAdjust>(&CommonBangsAdjust::location, {0, 1, 2, 3}));
  // The plain numbers go in as fields and the two references as links. A link to uiCamera may be
  // left out, since Place then finds the camera by the object's layer; without a host, Place does
  // nothing.
  registry.Register<PimMark>()
      .Field("index", &PimMark::index)
      .Field("maxIndex", &PimMark::maxIndex)
      .Field("offset", &PimMark::offset)
      .Link("host", &PimMark::host)
      .Link("uiCamera", &PimMark::uiCamera);
  // The last two members have no field name: processBar is normally found by Start and oldWidth is
  // Align's own record of the last width, so they are only listed for copying.
  registry.Register<PimRightAlign>()
      .Link("host", &PimRightAlign::host)
      .Link("uiCamera", &PimRightAlign::uiCamera)
      .Copy(&PimRightAlign::processBar)
      .Copy(&PimRightAlign::oldWidth);
}

}  // namespace ui

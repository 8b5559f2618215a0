/*
 * Arranges the visible child widgets of a container in a row or a column at one of nine
 * alignments. A first pass gathers the widgets and adds up their sizes; the padding is then cut
 * down if they would not fit, and a second pass places them from those totals. Places are measured
 * from the middle of the container, with y growing upwards.
 */
#include "ui/UIAutoLayout.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "ui/UIContentSize.h"

namespace ui {
namespace {

struct LaidOut {
  uikit::UIWidget* widget;
  float stepW;  // size of the child before it in child order (0 for the first visible one)
  float stepH;
};

}  // namespace

void UIAutoLayout::Layout() {
  if (!selfWidget) selfWidget = gameObject().GetComponent<uikit::UIWidget>();
  const uikit::UIWidget* self = selfWidget.get();
  if (self == nullptr) return;
  const float W = static_cast<float>(self->width);
  const float H = static_cast<float>(self->height);
  engine::Transform& t = transform();

  std::vector<LaidOut> visible;
  float sumW = 0;
  float sumH = 0;
  for (int c = 0; c < t.childCount(); ++c) {
    auto* w = t.GetChild(c)->gameObject().GetComponent<uikit::UIWidget>();
    // Skipped children keep their place and pivot and add nothing to the totals.
    if (w == nullptr || !w->isVisible()) continue;
    const int i = static_cast<int>(visible.size());
    float stepW = 0;
    float stepH = 0;
    if (i > 0) {
      if (auto* before = t.GetChild(i - 1)->gameObject().GetComponent<uikit::UIWidget>()) {
        stepW = static_cast<float>(before->width);
        stepH = static_cast<float>(before->height);
      }
    }
    // The formulas below give the place of a child's upper left corner, which holds only with this
    // pivot.
    w->pivot = uikit::UIWidget::Pivot::TopLeft;
    visible.push_back({w, stepW, stepH});
    sumW += static_cast<float>(w->width);
    sumH += static_cast<float>(w->height);
  }
  const int n = static_cast<int>(visible.size());
  const bool vertical = direction == Direction::Vertical;
  const auto* sizer = gameObject().GetComponent<UIContentSize>();
  // An enabled UIContentSize on the same object keeps the padding as set. Needing two children
  // also keeps the division below from being by zero.
  if ((sizer == nullptr || !sizer->enabled()) && padding != 0 && n >= 2) {
    const float room = (vertical ? H - sumH : W - sumW) / static_cast<float>(n - 1);
    // Four children of 90 in a width of 300 leave (300 - 360) / 3 = -20, so they overlap by 20 and
    // just fit. The smaller value is stored in the member and so stays for later calls.
    if (room < padding) padding = room;
  }

  const float p = padding;
  const float d = static_cast<float>(n - 1);
  using A = Alignment;
  for (int i = 0; i < n; ++i) {
    const LaidOut& item = visible[static_cast<std::size_t>(i)];
    const float w = static_cast<float>(item.widget->width);
    const float h = static_cast<float>(item.widget->height);
    const float fi = static_cast<float>(i);
    // This corner centres the child on the container's middle; the cases below replace only the
    // coordinate they align.
    float x = -w / 2;
    float y = h / 2;
    if (!vertical) {
      const float fromLeft = -W / 2 + (item.stepW + p) * fi;
      // Three children of 100 with padding 10 span 320, so they start at -160, -50 and 60.
      const float centred = (item.stepW + p) * fi - (sumW + p * d) / 2;
      const float fromRight = W / 2 - sumW - p * d + (item.stepW + p) * fi;
      switch (aligment) {
        case A::LEFT: x = fromLeft; break;
        case A::LEFTTOP: x = fromLeft; y = H / 2; break;
        case A::TOP: x = centred; y = H / 2; break;
        case A::RIGHTTOP: x = fromRight; y = H / 2; break;
        case A::RIGHT: x = fromRight; break;
        // The corner is the upper one, so the child's own height is added to rest its lower edge
        // on the bottom.
        case A::RIGHTBOTTOM: x = fromRight; y = -H / 2 + h; break;
        case A::BOTTOM: x = centred; y = -H / 2 + h; break;
        case A::LEFTBOTTOM: x = fromLeft; y = -H / 2 + h; break;
        case A::CENTER: x = centred; break;
      }
    } else {
      const float step = (item.stepH + p) * fi;
      // The height H cancels out: two children of 40 with padding 20 span 100 and have their tops
      // at 50 and -10.
      const float middle = H / 2 - (H - sumH - p * d) / 2 - step;
      const float fromTop = H / 2 - step;
      // The whole column is moved down by the free height: in a height of 200 the same two have
      // their tops at 0 and -60, so the last ends at -100.
      const float fromBottom = H / 2 - (H - sumH - p * d) - step;
      switch (aligment) {
        case A::LEFT: x = -W / 2; y = middle; break;
        case A::LEFTTOP: x = -W / 2; y = fromTop; break;
        case A::TOP: y = fromTop; break;
        case A::RIGHTTOP: x = W / 2 - w; y = fromTop; break;
        case A::RIGHT: x = W / 2 - w; y = middle; break;
        case A::RIGHTBOTTOM: x = W / 2 - w; y = fromBottom; break;
        case A::BOTTOM: y = fromBottom; break;
        case A::LEFTBOTTOM: x = -W / 2; y = fromBottom; break;
        case A::CENTER: y = middle; break;
      }
    }
    item.widget->transform().setLocalPosition({x, y, 0});
  }
}

}  // namespace ui

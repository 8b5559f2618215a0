#pragma once

#include <vector>

#include "engine/scene/Transform.h"
#include "uikit/UIWidget.h"

namespace ui {

// The widgets of the direct children that are active themselves, in child order: what the two
// simple grids line up.
std::vector<uikit::UIWidget*> GridChildren(engine::Transform& parent);

}  // namespace ui

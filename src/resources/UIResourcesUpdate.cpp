/*
 * Writes progress and status text into child widgets that are looked up by path at the time of
 * use, skipping those that aren't found.
 */
#include "resources/UIResourcesUpdate.h"

#include <cstdio>

#include "uikit/ChildPath.h"

namespace resources {

uikit::UILabel* UIResourcesUpdate::label_plan() {
  return uikit::ResolveChildPath(*this, plan_, label_planPath);
}
uikit::UILabel* UIResourcesUpdate::label_progress() {
  return uikit::ResolveChildPath(*this, percent_, label_progressPath);
}
uikit::UIProgressBar* UIResourcesUpdate::m_progress() {
  return uikit::ResolveChildPath(*this, bar_, m_progressPath);
}

void UIResourcesUpdate::SetProgress(float progress) {
  if (auto* bar = m_progress()) bar->setValue(progress);
  if (auto* label = label_progress()) {
    char text[32];
    // The doubled percent sign prints a single one: a progress of 0.5 gives "50.00%".
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(progress) * 100.0);
    label->text = text;
  }
}

void UIResourcesUpdate::SetText(const std::string& text) {
  if (auto* label = label_plan()) label->text = text;
}

}  // namespace resources

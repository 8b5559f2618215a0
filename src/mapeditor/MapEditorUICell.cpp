/*
 * Stores an entry's ID and text, resolving the label link first if needed.
 */
#include "mapeditor/MapEditorUICell.h"

#include "uikit/UILabel.h"

namespace mapeditor {

void MapEditorUICell::Show(int id, const std::string& text) {
  links.Resolve(*this);
  index = id;
  if (uikit::UILabel* l = label.get()) l->text = text;
}

}  // namespace mapeditor

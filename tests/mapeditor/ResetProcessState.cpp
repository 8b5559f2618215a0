// Every test of this program starts from the process's launch state.
#include "ResourcesState.h"
#include "mapeditor/MapEditorBlock.h"

namespace {

void ResetEditorState() {
  testsupport::ResetResourcesState();
  mapeditor::MapEditorBlock::isShowUISub.fill(true);
  mapeditor::MapEditorBlock::isMapTest = false;
}

const bool kReset = testsupport::ResetAroundEveryTest(&ResetEditorState);

}  // namespace

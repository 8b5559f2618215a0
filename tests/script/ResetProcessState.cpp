// Every test of this program starts from the process's launch state.
#include "ResourcesState.h"
#include "script/gameutil/GameLuaInterface.h"

namespace {

void ResetScriptState() {
  testsupport::ResetResourcesState();
  script::GameLuaInterface::m_rayLength = 2000;
  script::GameLuaInterface::m_screenCenterPos = {0.5f, 0.5f, 0};
}

const bool kReset = testsupport::ResetAroundEveryTest(&ResetScriptState);

}  // namespace

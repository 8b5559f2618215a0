#pragma once

#include "ProcessState.h"
#include "resources/ResourcesManager.h"

namespace testsupport {

// The host layers' state (ResetHostState) and the resource facade's modes back as at launch.
inline void ResetResourcesState() {
  ResetHostState();
  resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
  resources::ResourcesManager::m_RealtimeResources = false;
  resources::ResourcesManager::m_ReaktimeConfig = false;
}

}  // namespace testsupport

/*
 * Begins the analytics session, then requests the "UpdateGame" scene; the null callback replaces
 * any scene callback stored before.
 */
#include "startup/Default.h"

#include "host/AnalyticsEvents.h"
#include "host/VelGlobal.h"
#include "services/VelSceneManager.h"

namespace startup {

void Default::Start() {
  host::AnalyticsEvents::StartSession(host::VelGlobal::TDGAAppId, host::VelGlobal::TDGAAppChannel);
  StartGame();
}

void Default::StartGame() {
  services::VelSceneManager::GetInstance(engine()).LoadScene("UpdateGame", nullptr);
}

}  // namespace startup

#include "startup/Default.h"

#include "services/VelSceneManager.h"

namespace startup {

// The analytics start belongs to the analytics service, which has no receiver of its own yet.
void Default::Start() {
  StartGame();
}

void Default::StartGame() {
  services::VelSceneManager::GetInstance(engine()).LoadScene("UpdateGame", nullptr);
}

}  // namespace startup

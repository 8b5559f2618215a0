/*
 * Creates the UI root from its template if the active scene has none, then runs the script host's
 * start-up as a task that continues over later frames.
 */
#include "host/MainGame.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "host/EntryPoint.h"
#include "uikit/UIRoot.h"

namespace host {

void MainGame::Start() {
  bool hasRoot = false;
  for (const auto& root : engine().scenes().activeScene().roots())
    hasRoot = hasRoot || root->GetComponentInChildren<uikit::UIRoot>(true) != nullptr;
  if (!hasRoot) {
    if (auto ui = engine::Templates::Instantiate(engine(), "Prefabs/UI_Root(2D)")) {
      std::string name = ui->name();
      // The suffix has 7 characters: UI_Root(2D)(Clone) becomes UI_Root(2D).
      if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
      ui->setName(std::move(name));
    }
  }
  StartTask(Run());
}

engine::Task MainGame::Run() { co_await EntryPoint::Instance(engine()).Initialize(); }

}  // namespace host

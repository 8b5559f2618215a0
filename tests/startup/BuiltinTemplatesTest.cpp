// Every control of the built-in templates can be touched: the UI camera's ray finds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "resources/ResourcesComponents.h"
#include "services/ServiceComponents.h"
#include "startup/StartupComponents.h"
#include "uikit/UIButton.h"
#include "uikit/UICamera.h"
#include "uikit/UIInput.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UIProgressBar.h"
#include "uikit/UISlider.h"
#include "uikit/UIToggle.h"

namespace {

namespace fs = std::filesystem;

// Puts each built-in screen under the UI root and casts a ray at the centre of every control on
// it. The templates mix components from several modules, so all four sets are registered before
// anything is instantiated.
class BuiltinTemplates : public testsupport::EngineFixture {
 protected:
  BuiltinTemplates() {
    uikit::RegisterComponents(engine().registry());
    services::RegisterServiceComponents(engine().registry());
    resources::RegisterResourcesComponents(engine().registry());
    startup::RegisterStartupComponents(engine().registry());
  }

  // The templates of the built-in folder, as "Prefabs/<name>".
  std::vector<std::string> Templates() {
    std::vector<std::string> out;
    const fs::path folder = fs::path(engine().builtin().root()) / "Prefabs";
    // Folder order is unspecified, so no check may depend on which template comes first.
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      const std::string suffix = ".prefab.json";
      // The strict size comparison leaves out a file named only by the suffix.
      // "UI_Root(2D).prefab.json" becomes "Prefabs/UI_Root(2D)".
      if (name.size() > suffix.size() && name.ends_with(suffix))
        out.push_back("Prefabs/" + name.substr(0, name.size() - suffix.size()));
    }
    return out;
  }

  // The objects below `root` that a player presses or drags.
  static void Controls(engine::GameObject& root, std::vector<engine::GameObject*>& out) {
    // One test for all four types adds an object once even if it carries several of them.
    if (root.GetComponent<uikit::UIButton>() != nullptr ||
        root.GetComponent<uikit::UIInput>() != nullptr ||
        root.GetComponent<uikit::UIToggle>() != nullptr ||
        root.GetComponent<uikit::UISlider>() != nullptr) {
      out.push_back(&root);
    }
    // Children are visited below a control as well, and whether an object is active is not looked
    // at.
    for (const auto& child : root.children()) Controls(*child, out);
  }

  testsupport::LogCapture log_;
};

TEST_F(BuiltinTemplates, EveryControlIsHitAtItsCentre) {
  auto uiRoot = engine::Templates::Instantiate(engine(), "Prefabs/UI_Root(2D)", nullptr);
  ASSERT_TRUE(uiRoot);
  const std::vector<std::string> templates = Templates();
  // Guards against a wrong or empty folder, with which the loop would pass without testing
  // anything.
  ASSERT_GE(templates.size(), 4u);
  std::size_t controls = 0;
  for (const std::string& path : templates) {
    // The root already stands as the parent of every screen.
    if (path == "Prefabs/UI_Root(2D)") continue;
    auto screen = engine::Templates::Instantiate(engine(), path, uiRoot.get());
    ASSERT_TRUE(screen) << path;
    Frames(2);  // widgets size their colliders
    std::vector<engine::GameObject*> found;
    Controls(*screen, found);
    for (engine::GameObject* control : found) {
      ++controls;
      const std::vector<uikit::UICamera*> cameras = uikit::UICamera::list(engine());
      ASSERT_FALSE(cameras.empty());
      // The control's world position is projected by the first UI camera, and only x and y go back
      // into the ray.
      const engine::Vector3 at =
          cameras.front()->cachedCamera()->WorldToScreenPoint(control->transform().position());
      const auto hit = uikit::UICamera::Raycast(engine(), {at.x, at.y});
      ASSERT_TRUE(hit.has_value()) << path << ": " << control->name() << " cannot be touched";
      // Hitting something is not enough: a collider of another object lying in front of the
      // control would take the touch, so the object itself is compared.
      EXPECT_EQ(&hit->collider->gameObject(), control) << path << ": " << control->name();
    }
    // The screen has to be gone before the next one is built, or its colliders could catch rays
    // meant for that one.
    screen->Destroy();
    Frame();
  }
  EXPECT_GE(controls, 5u);  // the login input and buttons, the message box's two buttons
}

}  // namespace

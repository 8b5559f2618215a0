/*
 * Checks that script components can be created from their registered names and have their fields
 * set from named values.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "script/HUDFPS.h"
#include "script/ScriptComponents.h"

namespace {

class ScriptComponents : public testsupport::EngineFixture {};

TEST_F(ScriptComponents, CreatedAndConfiguredByName) {
  // Registration has to come first, since AddComponent below looks the types up by name.
  script::RegisterScriptComponents(engine().registry());
  auto object = engine::GameObject::Create(engine(), "o");
  for (const char* name : {"VelTimerManager", "VelThreadManager", "HUDFPS"}) {
    engine::Component* component = object->AddComponent(name);
    ASSERT_NE(component, nullptr) << name;
    EXPECT_EQ(component->typeName(), name);
  }
  auto* hud = object->GetComponent<script::HUDFPS>();
  // 2.0 is exact as a float, so the check can use plain equality.
  engine().registry().Configure(*hud, {{"updateInterval", 2.0}});
  EXPECT_EQ(hud->updateInterval, 2.0f);
}

}  // namespace

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "engine/scene/GameObject.h"
#include "services/CommonUserData.h"
#include "services/VelGizmosManager.h"

namespace {

using engine::Vector3;

class Bindings : public scripttest::ScriptFixture {
 protected:
  Bindings() {
    for (const char* name : {"Menu", "Battle"}) {
      engine().scenes().RegisterBuilder(name, [name](engine::Engine& e) {
        engine::GameObject::Create(e, std::string(name) + "Root");
      });
    }
  }
  void Check(const std::vector<std::pair<std::string, std::string>>& cases) {
    for (const auto& [expression, expected] : cases) {
      EXPECT_EQ(Eval(expression), expected) << expression;
    }
  }
};

TEST_F(Bindings, SceneObjectsAndTransforms) {
  ASSERT_TRUE(
      Run("root = GameObject.New('root') child = GameObject.New('child')\n"
          "child.transform:SetParent(root.transform)\n"
          "root.transform.position = Vector3.New(1, 2, 3)\n"
          "child.transform.localPosition = Vector3.New(0, 1, 0)\n"
          "child.transform.localScale = {x = 2, y = 2, z = 2}"));
  Check({
      {"GameObject.Find('root').name, GameObject.Find('root/child').name", "root|child"},
      {"GameObject.Find('nobody')", "nil"},
      {"tostring(child.transform.position)", "Vector3(1.0, 3.0, 3.0)"},
      {"tostring(child.transform.lossyScale)", "Vector3(2.0, 2.0, 2.0)"},
      {"root.transform.childCount, root.transform:GetChild(0).name, root.transform:GetChild(1)",
       "1|child|nil"},
      {"root.transform:Find('child') == child.transform, child.transform.parent == root.transform",
       "true|true"},
      {"child.transform.root == root.transform, child.transform.gameObject == child", "true|true"},
      {"tostring(root.transform:TransformPoint(Vector3.New(1, 0, 0)))", "Vector3(2.0, 2.0, 3.0)"},
      {"tostring(root.transform:TransformPoint())", "Vector3(1.0, 2.0, 3.0)"},  // missing: zero
      {"root.transform.eulerAngles = Vector3.New(0, 90, 0) "
       "return math.floor(root.transform.eulerAngles.y + 0.5)",
       "90"},
      {"child:SetActive(false) return child.activeSelf, child.activeInHierarchy, root.activeSelf",
       "false|false|true"},
      {"child.layer = 5 child.tag = 'Player' return child.layer, child.tag, "
       "child:CompareTag('Player')",
       "5|Player|true"},
      {"child.transform.parent = nil return child.transform.parent, root.transform.childCount",
       "nil|0"},
      {"child.name = 'renamed' return GameObject.Find('renamed')", "nil"},  // inactive
      {"child:SetActive(true) return GameObject.Find('renamed').name", "renamed"},
      {"root:GetInstanceID() == GameObject.Find('root'):GetInstanceID()", "true"},
  });
}

TEST_F(Bindings, ComponentsByTypeName) {
  ASSERT_TRUE(Run("cell = GameObject.New('cell') data = cell:AddComponent('CommonUserData')"));
  Check({
      {"getmetatable(data) == CommonUserData, data.gameObject == cell", "true|true"},
      {"data.strValue, data.intValue, data.floatValue, data.offsetX, data.offsetY", "|0|0|0|0"},
      {"data.strValue = '3_4' data.intValue = 7.9 data.floatValue = 0.5 data.offsetX = -1 "
       "return cell:GetComponent('CommonUserData').strValue, data.intValue, data.floatValue, "
       "data.offsetX",
       "3_4|7|0.5|-1"},
      {"cell:GetComponent('Transform') == cell.transform", "true"},
      {"cell:GetComponent('ObjectDontDestroy')", "nil"},
      {"getmetatable(cell:AddComponent('ObjectDontDestroy')) == ObjectDontDestroy", "true"},
      {"data:GetComponent('ObjectDontDestroy').enabled", "true"},
      {"cell:AddComponent('NoSuchThing')", "nil"},
      {"GameObject.New('parent').transform:Find('x')", "nil"},
      {"cell.transform:SetParent(GameObject.Find('parent').transform) "
       "return GameObject.Find('parent'):GetComponentInChildren('CommonUserData') == data",
       "true"},
  });
  EXPECT_TRUE(capture.Contains("unknown component type \"NoSuchThing\""));
  auto* cell = engine().scenes().Find("parent/cell");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetComponent<services::CommonUserData>()->strValue, "3_4");
}

TEST_F(Bindings, DestroyedObjectsReadIsnil) {
  ASSERT_TRUE(Run("go = GameObject.New('doomed') data = go:AddComponent('CommonUserData')"));
  Check({
      {"go.isnil, data.isnil", "false|false"},
      {"Object.Destroy(data) return go.isnil, data.isnil, go:GetComponent('CommonUserData')",
       "false|true|nil"},
      {"GameObject.Destroy(go) return go.isnil, Debug.GetObjectCount() > 0", "true|true"},
      {"go:SetActive(true)", "error: GetObj: the GameObject has been destroyed"},
      {"go == data", "true"},  // both destroyed
      {"Object.Destroy(nil)", ""},
  });
}

TEST_F(Bindings, TimeScreenApplicationAndPreferences) {
  Frame(0.25);
  Frame(0.25);
  engine().screen().SetResolution(1920, 1080);
  Check({
      {"Time.deltaTime, Time.unscaledDeltaTime, Time.frameCount", "0.25|0.25|2"},
      {"Time.timeScale = 2 return Time.timeScale, Time.get_timeScale()", "2|2"},
      {"Screen.width, Screen.height, Screen.dpi", "1920|1080|160"},
      {"Application.platform == RuntimePlatform.Android", "true"},
      {"Application.persistentDataPath == '" + (temp / "") + "'", "true"},
      {"PlayerPrefs.SetInt('level', 3) PlayerPrefs.SetFloat('volume', 0.5) "
       "PlayerPrefs.SetString('who', 'me') PlayerPrefs.Save() "
       "return PlayerPrefs.GetInt('level', 0), PlayerPrefs.GetFloat('volume', 0), "
       "PlayerPrefs.GetString('who', ''), PlayerPrefs.GetString('none', 'dflt')",
       "3|0.5|me|dflt"},
      {"PlayerPrefs.HasKey('level'), PlayerPrefs.DeleteKey('level'), PlayerPrefs.HasKey('level')",
       "true|nil|false"},
      {"Application.Quit()", ""},
  });
  EXPECT_DOUBLE_EQ(engine().time().timeScale(), 2);
  EXPECT_TRUE(engine().application().IsQuitRequested());
  EXPECT_EQ(Eval("Time.deltaTime = 1 return"),
            "error: test:2: Time: 'deltaTime' is not a writable property");
  EXPECT_EQ(Eval("Time.custom = 1 return Time.custom, Time.deltaTime"), "1|0.25");
}

TEST_F(Bindings, SceneManagerCallsTheCallbackOnEveryLaterLoad) {
  ASSERT_TRUE(
      Run("Loaded = {}\n"
          "function OnLoaded(name) Loaded[#Loaded + 1] = name end\n"
          "VelSceneManager.GetInstance():LoadScene('Menu', OnLoaded)"));
  Frame();
  engine().scenes().LoadSceneNow("Battle");
  ASSERT_TRUE(Run("VelSceneManager.GetInstance():LoadScene('Menu', 'not a function')"));
  Frame();
  EXPECT_EQ(Eval("table.concat(Loaded, ',')"), "Menu,Battle");
  EXPECT_NE(engine().scenes().Find("MenuRoot"), nullptr);
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(Bindings, LuaLoadSceneKeepsAnyCallback) {
  ASSERT_TRUE(
      Run("Loaded = {}\n"
          "GameUtil.LuaLoadScene('Battle', function(name) Loaded[#Loaded + 1] = name end)"));
  Frame();
  EXPECT_EQ(Eval("table.concat(Loaded, ',')"), "Battle");
  // A callback that is not a function is kept too: its call fails and is logged.
  ASSERT_TRUE(Run("GameUtil.LuaLoadScene('Menu', 42)"));
  Frame();
  const auto errors = capture.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("attempt to call a number value", 0), 0u) << errors[0];
  ASSERT_TRUE(Run("GameUtil.LuaLoadScene('Battle')"));  // none
  Frame();
  EXPECT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(engine().scenes().Find("BattleRoot"), nullptr);
}

TEST_F(Bindings, GizmoLinesAndTheStopwatch) {
  ASSERT_TRUE(
      Run("g = VelGizmosManager.GetInstance()\n"
          "g:DrawLine({Vector3.New(0, 0, 0), Vector3.New(1, 2, 3)})\n"
          "g:DrawLine({})\n"
          "g:StopwatchStop('before')\n"
          "g:StopwatchStart() g:StopwatchStop('section')"));
  auto& gizmos = services::VelGizmosManager::GetInstance(engine());
  ASSERT_EQ(gizmos.lines().size(), 2u);
  EXPECT_EQ(gizmos.lines()[0]->positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 2, 3}}));
  EXPECT_EQ(gizmos.lines()[1]->positionCount(), 0);
  ASSERT_TRUE(Run("g:CleanLines() g:DrawLine({{x = 5}})"));
  EXPECT_EQ(gizmos.lines().size(), 2u);
  EXPECT_EQ(gizmos.lines()[0]->positions(), (std::vector<Vector3>{{5, 0, 0}}));
  EXPECT_FALSE(gizmos.lines()[1]->gameObject().activeSelf());
  const auto infos = capture.Messages(engine::LogType::Info);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].rfind("运行时长 section=00:00:00.", 0), 0u) << infos[0];
  EXPECT_EQ(Eval("VelGizmosManager.GetInstance() == g, g.gameObject.name"),
            "true|VelGizmosManager");
}

}  // namespace

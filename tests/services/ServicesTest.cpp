/*
 * Exercises the small services: a generic singleton, a stopwatch, a scene loader, a pool of debug
 * lines and a data component filled from JSON. Time is never slept away: a lambda hands the
 * stopwatch a local variable that the test advances itself. Tests on the fixture run against an
 * engine with two tiny scenes and captured logs, and a load requested from the scene manager takes
 * effect only when Frame() runs. That is why calls and frames alternate, and why their order
 * decides which callback hears of which load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "services/CommonUserData.h"
#include "services/ServiceComponents.h"
#include "services/Singleton.h"
#include "services/Stopwatch.h"
#include "services/VelGizmosManager.h"
#include "services/VelSceneManager.h"

namespace {

using engine::Vector3;
using services::Stopwatch;
using std::chrono::nanoseconds;

class Services : public testsupport::EngineFixture {
 protected:
  Services() {
    engine::RegisterRenderComponents(engine().registry());
    services::RegisterServiceComponents(engine().registry());
    // Each scene builds one object, "inFirst" or "inSecond", by which a test can tell that it was
    // loaded. The lambda may copy the bare pointer because string literals live as long as the
    // program.
    for (const char* name : {"First", "Second"}) {
      engine().scenes().RegisterBuilder(name, [name](engine::Engine& e) {
        engine::GameObject::Create(e, std::string("in") + name);
      });
    }
  }
  testsupport::LogCapture capture;
};

// The counters are static so that they outlast an instance, while `value` belongs to one instance
// and shows whether a new one was made.
struct Counted : services::Singleton<Counted> {
  static inline int inits = 0;
  static inline int disposes = 0;
  void Init() override { ++inits; }
  void Dispose() override { ++disposes; }
  int value = 0;
};

TEST(Singleton, CreatesOnFirstUseAndAgainAfterRelease) {
  Counted::inits = 0;
  Counted& first = Counted::Instance();
  first.value = 5;
  EXPECT_EQ(&Counted::Instance(), &first);
  EXPECT_EQ(Counted::inits, 1);
  // `first` must not be used after this release. The next Instance() call builds a new object, so
  // `value` reads 0 instead of 5 and Init runs a second time.
  Counted::Release();
  EXPECT_EQ(Counted::Instance().value, 0);
  EXPECT_EQ(Counted::inits, 2);
  // Release on its own does not go through Dispose.
  EXPECT_EQ(Counted::disposes, 0);
  Counted::Release();
}

TEST(Stopwatch, TimeSpansHaveSevenFractionDigits) {
  // The fraction counts steps of 100 ns and drops the rest: 199 ns is one step, not two. 3723 s
  // splits into 1 h, 2 min and 3 s. 49 h becomes 2 days and 1 h, and the day part is written only
  // when there is one.
  const std::vector<std::pair<nanoseconds, std::string>> cases = {
      {nanoseconds(1'500'000'000), "00:00:01.5000000"},
      {nanoseconds(0), "00:00:00.0000000"},
      {nanoseconds(199), "00:00:00.0000001"},
      {nanoseconds(3'723'000'000'100), "01:02:03.0000001"},
      {std::chrono::hours(49) + std::chrono::milliseconds(250), "2.01:00:00.2500000"},
      {-nanoseconds(2'000'000'000), "-00:00:02.0000000"},
  };
  for (const auto& [span, text] : cases) EXPECT_EQ(Stopwatch::FormatTimeSpan(span), text);
}

TEST(Stopwatch, AccumulatesOnlyWhileRunning) {
  // The clock starts away from zero, so a stopwatch that returned the raw reading instead of a
  // difference would fail.
  nanoseconds now{1000};
  Stopwatch watch([&] { return now; });
  watch.Start();
  now += nanoseconds(500);
  watch.Stop();
  now += nanoseconds(9000);
  EXPECT_EQ(watch.Elapsed(), nanoseconds(500));
  // Starting again keeps the 500 ns already gathered and skips the 9000 ns spent stopped, giving
  // 500 + 100 = 600 while still running.
  watch.Start();
  now += nanoseconds(100);
  EXPECT_EQ(watch.Elapsed(), nanoseconds(600));
  watch.Restart();
  now += nanoseconds(7);
  EXPECT_EQ(watch.Elapsed(), nanoseconds(7));
}

TEST_F(Services, SceneManagerReportsEveryLaterLoadToTheLastCallback) {
  auto& manager = services::VelSceneManager::GetInstance(engine());
  EXPECT_EQ(manager.gameObject().name(), "VelSceneManager");
  std::vector<std::string> seen;
  manager.LoadScene("First", [&](const std::string& name) { seen.push_back("a:" + name); });
  EXPECT_TRUE(seen.empty());  // the load happens at the end of the frame
  Frame();
  // The manager's callback is kept after its own load, so this one adds "a:Second".
  engine().scenes().LoadSceneNow("Second");  // a load started elsewhere
  // Replaces the callback before the queued load runs, so that load is reported as "b:First" and
  // no longer to "a".
  manager.LoadScene("First", [&](const std::string& name) { seen.push_back("b:" + name); });
  Frame();
  // An empty callback clears the stored one: the load still happens, as the check for "inSecond"
  // shows, but adds nothing to `seen`.
  manager.LoadScene("Second", {});
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"a:First", "a:Second", "b:First"}));
  EXPECT_EQ(&services::VelSceneManager::GetInstance(engine()), &manager);  // survived the loads
  EXPECT_NE(engine().scenes().Find("inSecond"), nullptr);
}

TEST_F(Services, SceneManagerStopsListeningWhileDisabled) {
  auto& manager = services::VelSceneManager::GetInstance(engine());
  int calls = 0;
  manager.LoadScene("First", [&](const std::string&) { ++calls; });
  // "First" loads while the manager is disabled and goes unreported. The callback itself is kept,
  // so the single call counted comes from "Second" after enabling.
  manager.setEnabled(false);
  Frame();
  manager.setEnabled(true);
  engine().scenes().LoadSceneNow("Second");
  EXPECT_EQ(calls, 1);
}

TEST_F(Services, UnknownSceneIsLoggedAndNotReported) {
  int calls = 0;
  services::VelSceneManager::GetInstance(engine()).LoadScene("Nowhere",
                                                             [&](const std::string&) { ++calls; });
  Frame();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(capture.Contains("Scene 'Nowhere' couldn't be loaded"));
}

TEST_F(Services, GizmoLinesComeFromThePoolWithTheDebugSettings) {
  auto& gizmos = services::VelGizmosManager::GetInstance(engine());
  gizmos.DrawLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  gizmos.DrawLine({{5, 5, 5}});
  ASSERT_EQ(gizmos.lines().size(), 2u);
  // This reference is used again after CleanLines, which works because the pool keeps its
  // renderers and only deactivates their objects.
  const engine::LineRenderer& first = *gizmos.lines()[0].get();
  EXPECT_EQ(first.positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_FLOAT_EQ(first.startWidth, 0.1f);
  EXPECT_FLOAT_EQ(first.endWidth, 0.1f);
  EXPECT_EQ(first.startColor, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(first.endColor, engine::Color(0, 1, 0, 1));
  EXPECT_TRUE(first.useWorldSpace);
  const engine::GameObject& object = first.gameObject();
  EXPECT_EQ(object.name(), "line");
  EXPECT_EQ(object.parent(), &gizmos.gameObject());
  EXPECT_EQ(object.transform().localPosition(), Vector3());
  EXPECT_EQ(object.transform().localScale(), Vector3(1, 1, 1));

  gizmos.CleanLines();
  EXPECT_FALSE(object.activeSelf());
  EXPECT_FALSE(gizmos.lines()[1]->gameObject().activeSelf());
  // Drawing takes the first inactive line. Its three old points must be replaced even by an empty
  // list, or the previous shape would show again.
  gizmos.DrawLine({});
  EXPECT_EQ(gizmos.lines().size(), 2u);
  EXPECT_TRUE(object.activeSelf());  // the first line of the pool again, now empty
  EXPECT_EQ(first.positionCount(), 0);
  EXPECT_FALSE(gizmos.lines()[1]->gameObject().activeSelf());
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(Services, StopwatchLogsOnlyOnceStarted) {
  auto& gizmos = services::VelGizmosManager::GetInstance(engine());
  nanoseconds now{0};
  gizmos.SetStopwatchClockForTesting([&] { return now; });
  gizmos.StopwatchStop("early");
  EXPECT_TRUE(capture.Lines().empty());
  gizmos.StopwatchStart();
  now += nanoseconds(1'500'000'000);
  gizmos.StopwatchStop("load");
  // Had the second start resumed instead of resetting, the next line would read 1.75 s.
  gizmos.StopwatchStart();  // from zero again
  now += nanoseconds(250'000'000);
  gizmos.StopwatchStop("again");
  EXPECT_EQ(capture.Messages(engine::LogType::Info),
            (std::vector<std::string>{"运行时长 load=00:00:01.5000000",
                                      "运行时长 again=00:00:00.2500000"}));
}

TEST_F(Services, CommonUserDataFieldsComeFromTemplates) {
  auto object = engine::GameObject::Create(engine(), "cell");
  // The component is created by its registered name and comes back as a base pointer. The cast
  // keeps a null null, so the assertion below still catches a failed creation.
  auto* data = static_cast<services::CommonUserData*>(object->AddComponent("CommonUserData"));
  ASSERT_NE(data, nullptr);
  engine().registry().Configure(
      *data,
      nlohmann::json::parse(
          R"({"strValue": "3_4", "intValue": 7, "floatValue": 0.5, "offsetX": -1, "offsetY": 2})"));
  EXPECT_EQ(data->strValue, "3_4");
  EXPECT_EQ(data->intValue, 7);
  EXPECT_FLOAT_EQ(data->floatValue, 0.5f);
  EXPECT_FLOAT_EQ(data->offsetX, -1);
  EXPECT_FLOAT_EQ(data->offsetY, 2);
}

}  // namespace

/*
 * Drives coroutine tasks owned by components, one engine frame at a time, and compares the lines
 * they log. StartTask runs a task to its first wait at once; from then on Frame() resumes it
 * between the Update and LateUpdate calls. A task stops when it ends, throws or is cancelled, or
 * when its component is destroyed.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"

namespace {

using engine::GameObject;
using engine::Task;
using Strings = std::vector<std::string>;

struct Host : engine::Component {
  static constexpr std::string_view kTypeName = "Host";
};

// The destructor body shuts the engine down before the members are destroyed, because tasks still
// waiting hold a reference to log. Hosts stay alive through objects, in the order they were made,
// so objects[0] belongs to the first NewHost.
class Tasks : public testsupport::EngineFixture {
 protected:
  Host& NewHost(const std::string& name = "host") {
    objects.push_back(GameObject::Create(engine(), name));
    return objects.back()->AddComponent<Host>();
  }
  ~Tasks() override { engine().Shutdown(); }
  std::vector<std::shared_ptr<GameObject>> objects;
  Strings log;
};

// Waits frames times: 2 logs tag0, tag1 and then the end line, and 0 runs through without a wait.
// The tag is taken by value as the coroutine outlives the call that passed it.
Task Steps(Strings& log, std::string tag, int frames) {
  for (int i = 0; i < frames; ++i) {
    log.push_back(tag + std::to_string(i));
    co_await engine::NextFrame();
  }
  log.push_back(tag + "end");
}

TEST_F(Tasks, FirstStepRunsInsideStart) {
  Host& h = NewHost();
  auto handle = h.StartTask(Steps(log, "a", 0));
  EXPECT_EQ(log, Strings{"aend"});
  EXPECT_TRUE(handle.IsDone());
  auto waiting = h.StartTask(Steps(log, "b", 1));
  EXPECT_EQ(log, (Strings{"aend", "b0"}));
  EXPECT_FALSE(waiting.IsDone());
  Frame();
  EXPECT_EQ(log.back(), "bend");
  EXPECT_TRUE(waiting.IsDone());
}

struct Updater : engine::Component {
  static constexpr std::string_view kTypeName = "Updater";
  Strings* log = nullptr;
  void Update() override { log->push_back("update"); }
  void LateUpdate() override { log->push_back("late"); }
};

TEST_F(Tasks, ResumedInStartOrderAfterUpdates) {
  Host& h1 = NewHost("h1");
  Host& h2 = NewHost("h2");
  objects[0]->AddComponent<Updater>().log = &log;
  h2.StartTask(Steps(log, "x", 2));
  h1.StartTask(Steps(log, "y", 2));
  h2.StartTask(Steps(log, "z", 2));
  // Drops x0, y0 and z0, which were logged inside StartTask.
  log.clear();
  Frame();
  EXPECT_EQ(log, (Strings{"update", "x1", "y1", "z1", "late"}));
}

TEST_F(Tasks, TaskEndsWithItsComponentAndOnCancel) {
  Host& h = NewHost();
  // A hundred waits are far more than the frames run here, so neither task can end by itself.
  auto a = h.StartTask(Steps(log, "a", 100));
  Host& other = NewHost("other");
  auto b = other.StartTask(Steps(log, "b", 100));
  Frame();
  objects[0]->Destroy();
  b.Cancel();
  log.clear();
  Frames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(a.IsDone());
  EXPECT_TRUE(b.IsDone());
  EXPECT_EQ(engine().tasks().count(), 0u);
}

TEST_F(Tasks, ComponentDestroyedByItsOwnTaskStopsIt) {
  Host& h = NewHost();
  // The lambda captures nothing and gets what it needs as parameters, which are kept in the
  // coroutine's own frame.
  auto task = [](Host& self, Strings& log) -> Task {
    log.push_back("before");
    self.gameObject().Destroy();
    co_await engine::NextFrame();
    log.push_back("after");
  };
  h.StartTask(task(h, log));
  Frames(2);
  EXPECT_EQ(log, Strings{"before"});
}

TEST_F(Tasks, GameAndRealSecondsConditionsAndNestedTasks) {
  Host& h = NewHost();
  bool flag = false;
  auto inner = [](Strings& log) -> Task {
    log.push_back("inner");
    co_await engine::NextFrame();
    log.push_back("inner done");
  };
  // Captures flag by reference, so the lambda itself has to live until the task is done.
  auto outer = [&](Strings& log) -> Task {
    co_await engine::WaitSeconds(0.5);
    log.push_back("game 0.5");
    co_await engine::WaitRealSeconds(1.0);
    log.push_back("real 1.0");
    co_await engine::WaitUntil{[&] { return flag; }};
    log.push_back("flag");
    co_await inner(log);
    log.push_back("outer done");
  };
  engine().time().SetTimeScale(2.0);
  h.StartTask(outer(log));
  Frames(15, 0.02);  // 0.3 s real = 0.6 s game
  EXPECT_EQ(log, Strings{"game 0.5"});
  // The game wait ends at about 0.26 s real, so the real second ends near 1.26 s, within the 65 ×
  // 0.02 = 1.3 s reached here.
  Frames(50, 0.02);
  EXPECT_EQ(log, (Strings{"game 0.5", "real 1.0"}));
  flag = true;
  // One frame logs both lines, since an awaited task also runs at once up to its own first wait.
  Frame();
  EXPECT_EQ(log, (Strings{"game 0.5", "real 1.0", "flag", "inner"}));
  Frame();
  EXPECT_EQ(log.back(), "outer done") << "the awaiting task goes on when the inner one ends";
}

TEST_F(Tasks, ThrowingTaskIsLoggedAndEnds) {
  testsupport::LogCapture capture;
  Host& h = NewHost();
  auto bad = []() -> Task {
    co_await engine::NextFrame();
    throw std::runtime_error("kaput");
  };
  auto handle = h.StartTask(bad());
  Frame();
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(capture.Contains("kaput"));
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include "host/AnalyticsEvents.h"
#include "host/EntryPoint.h"
#include "host/VelGlobal.h"
#include "luabind/wLua.h"
#include "net/NetworkEventMgr.h"

namespace testsupport {

// The one place a test program resets what lives for the whole process: `reset` runs before and
// after every test, so each test starts from the launch state whatever order the tests run in
// (--gtest_shuffle, --gtest_repeat) and however an earlier test ended. Install it from one file
// of the program: `const bool kReset = testsupport::ResetAroundEveryTest(&Reset);`.
inline bool ResetAroundEveryTest(void (*reset)()) {
  class Listener : public testing::EmptyTestEventListener {
   public:
    explicit Listener(void (*reset)()) : reset_(reset) {}
    void OnTestStart(const testing::TestInfo&) override { reset_(); }
    void OnTestEnd(const testing::TestInfo&) override { reset_(); }

   private:
    void (*reset_)();
  };
  testing::UnitTest::GetInstance()->listeners().Append(new Listener(reset));
  return true;
}

// The host layers' process-wide state back as at launch: the settings and what was given at
// launch, the start-up registrars and script source, the script state, the network thread and
// the analytics receiver.
inline void ResetHostState() {
  luabind::wLua::L.reset();
  net::NetworkEventMgr::Instance().Stop();
  host::EntryPoint::ClearRegistrarsForTesting();
  host::EntryPoint::SetScriptSourceFactory(nullptr);
  host::AnalyticsEvents::Install(nullptr);
  host::VelGlobal::RestoreDefaults();
}

}  // namespace testsupport

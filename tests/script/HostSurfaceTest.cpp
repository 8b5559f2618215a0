// The real host on the fixture scripts: the script surface is registered at start-up and a script
// releases the game from inside a frame.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "ScriptFixture.h"
#include "host/EntryPoint.h"
#include "host/HostComponents.h"
#include "luabind/wLua.h"
#include "script/ScriptSurface.h"

namespace {

class HostSurface : public testsupport::EngineFixture {
 protected:
  HostSurface() {
    host::RegisterHostComponents(engine().registry());
    script::InstallScriptSurface(engine());
    script::InstallScriptSurface(engine());  // once is enough; again changes nothing
    scripttest::UseFixtureScripts();
  }
  ~HostSurface() override { engine_->Shutdown(); }

  std::vector<std::string> Infos() const {
    std::vector<std::string> lines;
    for (const std::string& line : capture.Messages(engine::LogType::Info))
      if (line.rfind("[info] ", 0) == 0) lines.push_back(line.substr(7));
    return lines;
  }

  testsupport::LogCapture capture;
};

TEST_F(HostSurface, ScriptsUseTheSurfaceAndReleaseTheGameFromAFrame) {
  ASSERT_TRUE(engine().scenes().LoadSceneNow("MainGame"));
  Frames(3);  // start-up: registration in the second frame, StartGame in the third
  ASSERT_NE(luabind::wLua::L, nullptr);
  const auto* made = engine().scenes().Find("FromScript");
  ASSERT_NE(made, nullptr);
  ASSERT_FALSE(Infos().empty());
  EXPECT_EQ(Infos()[0], "StartGame 1.0.2 FromScript d776dcbc2b0a66b90eea0e27874f885f");
  Frames(3);
  EXPECT_EQ(Infos(),
            (std::vector<std::string>{"StartGame 1.0.2 FromScript d776dcbc2b0a66b90eea0e27874f885f",
                                      "releasing after 3 frames", "ReleaseGame objects 0",
                                      "still running until the frame returns"}));
  EXPECT_EQ(luabind::wLua::L, nullptr);
  Frame();  // the released state closes once no call of it runs
  EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
  EXPECT_EQ(Infos().size(), 4u);  // no frame entry after the release
}

}  // namespace

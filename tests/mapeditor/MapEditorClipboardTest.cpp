/*
 * Copies a text out of the editor along two routes and checks where it lands. With a clipboard
 * writer set on the application, the text goes there; without one it goes to the log and to a file
 * in the persistent data folder. The fixture points that folder at a temporary directory, so the
 * tests can read the file back or look for its absence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "mapeditor/MapEditorClipboard.h"

namespace {

using mapeditor::MapEditorClipboard;

class MapEditorClipboardTest : public testsupport::EngineFixture {
 protected:
  MapEditorClipboardTest() { engine().application().SetPersistentDataPath(dir.path().string()); }

  std::string FileText() const {
    std::ifstream in(dir.path() / MapEditorClipboard::kFileName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  testsupport::TempDir dir;
};

TEST_F(MapEditorClipboardTest, WithoutAWindowTheTextIsLoggedAndWrittenToAFile) {
  testsupport::LogCapture log;
  EXPECT_TRUE(MapEditorClipboard::Copy(engine(), "1.23|-4.5|0.0;"));
  EXPECT_EQ(FileText(), "1.23|-4.5|0.0;");
  EXPECT_TRUE(log.Contains("1.23|-4.5|0.0;"));
  // The next copy replaces the file whole.
  EXPECT_TRUE(MapEditorClipboard::Copy(engine(), "x"));
  EXPECT_EQ(FileText(), "x");
}

TEST_F(MapEditorClipboardTest, AWindowsClipboardTakesTheText) {
  std::string clipboard;
  // Returning true tells Copy that the text was taken, and then no file may appear.
  engine().application().SetClipboardWriter([&](const std::string& t) {
    clipboard = t;
    return true;
  });
  EXPECT_TRUE(MapEditorClipboard::Copy(engine(), "0|0|0.0;"));
  EXPECT_EQ(clipboard, "0|0|0.0;");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / MapEditorClipboard::kFileName));
}

TEST_F(MapEditorClipboardTest, AnUnwritableFolderIsLoggedAsAnError) {
  testsupport::LogCapture log;
  // Neither level exists, and Copy is expected to fail rather than create them.
  engine().application().SetPersistentDataPath((dir.path() / "missing" / "deeper").string());
  EXPECT_FALSE(MapEditorClipboard::Copy(engine(), "lost"));
  EXPECT_FALSE(log.Errors().empty());
}

}  // namespace

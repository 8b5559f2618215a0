#pragma once

#include <filesystem>
#include <string>

#include "TempDir.h"

namespace testsupport {

// The working directory of one test; the process's is restored afterwards.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& path)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// A project folder for the editor's tests: config tables under "Assets/Data/" (the data folder
// the editor reads) and the configuration folders it saves to, written as UTF-8 with a mark.
class TableFolder {
 public:
  TableFolder() { std::filesystem::create_directories(root() / "Assets/Data/stages"); }

  const std::filesystem::path& root() const { return dir_.path(); }

  // A config table: three free lines, the keys line, the types line, then `rows` (each ended
  // by a line break).
  void Table(const std::string& name, const std::string& keys, const std::string& rows) {
    Write(root() / "Assets/Data" / name, Head(keys) + rows);
  }
  static std::string Head(const std::string& keys) {
    std::string types;
    for (char c : keys) types += c == ',' ? "," : "";
    return "free 1\nfree 2\nfree 3\n" + keys + "\n" + "int" + types + "\n";
  }
  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    TempDir::Write(path.string(), "\xEF\xBB\xBF" + text);
  }
  static std::string Read(const std::filesystem::path& path) { return TempDir::Read(path.string()); }

  // The five tables the data manager loads at creation, small but complete.
  void StandardTables() {
    Table("30_blocks.CSV",
          "ID,Name,State1,State2,State3,A,B,GouBian,BitEdge,OffEdge,ScaleEdge,ImgEdge1,ImgEdge2,"
          "ImgEdge3,ResPath",
          "300000,草地,Assets/Arts/map/grass_1.png,Assets/Arts/map/grass_2.png,"
          "Assets/Arts/map/grass_3.png,300001,300002,0,4369,-1|0|0;0|1|0;1|0|0;0|-1|0,"
          "1|1|1;1|1|1;1|1|1;1|1|1,Assets/Arts/map/edge_a{0}.png,Assets/Arts/map/edge_b{0}.png,"
          "Assets/Arts/map/edge_c{0}.png,Textures/block_grass\n"
          "300001,草地A,a1,a2,a3,300001,300002,0,4369,,,e{0},e{0},e{0},Textures/a\n"
          "300002,草地B,b1,b2,b3,300001,300002,0,4369,,,e{0},e{0},e{0},Textures/b\n"
          "300100,石块,s1,s2,s3,0,0,1,0,,,,,,Textures/stone\n");
    Table("8_basecamp_groups.CSV", "ID,Name", "1,一组\n2,二组\n500,付费\n");
    Table("12_item.CSV", "ID,Type,Volume,ResPath,Name,Level,Must_Drop",
          "120011,120000,1|1,Textures/plant_default,默认,1,\n"
          "120100,120000,2|1,Textures/tree,树,2,\n"
          "130501,130401,1|1,Textures/chest,宝箱,1,1|2\n"
          "139300,139215,1|1,Textures/box,木箱,1,\n");
    Table("13_item_type.CSV", "ID,Name", "120000,植物\n130401,宝箱\n139215,箱子\n");
    Table("19_item_chest.CSV", "ID,Drops", "1,120011|120100\n2,139300\n");
  }

 private:
  TempDir dir_;
};

}  // namespace testsupport

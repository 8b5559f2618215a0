/*
 * Builds a small project on disk in which tests can save a stage and load it again. The
 * constructor lays out the folders, the link and the tables before a test body runs. Saver goes
 * through Store, so the data manager has its tables and its configuration source before the
 * component that saves is created. All paths hang off the temporary folder of tables_.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "TableFolder.h"
#include "data/DataConfigFileSource.h"
#include "engine/scene/GameObject.h"
#include "host/VelGlobal.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/MapEditorSaveStage.h"

namespace mapeditor {

// A project whose configuration folder "dev01" and data folder are one folder (the data folder
// is a link to it), so what a save writes is what the next load reads: the tables, the stage
// template and the stage table in "DataConfig/dev01/".
class SaveStageFixture : public testsupport::EngineFixture {
 protected:
  static constexpr const char* kStageKeys =
      "ID,X,Y,BlockID,BlockGroup,BlockState,BlockHP,PlantID,BlockEdge,Lock,Plus,PlusItem,XIndex,"
      "YIndex,BoxID";
  static constexpr const char* kTableKeys =
      "ID,TempName,Type,Star,Unlock,Size,Section,Reward,Cost,CameraX,CameraY,CameraS,MapLimit,"
      "Name,Guide,Next,Blocks,Pre";

  SaveStageFixture() {
    std::filesystem::create_directories(folder());
    std::filesystem::create_directories(client() / "Assets");
    // The path must be free, since creating the link fails if something already exists there.
    std::filesystem::remove_all(client() / "Assets/Data");
    std::filesystem::create_directory_symlink(folder(), client() / "Assets/Data");
    host::VelGlobal::dataPath = (client() / "Assets").string();
    tables_.StandardTables();  // into root/Assets/Data, copied below
    // The standard tables were written under root, which is not the client folder, so they are
    // copied to where the linked data folder finds them.
    for (const char* name : {"30_blocks.CSV", "8_basecamp_groups.CSV", "12_item.CSV",
                             "13_item_type.CSV", "19_item_chest.CSV"})
      std::filesystem::copy_file(tables_.root() / "Assets/Data" / name, folder() / name);
    // The template consists of its head only: free lines, keys and types, with no stage rows.
    Write("20_stages_template.CSV", testsupport::TableFolder::Head(kStageKeys));
    Write("20_stages.CSV", testsupport::TableFolder::Head(kTableKeys) +
                               "200000,主城,0,0,0,20,0,0,0,0,0,5,,main,0,-1,0|0|0,-1,\n"
                               "200001,第一关,1,0,0,10,1,0,0,1.5,-2,5,,s1,0,-1,3|3|0,-1,\n");
  }

  std::filesystem::path root() const { return tables_.root(); }
  std::filesystem::path client() const { return root() / "client"; }
  std::filesystem::path folder() const { return root() / "DataConfig/dev01"; }
  std::filesystem::path StagePath(int id) const {
    return folder() / ("stages/" + std::to_string(id) + ".CSV");
  }
  void Write(const std::string& name, const std::string& text) {
    testsupport::TableFolder::Write(folder() / name, text);
  }
  static std::string Read(const std::filesystem::path& path) {
    return testsupport::TableFolder::Read(path);
  }

  // The working directory changes only for the duration of this call, because the destructor of
  // cwd restores it on return.
  MapEditorDataManger& Store() {
    testsupport::WorkingDirectory cwd(client());  // the store loads its tables when created
    MapEditorDataManger& store = MapEditorDataManger::GetInstance(engine());
    store.UseConfigSource(std::make_unique<data::DataConfigFileSource>(client()));
    return store;
  }
  // The first call creates the object and its component, and later calls return the same
  // component. saver_ is a plain pointer into object_, so it is valid only while object_ keeps the
  // component alive.
  MapEditorSaveStage& Saver() {
    if (saver_ == nullptr) {
      Store();
      object_ = engine::GameObject::Create(engine(), "stage");
      saver_ = &object_->AddComponent<MapEditorSaveStage>();
    }
    return *saver_;
  }

  static StageSnapshot::Block Block(int index, std::string x, std::string y, int blockID,
                                    int row, int column) {
    StageSnapshot::Block b;
    b.index = index;
    b.x = std::move(x);
    b.y = std::move(y);
    // The key is built from the members because x and y have already been moved from. With x "1.5"
    // and y "-2" it becomes "1.5_-2", the position form that StageFile uses for its rows.
    b.key = b.x + "_" + b.y;
    b.blockID = blockID;
    b.blockState = 1;
    b.row = row;
    b.column = column;
    return b;
  }

  testsupport::TableFolder tables_;
  std::shared_ptr<engine::GameObject> object_;
  MapEditorSaveStage* saver_ = nullptr;
};

}  // namespace mapeditor

#pragma once

#include <gtest/gtest.h>

#include <string>

#include "EditorFixture.h"
#include "TableFolder.h"
#include "data/DataConfigFileSource.h"
#include "engine/input/InputEvent.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/MapEditorUI.h"
#include "uikit/UIInput.h"

namespace mapeditortest {

// The editor scene "MapEditor" (the panel on the toolkit, the editor, its cameras) on the
// example project with small tables of its own, driven by taps on the screen.
class PanelFixture : public EditorFixture {
 protected:
  static constexpr const char* kArt = "Assets/Arts/models/map/ui/";

  PanelFixture() {
    engine().screen().SetResolution(1280, 720);
    engine().application().SetClipboardWriter({});
  }

  // Small tables of the panel tests' own in place of the example project's.
  void UseSmallTables() {
    const fs::path client = project_ / "client";
    const auto table = [&](const std::string& name, const std::string& keys, const std::string& rows) {
      testsupport::TableFolder::Write(client / "Assets/Data" / name,
                                      testsupport::TableFolder::Head(keys) + rows);
    };
    table("30_blocks.CSV", "ID,State1,State2,State3,A,B,GouBian,BitEdge,ResPath",
          "300000,s1,s2,s3,300001,300002,0,4369," + std::string(kArt) + "b0.png\n"
          "300001,s1,s2,s3,300001,300002,0,4369," + std::string(kArt) + "b1.png\n"
          "300002,s1,s2,s3,300001,300002,0,4369," + std::string(kArt) + "b2.png\n");
    table("8_basecamp_groups.CSV", "ID,Name", "1,一组\n2,二组\n500,付费\n");
    table("12_item.CSV", "ID,Type,Volume,ResPath,Name,Level,Must_Drop",
          "120011,120000,1|1," + std::string(kArt) + "small.png,默认,1,\n"
          "120100,120000,1|1," + std::string(kArt) + "wide.png,树,2,\n"
          "130001,130000,1|1," + std::string(kArt) + "small.png,隐藏,1,\n"
          "139300,139215,1|1," + std::string(kArt) + "small.png,木箱,3,\n");
    table("13_item_type.CSV", "ID,Name", "120000,植物\n130000,隐藏\n130401,宝箱\n139215,箱子\n");
    table("19_item_chest.CSV", "ID,Drops", "1,120011\n");
    table("20_stages.CSV", "ID,TempName,Name,Size,Section",
          "200000,主城,主城,10,0\n200001,第一关,一,10,3\n200002,第二关,二,10,4\n");
    table("stages/200001.CSV", "ID,X,Y,BlockID", "1,-1.5,2,300000\n2,3.25,-4,300000\n");
    table("stages/200002.CSV", "ID,X,Y,BlockID", "");
    for (const char* name : {"b0.png", "b1.png", "b2.png", "small.png"})
      WritePicture(client / kArt / name, 40, 40, {200, 120, 60, 255});
    WritePicture(client / kArt / "wide.png", 800, 400, {60, 160, 90, 255});
    mapeditor::MapEditorDataManger::GetInstance(engine()).UseConfigSource(
        std::make_unique<data::DataConfigFileSource>(client));
  }

  // Loads the editor scene and runs it until the grid stands.
  void OpenEditor() {
    BuildContent();
    ASSERT_TRUE(engine().scenes().LoadSceneNow("MapEditor"));
    engine::GameObject* object = engine().scenes().Find("MapEditor");
    ASSERT_NE(object, nullptr);
    map = object->GetComponent<mapeditor::MapEditor>();
    engine::GameObject* panelObject = engine().scenes().Find("UI Root/MapEditorUI");
    ASSERT_NE(panelObject, nullptr);
    ui = panelObject->GetComponent<mapeditor::MapEditorUI>();
    ASSERT_TRUE(FramesUntil([&] {
      return map->mBlocks.size() == static_cast<std::size_t>(map->mapSize * map->mapSize);
    }));
    Frames(3);
  }

  // The object below the panel at a path ("objSave/btn_save2").
  engine::GameObject* Part(const std::string& path) {
    engine::Transform* t = ui->transform().Find(path);
    return t != nullptr ? &t->gameObject() : nullptr;
  }

  // A finger down and up over the object, as a designer's click.
  void Tap(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    engine::Camera* camera = engine().scenes().Find("UI Root/Camera")->GetComponent<engine::Camera>();
    const engine::Vector3 p = camera->WorldToScreenPoint(object->transform().position());
    Send(engine::InputEventType::TouchBegin, {p.x, p.y});
    Send(engine::InputEventType::TouchEnd, {p.x, p.y});
    Frame();
  }
  void Tap(const std::string& path) { Tap(Part(path)); }
  // A tap on a grid cell, through the main camera.
  void TapCell(int row, int column) {
    mapeditor::MapEditorBlock* block = map->FindBlock(row, column);
    ASSERT_NE(block, nullptr);
    const engine::Vector3 p =
        engine::Camera::main(engine())->WorldToScreenPoint(block->transform().position());
    Send(engine::InputEventType::TouchBegin, {p.x, p.y});
    Send(engine::InputEventType::TouchEnd, {p.x, p.y});
    Frame();
  }
  // Types over the text of an input below the panel: selects it with a tap, clears it with
  // Backspace and types the text.
  void TypeInto(const std::string& path, const std::string& text) {
    Tap(path);
    const std::size_t old = Part(path)->GetComponent<uikit::UIInput>()->value().size();
    for (std::size_t i = 0; i < old; ++i) {
      Key(engine::InputEventType::KeyDown, engine::KeyCode::Backspace);
      Frame();
      Key(engine::InputEventType::KeyUp, engine::KeyCode::Backspace);
      Frame();
    }
    engine::InputEvent e;
    e.type = engine::InputEventType::Text;
    e.text = text;
    input().Inject(e);
    Frame();
  }

  void Send(engine::InputEventType type, engine::Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    input().Inject(e);
    Frame();
  }
  // Keys held down, then the last one released.
  void Chord(std::initializer_list<engine::KeyCode> keys) {
    for (engine::KeyCode k : keys) Key(engine::InputEventType::KeyDown, k);
    Frame();
    Key(engine::InputEventType::KeyUp, *(keys.end() - 1));
    Frame();
    for (auto it = keys.begin(); it + 1 != keys.end(); ++it) Key(engine::InputEventType::KeyUp, *it);
    Frame();
  }
  void Key(engine::InputEventType type, engine::KeyCode key) {
    engine::InputEvent e;
    e.type = type;
    e.key = key;
    input().Inject(e);
  }

  mapeditor::MapEditor* map = nullptr;
  mapeditor::MapEditorUI* ui = nullptr;
};

}  // namespace mapeditortest

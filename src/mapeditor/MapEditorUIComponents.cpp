/*
 * Registers the panel's component types and ties configuration names to their members. Plain
 * values are bound directly to a member, while a link value is only queued as a path in the
 * component's SceneLinks and becomes a Ref when that component resolves its links. The custom
 * readers return an error text to reject a value and an empty string to accept it.
 */
#include "mapeditor/MapEditorUIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "mapeditor/MapEditorInput.h"
#include "mapeditor/MapEditorUI.h"
#include "mapeditor/MapEditorUIBlockCell.h"
#include "mapeditor/MapEditorUICell.h"
#include "mapeditor/MapGestureHandler.h"
#include "uikit/UIGrid.h"
#include "uikit/UIInput.h"
#include "uikit/UILabel.h"
#include "uikit/UIScrollView.h"
#include "uikit/UITexture.h"

namespace mapeditor {
namespace {

// A link field: its value is the path of the linked object below the component. A copy takes
// the link, leading into the copied tree.
template <class C, class T>
void Link(engine::ComponentRegistry::Builder<C>& builder, const std::string& name,
          engine::Ref<T> C::*member) {
  // C needs a SceneLinks member named links, and the component must really be a C: the setter that
  // Add stores casts its owner back to C before writing the member.
  builder
      .Field(name, std::function<std::string(C&, const nlohmann::json&)>(
                       [member](C& c, const nlohmann::json& v) -> std::string {
                         if (!v.is_string()) return "a link is the path of an object";
                         // The Ref is not set here, because the objects below the component need
                         // not exist yet while its fields are read; the path waits for Resolve.
                         c.links.Add(v.get<std::string>(), member);
                         return {};
                       }))
      .Copy(member);
}

}  // namespace

void RegisterMapEditorUIComponents(engine::ComponentRegistry& registry) {
  registry.Register<MapGestureHandler>();
  registry.Register<MapEditorInput>();

  auto cell = registry.Register<MapEditorUICell>();
  // Copying links hands still pending paths to a copy made before the original resolved them. They
  // hold member pointers, not addresses, so they resolve against the copy.
  cell.Field("index", &MapEditorUICell::index).Copy(&MapEditorUICell::links);
  Link(cell, "label", &MapEditorUICell::label);

  auto blockCell = registry.Register<MapEditorUIBlockCell>();
  blockCell.Field("index", &MapEditorUIBlockCell::index).Copy(&MapEditorUIBlockCell::links);
  Link(blockCell, "texture", &MapEditorUIBlockCell::texture);
  Link(blockCell, "label", &MapEditorUIBlockCell::label);
  Link(blockCell, "objChecked", &MapEditorUIBlockCell::objChecked);

  auto ui = registry.Register<MapEditorUI>();
  // This name fills the text mapEditorPath, not the Ref mapEditor: the editor is found from a
  // scene root, and Link only reaches objects below the component.
  ui.Field("mapEditor", &MapEditorUI::mapEditorPath)
      .Field("IsNewEditor", &MapEditorUI::IsNewEditor)
      .Field("blockItemPrefab", &MapEditorUI::blockItemPrefab)
      .Field("centerItemPrefab", &MapEditorUI::centerItemPrefab)
      .Field("plusItemPrefab", &MapEditorUI::plusItemPrefab)
      .Field("UIWindows", std::function<std::string(MapEditorUI&, const nlohmann::json&)>(
                              [](MapEditorUI& c, const nlohmann::json& v) -> std::string {
                                if (!v.is_array()) return "UIWindows is a list of paths";
                                // The list gets its full size before links are queued, since the
                                // setter ignores an index beyond the end. Positions are brush
                                // numbers, so an empty path must keep its slot: ["A", "", "C"]
                                // gives three entries with links for 0 and 2, and entry 1 stays an
                                // empty Ref.
                                c.UIWindows.assign(v.size(), {});
                                for (std::size_t i = 0; i < v.size(); ++i) {
                                  if (!v[i].is_string()) return "UIWindows is a list of paths";
                                  const std::string path = v[i].get<std::string>();
                                  if (!path.empty()) c.links.Add(path, &MapEditorUI::UIWindows, i);
                                }
                                return {};
                              }));
  // The member's type decides what a link takes: labelPosition gets the first UILabel on the
  // object at its path, objCenter further down gets the object itself.
  Link(ui, "labelPosition", &MapEditorUI::labelPosition);
  Link(ui, "labelCameraPosition", &MapEditorUI::labelCameraPosition);
  Link(ui, "labelNotice", &MapEditorUI::labelNotice);
  Link(ui, "inputMapsize", &MapEditorUI::inputMapsize);
  Link(ui, "labelStageName", &MapEditorUI::labelStageName);
  Link(ui, "blockScrollView", &MapEditorUI::blockScrollView);
  Link(ui, "blockGrid", &MapEditorUI::blockGrid);
  Link(ui, "blockItemTemplate", &MapEditorUI::blockItemTemplate);
  Link(ui, "objCenter", &MapEditorUI::objCenter);
  Link(ui, "centerScrollView", &MapEditorUI::centerScrollView);
  Link(ui, "centerGrid", &MapEditorUI::centerGrid);
  Link(ui, "centerItemTemplate", &MapEditorUI::centerItemTemplate);
  Link(ui, "plantUITexture", &MapEditorUI::plantUITexture);
  Link(ui, "plantUILabel", &MapEditorUI::plantUILabel);
  Link(ui, "plantBoxUITexture", &MapEditorUI::plantBoxUITexture);
  Link(ui, "plantBoxUILabel", &MapEditorUI::plantBoxUILabel);
  Link(ui, "labelGroup", &MapEditorUI::labelGroup);
  Link(ui, "labelHPInput", &MapEditorUI::labelHPInput);
  Link(ui, "labelPlantShow", &MapEditorUI::labelPlantShow);
  Link(ui, "objSave", &MapEditorUI::objSave);
  Link(ui, "inputStageName", &MapEditorUI::inputStageName);
  Link(ui, "inputStageID", &MapEditorUI::inputStageID);
  Link(ui, "inputSectionID", &MapEditorUI::inputSectionID);
  Link(ui, "inputSavePath", &MapEditorUI::inputSavePath);
  Link(ui, "objImportOld", &MapEditorUI::objImportOld);
  Link(ui, "inputImportStageID", &MapEditorUI::inputImportStageID);
  Link(ui, "objConfirm", &MapEditorUI::objConfirm);
  Link(ui, "labelConfirm", &MapEditorUI::labelConfirm);
  Link(ui, "plusScrollView", &MapEditorUI::plusScrollView);
  Link(ui, "plusGrid", &MapEditorUI::plusGrid);
  Link(ui, "plusItemTemplate", &MapEditorUI::plusItemTemplate);
}

}  // namespace mapeditor

/*
 * Fills a palette cell: its kind's number, its selected look and, on start, the picture its kind's
 * config row names. Show, SetSelected and Start each resolve the links first, so they work in
 * whichever order they are called.
 */
#include "mapeditor/MapEditorUIBlockCell.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/resources/TextureAsset.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/MapEditorTextures.h"
#include "uikit/UILabel.h"
#include "uikit/UITexture.h"

namespace mapeditor {

void MapEditorUIBlockCell::Show(int kind) {
  links.Resolve(*this);
  index = kind;
  if (uikit::UILabel* l = label.get()) l->text = std::to_string(kind);
}

void MapEditorUIBlockCell::SetSelected(bool selected) {
  links.Resolve(*this);
  if (engine::GameObject* check = objChecked.get()) check->SetActive(selected);
  if (uikit::UILabel* l = label.get())
    l->color = selected ? engine::Color(1, 0, 0, 1) : engine::Color::White;
}

void MapEditorUIBlockCell::Start() {
  links.Resolve(*this);
  if (index <= 0 || !texture) return;
  const ConfigRow* row = MapEditorDataManger::GetInstance(engine()).GetBlockInfo(index);
  if (row == nullptr) return;
  // The callback captures this Ref instead of the cell and checks it on arrival, so a picture that
  // loads after the view is gone is dropped.
  engine::Ref<uikit::UITexture> view = texture;
  MapEditorTextures::Load(*this, std::string(row->Get("ResPath")),
                          [view](const std::shared_ptr<engine::TextureAsset>& asset) {
                            if (uikit::UITexture* t = view.get()) t->mainTexture = asset->texture();
                          });
}

}  // namespace mapeditor

/*
 * Draws one grid cell from its stored data: a tinted picture, outline pieces along its edges and
 * small markers with numbers. Most setters only store values, and the picture follows once Refresh
 * or UpdateBlock runs; SetEdge alone redraws the outline at once. Reset puts the drawing on hold,
 * so a cell can be refilled field by field without being redrawn each time, and Refresh lifts the
 * hold. A snapshot of the drawn values lets Refresh skip a cell that ended up the same. The
 * outline and marker templates are shared by the blocks of an engine and must be fetched before
 * the first drawing.
 */
#include "mapeditor/MapEditorBlock.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/scene/GameObject.h"
#include "mapeditor/EditorAssets.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/VectorText.h"
#include "uikit/UILabel.h"

namespace mapeditor {
namespace {

using engine::Log;

constexpr std::string_view kEdgeTemplate = "Assets/Arts/models/map/SpMapEdge";
constexpr std::string_view kLabelTemplate = "Assets/Arts/models/map/block_3dUI";

// The templates all blocks of an engine share.
struct BlockTemplates {
  std::shared_ptr<engine::TemplateAsset> objEdgeCreator;
  std::shared_ptr<engine::TemplateAsset> obj3DUICreator;
};

struct Look {
  int column;  // n of "State{n}"
  engine::Color tint;
};

// Picks the picture column and tint, so several states can share one picture: Filling uses column
// 1 like Active, but at 0.4 opacity. A value no case names falls through to the column of its own
// number, untinted.
Look LookOf(BlockState state) {
  switch (state) {
    case BlockState::Active:
    case BlockState::Box:
      return {1, {1, 1, 1, 1}};
    case BlockState::Death:
    case BlockState::RewardBlack:
      return {2, {1, 1, 1, 1}};
    case BlockState::Black:
      return {3, {1, 1, 1, 1}};
    case BlockState::Filling:
      return {1, {1, 1, 1, 0.4f}};
    case BlockState::Colorful:
      return {1, {1, 1, 1, 0.9f}};
    case BlockState::RewardActive:
      return {1, {0.5f, 1, 1, 0.9f}};
  }
  return {static_cast<int>(state), {1, 1, 1, 1}};
}

// The number of ';'-separated entries of an event list.
int EntryCount(std::string_view list) {
  // Counts separators plus one, so "a;b;c" gives 3. An empty list would give 1, which is why
  // callers test for empty first.
  return static_cast<int>(std::count(list.begin(), list.end(), ';')) + 1;
}

void ShowMarker(const engine::Ref<engine::GameObject>& marker, bool shown) {
  if (marker) marker->SetActive(shown);
}

void ShowMarkerText(const engine::Ref<uikit::UILabel>& label, int value) {
  if (label) label->text = std::to_string(value);
}

// The ';'-separated vectors of a cell, by position: an entry that is no vector reads as zero.
std::vector<engine::Vector3> EdgeVectors(std::string_view text) {
  std::vector<engine::Vector3> vectors;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(';', start);
    // Empty entries are pushed too, since the index is what ties a vector to its edge: "a;;b"
    // gives three entries and b stays at index 2.
    vectors.push_back(
        VectorText::Read(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return vectors;
    start = end + 1;
  }
}

// An outline piece's picture path: {0} of the format replaced by the piece number.
std::string PiecePath(std::string_view format, int piece) {
  std::string text(format);
  const std::string number = std::to_string(piece);
  // The search resumes behind the inserted number, so "e{0}_{0}" with piece 2 becomes "e2_2" and
  // the loop ends.
  for (std::size_t at = text.find("{0}"); at != std::string::npos;
       at = text.find("{0}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

}  // namespace

// Each template is fetched only while its slot is empty, so a failed fetch is tried again by the
// next call.
void MapEditorBlock::FetchSharedTemplates(engine::Engine& engine) {
  auto& shared = engine.Service<BlockTemplates>();
  if (!shared.objEdgeCreator)
    shared.objEdgeCreator =
        std::dynamic_pointer_cast<engine::TemplateAsset>(EditorAssets::Get(engine, kEdgeTemplate));
  if (!shared.obj3DUICreator)
    shared.obj3DUICreator =
        std::dynamic_pointer_cast<engine::TemplateAsset>(EditorAssets::Get(engine, kLabelTemplate));
}

void MapEditorBlock::Start() {
  // Comes before Refresh because the drawing takes both templates from the shared service; without
  // the edge template UpdateEdges logs an error and draws no outline.
  FetchSharedTemplates(engine());
  Refresh();
}

void MapEditorBlock::Refresh() {
  drawingHeld_ = false;
  if (!sprite)
    if (auto* view = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true))
      sprite = engine::Ref<engine::SpriteRenderer>(view);
  // A cell the new stage has as the old one had it keeps its drawing.
  if (sprite && drawn_ && *drawn_ == Current()) return;
  UpdateBlock();
}

// The values the drawing depends on. A new field that changes the look must be added here, or
// Refresh will take a changed cell for an unchanged one and skip it.
MapEditorBlock::Drawn MapEditorBlock::Current() const {
  return {blockID,   blockGroup, blockHP,       blockEdge,    blockLock,
          blockState, blockPlus,  blockItemPlus, isShowUISub, isMapTest};
}

// Leaves the marker switches, the map test flag and the snapshot alone. The snapshot still
// describes what is on screen, which is what Refresh compares the refilled data with.
void MapEditorBlock::Reset() {
  index = 0;
  blockID = 0;
  blockGroup = 0;
  blockHP = 0;
  blockEdge = 0;
  blockLock = 0;
  blockPlus.clear();
  blockItemPlus.clear();
  blockState = BlockState::Active;
  drawingHeld_ = true;
}

void MapEditorBlock::UpdateBlock() {
  engine::SpriteRenderer* view = sprite.get();
  if (view == nullptr || drawingHeld_) return;
  if (blockID <= 0) {
    view->setEnabled(false);
    // These references are empty if the block never built its labels; ShowMarker passes over them.
    for (const auto* marker : {&objHP, &objGroup, &objLock, &objPlus, &objItemPlus, &objColorful,
                               &objRewardActive, &objRewardBlack, &objReward})
      ShowMarker(*marker, false);
  } else {
    view->setEnabled(true);
    const Look look = LookOf(blockState);
    view->color = look.tint;
    // Cleared first so that an ID without a config row doesn't keep the previous block's picture.
    view->sprite = nullptr;
    if (const ConfigRow* kind = MapEditorDataManger::GetInstance(engine()).GetBlockInfo(blockID)) {
      const std::string path(kind->Get("State" + std::to_string(look.column)));
      view->sprite = EditorAssets::GetSprite(engine(), path);
    }
    if (!isMapTest) UpdateLabels();
  }
  // Runs for an empty cell too, so that its old outline pieces are removed.
  UpdateEdges();
  // Must follow UpdateEdges, which clears the snapshot and may set blockEdge to 0; taken earlier,
  // it would be lost.
  drawn_ = Current();
}

void MapEditorBlock::UpdateLabels() {
  // Slot 0 switches the group marker, 1 the markers that depend on the state (HP included), 2 the
  // lock and 3 both event markers.
  const auto& flag = isShowUISub;
  const bool showHP = flag[1] && blockState == BlockState::Death;
  const bool showGroup = flag[0] && blockGroup > 0;
  const bool showLock = flag[2] && blockLock > 0;
  const bool showPlus = flag[3] && !blockPlus.empty();
  const bool showItemPlus = flag[3] && !blockItemPlus.empty();
  const bool showColorful = flag[1] && blockState == BlockState::Colorful;
  const bool showRewardActive = flag[1] && blockState == BlockState::RewardActive;
  const bool showRewardBlack = flag[1] && blockState == BlockState::RewardBlack;
  const bool showReward = flag[1] && blockState == BlockState::Box;
  // The label set is first needed when something shows: most blocks of a stage never build one.
  if (!objUI) {
    if (!(showHP || showGroup || showLock || showPlus || showItemPlus || showColorful ||
          showRewardActive || showRewardBlack || showReward))
      return;
    const auto& creator = engine().Service<BlockTemplates>().obj3DUICreator;
    // objUI stays empty here, so the next update that has something to show tries again.
    if (!creator) return;
    auto copy = creator->Instantiate(engine(), &gameObject());
    if (!copy) return;
    copy->transform().setLocalPosition({0, 0, 0});
    objUI = engine::Ref<engine::GameObject>(copy.get());
    const auto child = [&copy](std::string_view name) {
      engine::Transform* t = copy->transform().Find(name);
      return engine::Ref<engine::GameObject>(t != nullptr ? &t->gameObject() : nullptr);
    };
    const auto label = [](const engine::Ref<engine::GameObject>& marker) {
      return engine::Ref<uikit::UILabel>(
          marker ? marker->GetComponentInChildren<uikit::UILabel>(true) : nullptr);
    };
    objHP = child("obj_hp");
    objGroup = child("obj_group");
    objLock = child("obj_lock");
    objPlus = child("obj_plus");
    objItemPlus = child("obj_itemplus");
    objColorful = child("obj_colorful");
    objRewardActive = child("obj_reward_active");
    objRewardBlack = child("obj_reward_black");
    objReward = child("obj_reward");
    labelHP = label(objHP);
    labelGroup = label(objGroup);
    labelLock = label(objLock);
    labelPlus = label(objPlus);
    labelItemPlus = label(objItemPlus);
  }
  // Once the set exists, every marker is set on each update, which also hides those that no longer
  // apply.
  ShowMarker(objHP, showHP);
  ShowMarkerText(labelHP, blockHP);
  ShowMarker(objGroup, showGroup);
  ShowMarkerText(labelGroup, blockGroup);
  ShowMarker(objLock, showLock);
  ShowMarkerText(labelLock, blockLock);
  ShowMarker(objPlus, showPlus);
  if (!blockPlus.empty()) ShowMarkerText(labelPlus, EntryCount(blockPlus));
  ShowMarker(objItemPlus, showItemPlus);
  if (!blockItemPlus.empty()) ShowMarkerText(labelItemPlus, EntryCount(blockItemPlus));
  ShowMarker(objColorful, showColorful);
  ShowMarker(objRewardActive, showRewardActive);
  ShowMarker(objRewardBlack, showRewardBlack);
  ShowMarker(objReward, showReward);
}

void MapEditorBlock::SetEdge(int flag) {
  blockEdge = flag;
  UpdateEdges();
}

// Rebuilds the outline from nothing: the old pieces are destroyed before the checks that may end
// the method, so an edge value of 0 clears the outline.
void MapEditorBlock::UpdateEdges() {
  const auto& creator = engine().Service<BlockTemplates>().objEdgeCreator;
  if (!creator) {
    Log::Error("###### edge creator err");
    return;
  }
  engine::SpriteRenderer* view = sprite.get();
  if (view == nullptr || drawingHeld_) return;
  drawn_.reset();  // the pieces change: the drawing is no longer the one UpdateBlock made
  engine::GameObject& holder = view->gameObject();
  // Copied: destroying detaches the children.
  const auto pieces = holder.children();
  for (const auto& piece : pieces) piece->Destroy();
  if (blockEdge == 0 || blockID == 0) return;
  const ConfigRow* kind = MapEditorDataManger::GetInstance(engine()).GetBlockInfo(blockID);
  const int bits = kind != nullptr ? kind->GetInt("BitEdge").value_or(0) : 0;
  if (bits == 0) {
    // A kind without edge bits also drops the cell's stored edges, so they don't come back when
    // the ID changes later; SetEdge has to supply them again.
    blockEdge = 0;
    return;
  }
  // kind can't be null here, since a missing row gives bits of 0 and has already returned.
  const auto offsets = EdgeVectors(kind->Get("OffEdge"));
  const auto scales = EdgeVectors(kind->Get("ScaleEdge"));
  const int state = static_cast<int>(blockState);
  // States numbered 4 and above share the outline pictures of state 1.
  const int look = state < 4 ? state : 1;
  const std::string_view format = kind->Get("ImgEdge" + std::to_string(look));
  static constexpr const char* kNames[] = {"edgeL", "edgeT", "edgeR", "edgeB"};
  for (int k = 0; k < 4; ++k) {
    // One hex digit per edge, from the left: 0xF000, 0x0F00, 0x00F0, 0x000F. The kind and the cell
    // must both have a bit in it: bits 0xFF00 with blockEdge 0x0FF0 draw only edgeT, as piece
    // number 2.
    const int mask = 0xF000 >> (4 * k);
    if ((bits & mask) == 0 || (blockEdge & mask) == 0) continue;
    auto piece = creator->Instantiate(engine(), &holder);
    if (!piece) continue;
    piece->setName(kNames[k]);
    const std::size_t n = static_cast<std::size_t>(k);
    piece->transform().setLocalPosition(n < offsets.size() ? offsets[n] : engine::Vector3());
    piece->transform().setLocalScale(n < scales.size() ? scales[n] : engine::Vector3());
    const std::string path = PiecePath(format, k + 1);
    auto* pieceView = piece->GetComponentInChildren<engine::SpriteRenderer>(true);
    auto picture = EditorAssets::GetSprite(engine(), path);
    if (!picture) {
      Log::Error("###### sp error: " + path);
    } else if (pieceView != nullptr) {
      pieceView->sprite = std::move(picture);
    }
  }
}

// A negative type sets all switches, and one past the end is ignored. Nothing is redrawn here.
void MapEditorBlock::SetUIState(bool b, int type) {
  if (type < 0) {
    isShowUISub.fill(b);
  } else if (type < static_cast<int>(isShowUISub.size())) {
    isShowUISub[static_cast<std::size_t>(type)] = b;
  }
}

void MapEditorBlock::SetHP(int hp) {
  // Ignored in any other state, so the state has to be set before the HP.
  if (blockState == BlockState::Death) blockHP = hp;
}

void MapEditorBlock::SetPlus(std::string strPlus, std::string strItemPlus) {
  blockPlus = std::move(strPlus);
  blockItemPlus = std::move(strItemPlus);
}

std::string MapEditorBlock::getPlusCombine() const {
  // Joins only when both lists have content, so no stray ';' adds an empty entry: "a" and "b" give
  // "a;b", "a" and "" give "a".
  if (blockItemPlus.empty()) return blockPlus;
  if (blockPlus.empty()) return blockItemPlus;
  return blockPlus + ";" + blockItemPlus;
}

}  // namespace mapeditor

/*
 * Draws the widgets gathered under a panel and works out the panel's region, which also serves
 * visibility tests and pushing content back inside. Drawing goes through two caches held per
 * widget: CollectDraws gathers the widgets, GeometryOf brings their panel-space vertices up to
 * date, MakePixels projects and clips these for the view, and Emit hands the runs to the draw
 * list. A build number links the two stages, so new geometry also outdates the pixels made from
 * it. The region code all rests on finalClipRegion, a centre and size in the panel's space.
 */
#include "uikit/UIPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlyphTextures.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderView.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIClip.h"
#include "uikit/UIMath.h"
#include "uikit/UIRoot.h"
#include "uikit/UIWidget.h"

namespace uikit {

UIPanel* UIPanel::Find(engine::GameObject& object) {
  for (engine::GameObject* go = &object; go != nullptr; go = go->parent())
    if (auto* p = go->GetComponent<UIPanel>()) return p;
  return nullptr;
}

// Both clipping modes, the one that merely constrains included, take the size from the base
// region. Without clipping the root's height is widened by the screen's aspect: a height of 720 on
// a 1920 by 1080 screen gives 1280 by 720.
engine::Vector2 UIPanel::GetViewSize() const {
  if (clipping != Clipping::None) return {baseClipRegion.z, baseClipRegion.w};
  const engine::Screen& screen = engine().screen();
  const float h = UIRoot::ActiveHeightFor(gameObject());
  return {h * static_cast<float>(screen.width()) / static_cast<float>(screen.height()), h};
}

engine::Vector4 UIPanel::finalClipRegion() const {
  const engine::Vector2 size = GetViewSize();
  if (clipping != Clipping::None)
    return {baseClipRegion.x + clipOffset.x, baseClipRegion.y + clipOffset.y, size.x, size.y};
  // Without clipping the offset and the base centre are ignored, so the region stays centred on
  // the panel's origin.
  return {0, 0, size.x, size.y};
}

std::array<engine::Vector3, 4> UIPanel::worldCorners() const {
  const engine::Vector4 r = finalClipRegion();
  const float x0 = r.x - r.z * 0.5f;
  // The region stores its centre, so half the size is taken off for the lower edges. The corners
  // below must keep the order promised by UIRect: bottom-left, top-left, top-right, bottom-right.
  const float y0 = r.y - r.w * 0.5f;
  const float x1 = x0 + r.z;
  const float y1 = y0 + r.w;
  const engine::Transform& t = transform();
  return {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x0, y1, 0}),
          t.TransformPoint({x1, y1, 0}), t.TransformPoint({x1, y0, 0})};
}

bool UIPanel::IsVisible(const engine::Vector3& worldPoint) const {
  if (panelAlpha < 0.001f) return false;
  if (clipping != Clipping::SoftClip) return true;
  const engine::Vector4 r = finalClipRegion();
  // Testing in the panel's space keeps the comparison right for a moved, turned or scaled panel; z
  // is ignored.
  const engine::Vector3 p = transform().InverseTransformPoint(worldPoint);
  return p.x >= r.x - r.z * 0.5f && p.x <= r.x + r.z * 0.5f && p.y >= r.y - r.w * 0.5f &&
         p.y <= r.y + r.w * 0.5f;
}

// Compares the box around the widget's four corners with the region, so touching edges count as
// visible. A turned widget may pass because its box overlaps although its own shape does not.
bool UIPanel::IsVisible(const UIWidget& widget) const {
  if (panelAlpha < 0.001f) return false;
  if (clipping != Clipping::SoftClip) return true;
  const engine::Vector4 r = finalClipRegion();
  engine::Vector2 lo{1e30f, 1e30f};
  engine::Vector2 hi{-1e30f, -1e30f};
  for (const auto& c : widget.worldCorners()) {
    const engine::Vector3 p = transform().InverseTransformPoint(c);
    lo = engine::Vector2::Min(lo, {p.x, p.y});
    hi = engine::Vector2::Max(hi, {p.x, p.y});
  }
  return hi.x >= r.x - r.z * 0.5f && lo.x <= r.x + r.z * 0.5f && hi.y >= r.y - r.w * 0.5f &&
         lo.y <= r.y + r.w * 0.5f;
}

engine::Vector2 UIPanel::CalculateConstrainOffset(engine::Vector2 min, engine::Vector2 max) const {
  const engine::Vector4 r = finalClipRegion();
  engine::Vector2 areaMin{r.x - r.z * 0.5f, r.y - r.w * 0.5f};
  engine::Vector2 areaMax{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  // The soft border counts as outside, so constrained content ends up where it is not faded. A 300
  // by 200 region centred on the origin with softness 4 leaves -146..146 by -96..96.
  if (clipping == Clipping::SoftClip) {
    areaMin += clipSoftness;
    areaMax -= clipSoftness;
  }
  return UIMath::ConstrainRect(min, max, areaMin, areaMax);
}

bool UIPanel::ConstrainTargetToBounds(engine::Transform& target) {
  const engine::Bounds b = UIMath::CalculateRelativeWidgetBounds(transform(), target, false);
  const engine::Vector2 offset =
      CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y});
  if (offset.SqrMagnitude() <= 0.0f) return false;
  // The offset is in the panel's space; the target moves in its parent's.
  const engine::Vector3 world =
      transform().TransformPoint({offset.x, offset.y, 0}) - transform().TransformPoint({});
  const engine::Transform* parent = target.parent();
  // Adding the parent's position before the inverse transform turns a point conversion into one
  // for a displacement: the parent's position maps to its local origin, leaving just the movement,
  // turned and scaled.
  const engine::Vector3 local =
      parent != nullptr ? parent->InverseTransformPoint(parent->position() + world) : world;
  target.setLocalPosition(target.localPosition() + local);
  return true;
}

bool UIPanel::WidgetState::operator==(const WidgetState& o) const {
  // The relative matrix comes out of a product: a moved panel changes its last bits.
  for (int i = 0; i < 16; ++i) {
    const float a = toPanel.m[i];
    const float b = o.toPanel.m[i];
    // The tolerance grows with the element: 0.00001 up to a magnitude of 1, but 0.0064 for a
    // translation of 640, where float rounding is coarser.
    if (std::fabs(a - b) > 1e-5f * std::max(1.0f, std::fabs(a))) return false;
  }
  return color == o.color && parentAlpha == o.parentAlpha && width == o.width && height == o.height && pivot == o.pivot &&
         fillKey == o.fillKey;
}

bool UIPanel::PixelsKey::operator==(const PixelsKey& o) const {
  // Exactly the same: pixels made for a view that moved by a bit are made again.
  return build == o.build && std::equal(panelToCamera.m, panelToCamera.m + 16, o.panelToCamera.m) &&
         std::equal(cameraToScreen.m, cameraToScreen.m + 16, o.cameraToScreen.m) &&
         nearPlane == o.nearPlane && farPlane == o.farPlane && clipped == o.clipped &&
         clipRegion == o.clipRegion && clipSoftness == o.clipSoftness;
}

void UIPanel::OnEnable() {
  UIRect::OnEnable();
  engine::Drawable::Register(engine(), this);
}

void UIPanel::OnDisable() {
  engine::Drawable::Unregister(engine(), this);
  // Drops the kept geometry and pixels, so enabling the panel again builds them anew. The build
  // counter runs on and is not reset.
  cache_.clear();
}

// Walks depth first, starting with the panel's own object. A child carrying a panel is skipped
// with its whole subtree, since that panel draws those widgets itself; otherwise they would be
// drawn twice.
void UIPanel::GatherWidgets(engine::GameObject& object) {
  for (const auto& c : object.components())
    if (auto* w = dynamic_cast<UIWidget*>(c.get()); w != nullptr && w->isActiveAndEnabled())
      widgets_.push_back(w);
  for (const auto& child : object.children())
    if (child->activeInHierarchy() && child->GetComponent<UIPanel>() == nullptr)
      GatherWidgets(*child);
}

UIPanel::CachedWidget& UIPanel::GeometryOf(const UIWidget& widget) {
  // The widget's own colour is in its geometry; the rectangles above fade it.
  const UIRect* above = widget.parentRect();
  float parentAlpha = above != nullptr ? above->finalAlpha() : 1.0f;
  // parentRect() skips rectangles on the widget's own object, so a widget sharing the panel's
  // object would miss the panel's alpha. For widgets further down it is already part of
  // finalAlpha().
  if (&widget.gameObject() == &gameObject()) parentAlpha *= panelAlpha;
  auto [it, added] = cache_.try_emplace(widget.instanceId());
  CachedWidget& cached = it->second;
  cached.seen = collections_;
  // Neither world matrix computed anew: the widget's place in the panel is the one kept.
  const std::uint64_t panelStamp = transform().worldStamp();
  const std::uint64_t widgetStamp = widget.transform().worldStamp();
  // A new entry has no matrix worth reusing, hence the test of `added`. With both stamps unchanged
  // the matrix product is skipped.
  const bool placed =
      !added && cached.panelStamp == panelStamp && cached.widgetStamp == widgetStamp;
  cached.panelStamp = panelStamp;
  cached.widgetStamp = widgetStamp;
  const WidgetState state{placed ? cached.state.toPanel
                                 : transform().worldToLocalMatrix() *
                                       widget.transform().localToWorldMatrix(),
                          widget.color,
                          parentAlpha,
                          widget.width,
                          widget.height,
                          static_cast<int>(widget.pivot),
                          widget.fillKey()};
  // When the states match, the kept one is not replaced. Small movements are thus measured against
  // the matrix the geometry was built with and cannot creep past the tolerance unnoticed.
  if (added || !(cached.state == state)) {
    cached.build = ++builds_;
    cached.state = state;
    cached.geometry.Clear();
    widget.OnFill(cached.geometry);
    for (UIVertex& v : cached.geometry.vertices) {
      // OnFill gives positions in the widget's space. They are moved to the panel's once here, so
      // moving the whole panel needs new pixels but no new geometry.
      v.position = state.toPanel.MultiplyPoint3x4(v.position);
      v.color.a *= parentAlpha;
    }
  }
  return cached;
}

// Projects the quads, four vertices each, to pixels and groups neighbours of one texture into
// runs. Indices count from the first vertex of their run.
void UIPanel::MakePixels(const UIGeometry& geometry, const engine::Matrix4x4& panelToCamera,
                         const engine::RenderView& view, Pixels& pixels) {
  pixels.vertices.clear();
  pixels.indices.clear();
  pixels.runs.clear();
  pixels.made = true;
  // Text samples the glyph atlas's pages; a quad on another page starts another run.
  engine::GlyphTextures* glyphs =
      geometry.fontPages.empty() ? nullptr : &engine().Service<engine::GlyphTextures>();
  const engine::text::GlyphAtlas* atlas =
      glyphs != nullptr ? &engine().Service<engine::text::FontLibrary>().atlas() : nullptr;
  std::size_t runStart = 0;
  const auto begin = [&](std::size_t q) {
    const engine::Texture2D* t =
        glyphs != nullptr ? glyphs->Page(*atlas, geometry.fontPages[q / 4]) : geometry.texture;
    // Compares with the last run alone, which keeps the quads in order: textures A, A, B, A give
    // three runs.
    if (!pixels.runs.empty() && pixels.runs.back().texture == t) return;
    runStart = pixels.vertices.size();
    pixels.runs.push_back({t, runStart, pixels.indices.size()});
  };
  const auto add = [&](const UIVertex& v, int& index) {
    float x = 0;
    float y = 0;
    if (!view.CameraToPixels(panelToCamera.MultiplyPoint3x4(v.position), x, y)) return false;
    index = static_cast<int>(pixels.vertices.size() - runStart);
    pixels.vertices.push_back(
        engine::MakeVertex(x, y, engine::Color32::FromColor(v.color), v.u, v.v));
    return true;
  };
  const auto triangle = [&](int a, int b, int c) {
    pixels.indices.insert(pixels.indices.end(), {a, b, c});
  };
  const std::vector<UIVertex>& vs = geometry.vertices;
  if (!hasClipping()) {
    for (std::size_t q = 0; q + 3 < vs.size(); q += 4) {
      begin(q);
      int i[4];
      // A corner that cannot be projected drops the whole quad. Corners added before it stay in
      // the vertex list, but no triangle refers to them.
      if (add(vs[q], i[0]) && add(vs[q + 1], i[1]) && add(vs[q + 2], i[2]) &&
          add(vs[q + 3], i[3])) {
        int t[6];
        engine::DrawList::QuadTriangles(pixels.vertices.data() + runStart, i, t);
        triangle(t[0], t[1], t[2]);
        triangle(t[3], t[4], t[5]);
      }
      // Done after each quad, even a dropped one, because Emit takes a run's end as the start of
      // the next. begin() has made sure that a run exists.
      pixels.runs.back().vertexEnd = pixels.vertices.size();
      pixels.runs.back().indexEnd = pixels.indices.size();
    }
    return;
  }
  const engine::Vector4 r = finalClipRegion();
  const UIClipArea area{r.x - r.z * 0.5f, r.y - r.w * 0.5f, r.x + r.z * 0.5f,
                        r.y + r.w * 0.5f, std::max(clipSoftness.x, 0.0f),
                        std::max(clipSoftness.y, 0.0f)};
  for (std::size_t q = 0; q + 3 < vs.size(); q += 4) {
    begin(q);
    // Emptied per quad because `at` counts from the start of this quad's clipped points.
    clipped_.clear();
    clippedSizes_.clear();
    ClipToArea(std::span(vs).subspan(q, 4), area, clipped_, clippedSizes_);
    std::size_t at = 0;
    for (const int n : clippedSizes_) {
      int first = 0;
      int previous = 0;
      bool ok = add(clipped_[at], first) && add(clipped_[at + 1], previous);
      // Cuts each polygon into a fan around its first point: five points give (0,1,2), (0,2,3) and
      // (0,3,4). A point that fails to project ends the fan, keeping the triangles already made.
      for (int k = 2; ok && k < n; ++k) {
        int next = 0;
        ok = add(clipped_[at + static_cast<std::size_t>(k)], next);
        if (ok) triangle(first, previous, next);
        previous = next;
      }
      // Steps over the full polygon even when its fan ended early, so the next one starts at its
      // own points.
      at += static_cast<std::size_t>(n);
    }
    pixels.runs.back().vertexEnd = pixels.vertices.size();
    pixels.runs.back().indexEnd = pixels.indices.size();
  }
}

void UIPanel::Emit(const Pixels& pixels, const engine::DrawKey& key, engine::DrawList& list) {
  std::size_t vertex = 0;
  std::size_t index = 0;
  for (const Pixels::Run& run : pixels.runs) {
    list.Begin(key, run.texture);
    list.Append(std::span(pixels.vertices).subspan(vertex, run.vertexEnd - vertex),
                std::span(pixels.indices).subspan(index, run.indexEnd - index));
    vertex = run.vertexEnd;
    index = run.indexEnd;
  }
}

void UIPanel::CollectDraws(const engine::RenderView& view, engine::DrawList& list) {
  if (panelAlpha < 0.001f) return;
  // Numbers this pass. GeometryOf writes the number into the entries it touches, and the clean-up
  // at the end erases those with an older one. With 10 widgets gathered it starts above 36
  // entries.
  ++collections_;
  widgets_.clear();
  GatherWidgets(gameObject());
  const engine::Matrix4x4 panelToCamera = view.worldToCamera * transform().localToWorldMatrix();
  // Camera-space z of the panel's origin, shared by its widgets, so that they sort as one group by
  // distance.
  const float distance = panelToCamera.MultiplyPoint3x4({}).z;
  PixelsKey key;
  key.panelToCamera = panelToCamera;
  key.cameraToScreen = view.cameraToScreen;
  key.nearPlane = view.nearPlane;
  key.farPlane = view.farPlane;
  key.clipped = hasClipping();
  // Left at defaults without soft clipping, so changing an unused region does not outdate the
  // pixels.
  if (key.clipped) {
    key.clipRegion = finalClipRegion();
    key.clipSoftness = clipSoftness;
  }
  for (const UIWidget* w : widgets_) {
    if (!view.Sees(w->gameObject()) || w->finalAlpha() <= 0.001f) continue;
    CachedWidget& cached = GeometryOf(*w);
    if (cached.geometry.vertices.empty()) continue;
    key.build = cached.build;
    // One set of pixels is kept per widget, for the view last drawn. Views that alternate with
    // different matrices make them again each time, while the geometry is still reused.
    if (!cached.pixels.made || !(cached.pixels.key == key)) {
      MakePixels(cached.geometry, panelToCamera, view, cached.pixels);
      cached.pixels.key = key;
    }
    Emit(cached.pixels, {sortingOrder, distance, depth, w->depth}, list);
  }
  // Widgets gone from the panel leave the cache now and then.
  if (cache_.size() > 2 * widgets_.size() + 16)
    std::erase_if(cache_, [this](const auto& e) { return e.second.seen != collections_; });
}

}  // namespace uikit

#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "uikit/UIGeometry.h"
#include "uikit/UIRect.h"

namespace uikit {

class UIWidget;

// Groups the widgets below it: its depth orders whole panels, its alpha fades all of them, and
// with clipping it shows only what lies inside its clip region.
//
// It draws the widgets below it that have no nearer panel, in widget depth order: it keeps each
// widget's geometry in the panel's space and builds it again only when the widget changes
// (moves relative to the panel, is resized, recoloured, or what it shows changes), and keeps it
// in the view's pixels too while the panel's place in the view and the clip region stay. Soft
// clipping cuts the geometry to the region and fades it over the softness.
class UIPanel : public UIRect, public engine::Drawable {
 public:
  static constexpr std::string_view kTypeName = "UIPanel";

  enum class Clipping { None = 0, SoftClip = 3, ConstrainButDontClip = 4 };

  float panelAlpha = 1;
  int depth = 0;
  int sortingOrder = 0;
  Clipping clipping = Clipping::None;
  engine::Vector2 clipSoftness{4, 4};
  // Centre x, y and size w, h of the clip region in the panel's space, before the offset.
  engine::Vector4 baseClipRegion{0, 0, 300, 200};
  // Moves the clip region (scroll views move the content one way and this the other).
  engine::Vector2 clipOffset;

  float alpha() const override { return panelAlpha; }
  void setAlpha(float value) override { panelAlpha = value; }

  bool hasClipping() const { return clipping == Clipping::SoftClip; }
  // The region in use: the base region moved by the offset; without clipping, the whole view
  // (the UI root's height by the screen's aspect) centred on the panel.
  engine::Vector4 finalClipRegion() const;
  engine::Vector2 GetViewSize() const;
  std::array<engine::Vector3, 4> worldCorners() const override;

  // Whether the world point is shown: always without clipping; inside the clip region (edges
  // included) with it. Nothing is shown by a panel that is faded out.
  bool IsVisible(const engine::Vector3& worldPoint) const;
  // Whether any part of the widget lies inside the clip region.
  bool IsVisible(const UIWidget& widget) const;

  // The offset that moves a rectangle (panel space) inside the clip region, less the softness
  // when clipping softly; a rectangle larger than the region is aligned with its nearer edge.
  engine::Vector2 CalculateConstrainOffset(engine::Vector2 min, engine::Vector2 max) const;
  // Moves the target at once so that its widgets lie inside the clip region; false when they
  // already do.
  bool ConstrainTargetToBounds(engine::Transform& target);

  // The first panel on the object or above it.
  static UIPanel* Find(engine::GameObject& object);

  void CollectDraws(const engine::RenderView& view, engine::DrawList& list) override;
  // Widgets whose geometry was built (not reused) since the panel was enabled.
  std::uint64_t geometryBuilds() const { return builds_; }

 protected:
  void OnAnchor() override {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  // What a widget's geometry is built from.
  struct WidgetState {
    engine::Matrix4x4 toPanel;
    engine::Color color;
    float parentAlpha = 1;
    int width = 0;
    int height = 0;
    int pivot = 0;
    std::uint64_t fillKey = 0;
    bool operator==(const WidgetState& o) const;
  };
  // What the pixels of a widget's geometry were made for.
  struct PixelsKey {
    std::uint64_t build = 0;  // of the geometry
    engine::Matrix4x4 panelToCamera;
    engine::Matrix4x4 cameraToScreen;
    float nearPlane = 0;
    float farPlane = 0;
    bool clipped = false;
    engine::Vector4 clipRegion;
    engine::Vector2 clipSoftness;
    bool operator==(const PixelsKey& o) const;
  };
  // A widget's geometry in the view's pixels: runs of one texture each, their indices relative
  // to the run's first vertex.
  struct Pixels {
    struct Run {
      const engine::Texture2D* texture;
      std::size_t vertexEnd;
      std::size_t indexEnd;
    };
    PixelsKey key;
    bool made = false;
    std::vector<engine::RenderVertex> vertices;
    std::vector<int> indices;
    std::vector<Run> runs;
  };
  struct CachedWidget {
    WidgetState state;
    UIGeometry geometry;  // panel space, tinted
    std::uint64_t build = 0;  // when the geometry was last built
    std::uint64_t panelStamp = 0;  // the world matrices' stamps when last gathered
    std::uint64_t widgetStamp = 0;
    Pixels pixels;
    std::uint64_t seen = 0;
  };

  void GatherWidgets(engine::GameObject& object);
  CachedWidget& GeometryOf(const UIWidget& widget);
  void MakePixels(const UIGeometry& geometry, const engine::Matrix4x4& panelToCamera,
                  const engine::RenderView& view, Pixels& pixels);
  static void Emit(const Pixels& pixels, const engine::DrawKey& key, engine::DrawList& list);

  std::unordered_map<std::uint64_t, CachedWidget> cache_;  // by widget instance id
  std::vector<UIWidget*> widgets_;
  std::vector<UIVertex> clipped_;
  std::vector<int> clippedSizes_;
  std::uint64_t collections_ = 0;
  std::uint64_t builds_ = 0;
};

}  // namespace uikit

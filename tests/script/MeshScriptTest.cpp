// Mesh renderers, materials, textures and atlases as a game uses them, on the real host: given by
// templates from packs (or, without packs, from the project's folders) and reached from scripts,
// down to the pixels drawn.
#include <string>
#include <vector>

#include "PackProjectFixture.h"
#include "engine/math/Color32.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace {

using engine::Color32;
using Strings = std::vector<std::string>;

// The same constants fill the PNG files and serve as the expected pixels, so the checks compare
// exact channel values and would fail if drawing tinted or blended the quad.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// A 200x100 screen; a camera of the game's sees an 8 x 4 units window onto z = 0, so a quad from
// (-1, -1) to (1, 1) covers the pixels 75..125 across and 25..75 up.
class MeshScript : public scripttest::PackProjectFixture {
 protected:
  // Writes the project's files and the game script but neither packs nor boots. A test first picks
  // where assets come from, by Pack() or a data path, and then boots, so one set of files serves
  // both ways.
  MeshScript() {
    // With orthographicSize 2 the view is 4 units high over 100 pixels, so one unit is 25 pixels
    // and x = -1 falls at 100 - 25 = 75.
    engine().screen().SetResolution(200, 100);
    // The widths 4 and 8 differ on purpose: the scripts record a texture's width, which tells the
    // two images apart without reading a pixel.
    WriteImage("client/Assets/Arts/fx/red.png", 4, 4, kRed);
    WriteImage("client/Assets/Arts/fx/blue.png", 8, 8, kBlue);
    // These two lie outside Assets/Arts/fx, so they reach the pack through the atlas entry of
    // packs.json and not through its folder list.
    WriteImage("client/Sprites/icons/star.png", 6, 6, {255, 255, 0, 255});
    WriteImage("client/Sprites/icons/dot.png", 2, 2, {0, 0, 0, 255});
    Write("client/Assets/Arts/fx/clip.mat.json", R"({"shader": "Custom/UVClip",
        "textures": {"_MainTex": {"pack": "fx", "asset": "Assets/Arts/fx/red.png"}}})");
    // The uv run 0..1 over a quad 2 units wide, so u = 0.25 lies at x = -0.5, or pixel 87.5. The
    // material is referenced by pack and asset, which lets two instances share one object.
    Write("client/Assets/Arts/fx/Frames.prefab.json", R"({"name": "Frames", "components": [
        {"type": "MeshFilter", "fields": {"mesh": {
           "vertices": [[-1, -1, 0], [1, -1, 0], [1, 1, 0], [-1, 1, 0]],
           "uv": [[0, 0], [1, 0], [1, 1], [0, 1]], "triangles": [0, 1, 2, 0, 2, 3]}}},
        {"type": "MeshRenderer", "fields": {
           "sharedMaterial": {"pack": "fx", "asset": "Assets/Arts/fx/clip.mat.json"}}},
        {"type": "PlayFrameAnim", "fields": {"mIsPlaying": true, "mSeconds": 1, "mMainTexList": [
           {"pack": "fx", "asset": "Assets/Arts/fx/red.png"},
           {"pack": "fx", "asset": "Assets/Arts/fx/blue.png"}]}}]})");
    // Star takes its picture from an atlas, Photo from a plain texture with a material written
    // inline, and Missing names an image that is not written above. The bad reference must leave
    // its siblings usable.
    Write("client/Assets/Arts/fx/Icons.prefab.json", R"({"name": "Icons", "layer": 5,
        "components": [{"type": "UIPanel"}], "children": [
        {"name": "Star", "layer": 5, "components": [{"type": "UISprite", "fields": {
           "atlas": {"pack": "fx", "asset": "Assets/Arts/fx/icons.atlas.json"},
           "spriteName": "star", "width": 6, "height": 6}}]},
        {"name": "Photo", "layer": 5, "components": [{"type": "UITexture", "fields": {
           "mainTexture": {"pack": "fx", "asset": "Assets/Arts/fx/blue.png"},
           "material": {"shader": "Unlit/Texture", "color": [1, 1, 1, 0.5]}}}]},
        {"name": "Missing", "layer": 5, "components": [{"type": "UITexture", "fields": {
           "mainTexture": {"pack": "fx", "asset": "Assets/Arts/fx/none.png"}}}]}]})");
    // No icons.atlas.json is written above: the name the Star sprite asks for comes from the "as"
    // path of this entry.
    Write("packs.json", R"({"packs": [{"name": "fx", "folders": ["Assets/Arts/fx"],
        "atlases": [{"folder": "Sprites/icons", "as": "Assets/Arts/fx/icons"}]}]})");
    // The clip bounds are set through a and read back through rb, which shows that both renderers
    // hold one material. The tint must come after that, because it gives b its own copy and ends
    // the sharing. The object b sits at y = 10, outside the visible -2..2, so the pixels checked
    // belong to a alone.
    Script("Game", R"(
      local function load(name, done)
        GameUtil.AsyncLoad({abName = 'fx', resName = 'Assets/Arts/fx/' .. name}, done)
      end
      function StartGame()
        local cam = GameObject.New('cam'):AddComponent('Camera')
        cam.transform.position = {x = 0, y = 0, z = -10}
        cam.orthographic = true
        cam.orthographicSize = 2
        load('Frames.prefab.json', function(template)
          a = Object.Instantiate(template)
          b = Object.Instantiate(template)
          b.transform.position = {x = 0, y = 10, z = 0}  -- out of sight
          ra, rb = a:GetComponent('MeshRenderer'), b:GetComponent('MeshRenderer')
          local m = ra.sharedMaterial
          record('frames', m.shader, m:GetTexture('_MainTex').width, ra.sharedMaterial == rb.sharedMaterial,
                 a:GetComponent('MeshFilter').mesh.vertexCount)
          -- The shared material clips every object drawn with it.
          local uv = a:AddComponent('TweenUVAnim')
          uv:SetAnimType(2)
          TweenUVAnim.Begin(a, 0, 0.25)
          record('clip', rb.sharedMaterial:GetFloat('_clip_left_U'),
                 rb.sharedMaterial:GetFloat('_clip_right_U'), uv.value)
          -- A colour tween takes its renderer's own copy.
          local tint = b:AddComponent('TweenMeshColor')
          tint.value = {r = 0, g = 1, b = 0, a = 1}
          record('tint', rb.material.color.g, ra.sharedMaterial.color.g, rb.material == rb.sharedMaterial,
                 ra.sharedMaterial == rb.sharedMaterial)
        end)
        load('Icons.prefab.json', function(template)
          local icons = Object.Instantiate(template, GameObject.Find('UI_Root(2D)').transform)
          local star = icons.transform:Find('Star').gameObject:GetComponent('UISprite')
          local photo = icons.transform:Find('Photo').gameObject:GetComponent('UITexture')
          local missing = icons.transform:Find('Missing').gameObject:GetComponent('UITexture')
          record('icons', star.atlas.spriteCount, star.atlas:HasSprite('star'), star.atlas.texture.width == star.atlas.width,
                 photo.mainTexture.width, photo.material.shader, photo.material.color.a,
                 missing.mainTexture)
        end)
      end
      function TickGame(dt) end
      function LateTickGame(dt) end
      function ReleaseGame() end)");
    // This is the source of the "preload 1" entry that opens the expected call lists.
    Preload(1);
  }

  // Draws the frame as it is now and reads the pixel at (x, y) from the bottom left.
  Color32 PixelAt(int x, int y) {
    // Made on first use and kept for later calls. Its size must match the screen resolution set in
    // the constructor and the row length of 200 used in the index below.
    if (!renderer_) renderer_ = engine::SdlRenderer::CreateHeadless(200, 100);
    scene_.Render(engine(), *renderer_);
    engine::Image image;
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that returns a colour.
    EXPECT_TRUE(renderer_->ReadPixels(image));
    // Rows are stored from the top, so y is flipped: (100, 35) is in row 100 - 1 - 35 = 64, and
    // its bytes start at (64 * 200 + 100) * 4 = 51600.
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(image.height - 1 - y) * 200 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Alpha is left out of the comparison.
  static bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

  // Boots the game, and checks what its scripts saw and what is drawn.
  void PlayAndLook() {
    // The asset source has to be settled before this, as StartGame asks for its templates straight
    // away.
    Boot();
    // The wait ends at the first call that starts with "icons", the last one expected. If it does
    // not come within 20 frames, the list is returned short and the comparison below fails instead
    // of hanging.
    const Strings calls = CallsUntil("icons", 20);
    // In "tint", true says that b's material and shared material are now the same object, and
    // false that a no longer shares it. In "icons", 2 counts star and dot, 8 is the width of
    // blue.png, and nil is the texture that could not be found.
    EXPECT_EQ(calls, (Strings{"preload 1", "frames Custom/UVClip 4 true 4", "clip 0.25 0.75 0.25",
                              "tint 1 1 true false", "icons 2 true true 8 Unlit/Texture 0.5 nil"}));
    EXPECT_TRUE(capture.Contains("bad value for field mainTexture of component UITexture: pack fx "
                                 "has no asset Assets/Arts/fx/none.png"));
    // The red first frame shows between the clip bounds only (u 0.25..0.75: pixels 87.5..112.5
    // of the quad's 75..125); a second on, the blue one. (The icons sit at the centre, over the
    // quad's middle row.)
    Frame();
    // Row 35 is inside the quad's 25..75 but clear of the icons around row 50. Pixel 90 has u =
    // (90 - 75) / 50 = 0.3 and is drawn; 80 has u = 0.1 and 120 has u = 0.9, so both are clipped.
    EXPECT_TRUE(Same(PixelAt(100, 35), kRed));
    EXPECT_TRUE(Same(PixelAt(90, 35), kRed));
    EXPECT_FALSE(Same(PixelAt(80, 35), kRed)) << "clipped away left of u = 0.25";
    EXPECT_FALSE(Same(PixelAt(120, 35), kRed)) << "clipped away right of u = 0.75";
    // Long enough for the animation, with mSeconds at 1, to move from red to blue. The clip bounds
    // belong to the material and must outlast the change of texture, so pixel 80 stays empty.
    Frames(70);
    EXPECT_TRUE(Same(PixelAt(100, 35), kBlue));
    EXPECT_FALSE(Same(PixelAt(80, 35), kBlue));
  }

  engine::SceneRenderer scene_;
  // Null until the first PixelAt call.
  std::unique_ptr<engine::SdlRenderer> renderer_;
};

TEST_F(MeshScript, TemplatesFromPacksGiveMaterialsTexturesAndAtlasesThatScriptsDrive) {
  // Pack() reads the files the constructor wrote and switches loading to Internet mode, so it must
  // come before the boot.
  Pack();
  PlayAndLook();
}

// Pack() is not called here, and the data path points at the project's own Assets folder. Sharing
// PlayAndLook holds both sources to the same values, pixels and message for the missing image.
TEST_F(MeshScript, WithoutPacksTheProjectsFoldersGiveTheSame) {
  engine().application().SetDataPath((root_ / "client/Assets").string());
  PlayAndLook();
}

// A mesh, its material and texture made by a script alone.
TEST_F(MeshScript, AScriptBuildsAMeshAndItsMaterial) {
  // Still needed although the mesh is made in script: blue.png is loaded from the pack fx.
  Pack();
  // Takes the place of the constructor's game, so it must precede Boot(). Lua counts from 1: uv[3]
  // is the corner (1, 1) and triangles[6] the last index, 2. The animation type is set here
  // through the field mUVAnimType, where the other game calls SetAnimType, and both must lead to
  // the same bounds.
  Script("Game", R"(
    function StartGame()
      local cam = GameObject.New('cam'):AddComponent('Camera')
      cam.transform.position = {x = 0, y = 0, z = -10}
      cam.orthographic = true
      cam.orthographicSize = 2
      local go = GameObject.New('quad')
      local mesh = Mesh.New()
      mesh.vertices = {{x = -1, y = -1, z = 0}, {x = 1, y = -1, z = 0}, {x = 1, y = 1, z = 0},
                       {x = -1, y = 1, z = 0}}
      mesh.uv = {{x = 0, y = 0}, {x = 1, y = 0}, {x = 1, y = 1}, {x = 0, y = 1}}
      mesh.triangles = {0, 2, 1, 0, 3, 2}
      go:AddComponent('MeshFilter').mesh = mesh
      local r = go:AddComponent('MeshRenderer')
      r.sharedMaterial = Material.New('Custom/UVClip')
      local uv = go:AddComponent('TweenUVAnim')
      uv.mUVAnimType = 2
      TweenUVAnim.Begin(go, 0, 0.25)
      record('clip', r.sharedMaterial:GetFloat('_clip_left_U'), r.sharedMaterial:GetFloat('_clip_right_U'),
             #mesh.vertices, mesh.uv[3].x, mesh.triangles[6], go:GetComponent('MeshFilter').mesh.vertexCount)
      GameUtil.AsyncLoad({abName = 'fx', resName = 'Assets/Arts/fx/blue.png'}, function(image)
        r.sharedMaterial:SetTexture('_MainTex', image)
        record('textured', r.sharedMaterial:GetTexture('_MainTex').width)
      end)
    end
    function TickGame(dt) end
    function LateTickGame(dt) end
    function ReleaseGame() end)");
  Boot();
  // "clip" is recorded inside StartGame, while "textured" waits for the load callback, so the wait
  // is for the latter. Its 8 is the width of blue.png.
  EXPECT_EQ(CallsUntil("textured", 20),
            (Strings{"preload 1", "clip 0.25 0.75 4 1 2 4", "textured 8"}));
  // Row 50 can be used here because this game puts no icons over the quad. Pixel 90 has u = 0.3
  // and is drawn, while 80 has u = 0.1 and is clipped.
  EXPECT_TRUE(Same(PixelAt(100, 50), kBlue));
  EXPECT_TRUE(Same(PixelAt(90, 50), kBlue));
  EXPECT_FALSE(Same(PixelAt(80, 50), kBlue)) << "clipped away left of u = 0.25";
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
}

}  // namespace

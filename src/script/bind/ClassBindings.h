/*
 * Declares the functions that publish the engine, UI, network and data classes to Lua, with two
 * helpers that turn a script's object argument into a material or a texture. A Bind function runs
 * once per Lua state to register its class; the functions it registers run later, when scripts
 * call them, and those that need the engine reach it through the ScriptContext. MaterialOf and
 * TextureOf let bindings accept scene objects and pack assets alike, so a setter taking either
 * kind should go through them.
 */
#pragma once

#include <lua.hpp>

#include <memory>

#include "script/ScriptContext.h"

namespace engine {
// Forward declarations are enough here because the helpers use these types only through pointers,
// references and shared_ptr. A source file that casts between them or calls their members must
// include the full headers.
class Engine;
class Material;
class Object;
class Texture2D;
}  // namespace engine

namespace script {

// Registers the bound classes of the script surface, in the order of the list in
// ClassBindings.cpp (a class may come before its base).
void RegisterClassBindings(lua_State* L, ScriptContext& context);

// A material argument: the material itself, the one shared material of a material loaded from
// a pack (a ScriptError when its document describes none), or null for anything else (nil).
std::shared_ptr<engine::Material> MaterialOf(engine::Object* material, engine::Engine& engine);
// A texture argument: the texture itself, an image loaded from a pack as a drawable texture, or
// null for anything else (nil).
std::shared_ptr<engine::Texture2D> TextureOf(engine::Object* texture);

// One per bound class, each in its lua_<Class>.cpp.
void BindObject(lua_State* L, ScriptContext& context);
void BindComponent(lua_State* L, ScriptContext& context);
void BindGameObject(lua_State* L, ScriptContext& context);
void BindTransform(lua_State* L, ScriptContext& context);
void BindTime(lua_State* L, ScriptContext& context);
void BindScreen(lua_State* L, ScriptContext& context);
void BindApplication(lua_State* L, ScriptContext& context);
void BindPlayerPrefs(lua_State* L, ScriptContext& context);
void BindObjectDontDestroy(lua_State* L, ScriptContext& context);
void BindCommonUserData(lua_State* L, ScriptContext& context);
void BindVelSceneManager(lua_State* L, ScriptContext& context);
void BindVelGizmosManager(lua_State* L, ScriptContext& context);
void BindVelSoundManager(lua_State* L, ScriptContext& context);
// SetMsgTable needs two tables, keeps a registry reference to each and gives the handler a new
// LuaMsgSink. Whether the message table has an onUpdate function is tested once, during that call,
// and handed to the sink as a flag.
void BindGUIMsgHandler(lua_State* L, ScriptContext& context);
void BindUIWidget(lua_State* L, ScriptContext& context);
void BindUILabel(lua_State* L, ScriptContext& context);
void BindUIInput(lua_State* L, ScriptContext& context);
void BindUIToggle(lua_State* L, ScriptContext& context);
void BindUIProgressBar(lua_State* L, ScriptContext& context);
void BindUISlider(lua_State* L, ScriptContext& context);
void BindTweenMeshColor(lua_State* L, ScriptContext& context);
void BindTweenSpriteRenderAlpha(lua_State* L, ScriptContext& context);
void BindTweenUVAnim(lua_State* L, ScriptContext& context);
void BindTweenRotation360(lua_State* L, ScriptContext& context);
void BindTweenLineRenderer(lua_State* L, ScriptContext& context);
void BindTweenNumberLabel(lua_State* L, ScriptContext& context);
void BindTweenPositionAnchor(lua_State* L, ScriptContext& context);
void BindUIBoundsAnchor(lua_State* L, ScriptContext& context);
void BindUIResizedSnap(lua_State* L, ScriptContext& context);
void BindUIScaledSnap(lua_State* L, ScriptContext& context);
void BindUILayout(lua_State* L, ScriptContext& context);
void BindUIList(lua_State* L, ScriptContext& context);
void BindUIPopupButton(lua_State* L, ScriptContext& context);
void BindUIPlayPanel(lua_State* L, ScriptContext& context);
void BindUIDelayNotify(lua_State* L, ScriptContext& context);
void BindUITableResizeBackground(lua_State* L, ScriptContext& context);
void BindCommonHorizontalGrid(lua_State* L, ScriptContext& context);
void BindCommonVerticalGrid(lua_State* L, ScriptContext& context);
void BindCommonShakeEffect(lua_State* L, ScriptContext& context);
void BindCommonLookAtObject(lua_State* L, ScriptContext& context);
void BindCommonSpriteRotationEffect(lua_State* L, ScriptContext& context);
void BindCommonAnimationEvent(lua_State* L, ScriptContext& context);
// CreateDataConfig makes its source as a local, which is gone when the call returns, so a
// DataConfig must not hold on to the source it was read from.
void BindDataConfig(lua_State* L, ScriptContext& context);
void BindOrnUILanguage(lua_State* L, ScriptContext& context);
void BindTextureReload(lua_State* L, ScriptContext& context);
void BindExpandUtils(lua_State* L, ScriptContext& context);
// Each read of bytes copies the whole array into a new string, so a script that loops over it
// should read the property once. There is no setter.
void BindByteArray(lua_State* L, ScriptContext& context);
// Instance is pushed as a shared_ptr with an empty owner, so a script dropping it never destroys
// the manager. Connection ids reach scripts as doubles, which hold whole numbers exactly up to
// 2^53.
void BindNetworkEventMgr(lua_State* L, ScriptContext& context);
void BindTextAsset(lua_State* L, ScriptContext& context);
void BindCamera(lua_State* L, ScriptContext& context);
void BindCollider(lua_State* L, ScriptContext& context);
void BindTemplateAsset(lua_State* L, ScriptContext& context);
void BindTexture2D(lua_State* L, ScriptContext& context);
void BindSprite(lua_State* L, ScriptContext& context);
void BindAudioClip(lua_State* L, ScriptContext& context);
void BindMaterial(lua_State* L, ScriptContext& context);
void BindMesh(lua_State* L, ScriptContext& context);
// Defined in lua_Mesh.cpp beside BindMesh, not in a file of its own.
void BindMeshFilter(lua_State* L, ScriptContext& context);
// Reading material can give the renderer its own copy, while reading sharedMaterial only returns
// what is there. Both setters pass through MaterialOf, so they also take pack materials and throw
// when one cannot be built.
void BindMeshRenderer(lua_State* L, ScriptContext& context);
void BindSpriteRenderer(lua_State* L, ScriptContext& context);
void BindLineRenderer(lua_State* L, ScriptContext& context);
void BindCollider2D(lua_State* L, ScriptContext& context);
void BindBoxCollider(lua_State* L, ScriptContext& context);
void BindSphereCollider(lua_State* L, ScriptContext& context);
void BindBoxCollider2D(lua_State* L, ScriptContext& context);
void BindCircleCollider2D(lua_State* L, ScriptContext& context);
// Scripts see two names that differ only in the case of the first letter: isPlaying is a property
// about the whole animation, IsPlaying(name) a method about one state.
void BindAnimation(lua_State* L, ScriptContext& context);
void BindAudioSource(lua_State* L, ScriptContext& context);
void BindInput(lua_State* L, ScriptContext& context);
void BindPhysics(lua_State* L, ScriptContext& context);
// The default mask ~(1u << 2) is 0xFFFFFFFB, all bits set but bit 2. Lua counts numeric strings as
// numbers, so a mask of 4 or "4" selects layer 2 alone, and any other kind of value gives the
// default.
void BindPhysics2D(lua_State* L, ScriptContext& context);
void BindUIAtlas(lua_State* L, ScriptContext& context);
void BindUISprite(lua_State* L, ScriptContext& context);
void BindUITexture(lua_State* L, ScriptContext& context);
void BindUIParticle(lua_State* L, ScriptContext& context);
void BindUIModel(lua_State* L, ScriptContext& context);
void BindRapidBlur(lua_State* L, ScriptContext& context);
void BindTextureMask_Oval(lua_State* L, ScriptContext& context);
void BindUIEffect(lua_State* L, ScriptContext& context);
void BindObjectModifyer(lua_State* L, ScriptContext& context);
void BindCommonRenererLayerSet(lua_State* L, ScriptContext& context);
void BindUIPanel(lua_State* L, ScriptContext& context);
void BindUIScrollView(lua_State* L, ScriptContext& context);
void BindUIGrid(lua_State* L, ScriptContext& context);
void BindUITable(lua_State* L, ScriptContext& context);
void BindUIButton(lua_State* L, ScriptContext& context);
void BindUIEventListener(lua_State* L, ScriptContext& context);
void BindUIRoot(lua_State* L, ScriptContext& context);
void BindUICamera(lua_State* L, ScriptContext& context);
void BindUITweener(lua_State* L, ScriptContext& context);
void BindTweenPosition(lua_State* L, ScriptContext& context);
void BindTweenScale(lua_State* L, ScriptContext& context);
void BindTweenRotation(lua_State* L, ScriptContext& context);
void BindTweenColor(lua_State* L, ScriptContext& context);
void BindTweenAlpha(lua_State* L, ScriptContext& context);
void BindSystemAndHost(lua_State* L, ScriptContext& context);
void BindTalkingDataInterface(lua_State* L, ScriptContext& context);
void BindLocalPush(lua_State* L, ScriptContext& context);

}  // namespace script

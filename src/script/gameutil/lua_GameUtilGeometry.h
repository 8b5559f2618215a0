/*
 * Declares the Lua entry points for ray picking, camera movement over the ground, vector maths and
 * host object comparison. They are plain lua_CFunction constants that can be pushed into a Lua
 * state directly.
 */
#pragma once

#include <lua.hpp>

// GameUtil functions over cameras, rays, the ground and vectors.
namespace script::gameutil {

extern const lua_CFunction SetSpriteRendererColor;
extern const lua_CFunction WorldToViewportPoint;
extern const lua_CFunction WorldToScreenPoint;
extern const lua_CFunction RaycastByTouch;
extern const lua_CFunction RaycastByScreen;
// Calls back once per hit and returns nothing, unlike the single-hit variants, which return a
// boolean.
extern const lua_CFunction RaycastAllByScreen;
extern const lua_CFunction RaycastIgnoreLayerByScreen;
extern const lua_CFunction RaycastByViewport;
extern const lua_CFunction RaycastByDirection;
extern const lua_CFunction SetCameraRayLength;
extern const lua_CFunction GetMainCameraMoveDirection;
extern const lua_CFunction GetMainCameraMovePosition;
extern const lua_CFunction AngleAxis;
extern const lua_CFunction Vector3Angle;
extern const lua_CFunction Vector2Angle;
extern const lua_CFunction Vector2SignedAngle;
extern const lua_CFunction Vector2Distance;
extern const lua_CFunction Distance;
extern const lua_CFunction DistanceH;
extern const lua_CFunction Lerp;
extern const lua_CFunction WorldToCamera;
extern const lua_CFunction CameraToWorld;
// Raises a script error for arguments that are not registered objects, whereas Equals accepts nil
// and plain values.
extern const lua_CFunction IsSameSceneObject;
extern const lua_CFunction Equals;
extern const lua_CFunction SetClipRegion;
extern const lua_CFunction GetUrlAtPosition;

}  // namespace script::gameutil

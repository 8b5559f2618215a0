#pragma once

namespace engine {

// The type an asset is asked for: its own kind (`Object`), or a sprite over a texture.
enum class AssetType { Object, Sprite };

}  // namespace engine

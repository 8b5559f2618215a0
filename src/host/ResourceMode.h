#pragma once

#include <cstdint>

namespace host {

// How resource packs are used: scripts and data from the development tree (`Local`), from
// downloaded packs (`Internet`), or from locally built packs (`LocalSimulate`).
enum class ResourceMode : std::int32_t { Local = 0, Internet = 1, LocalSimulate = 2 };

}  // namespace host

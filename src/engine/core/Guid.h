#pragma once

#include <string>

namespace engine {

// A new random (version 4) identifier: 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4
// and 12 joined by "-". Throws std::runtime_error when no random bytes can be had.
std::string NewGuid();

}  // namespace engine

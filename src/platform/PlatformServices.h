#pragma once

namespace engine {
class Engine;
}

namespace platform {

// Makes the platform services part of `engine`: registers their components, drives the phone
// from its frames, receives the host's analytics events and starts Facebook.
void InstallPlatformServices(engine::Engine& engine);

}  // namespace platform

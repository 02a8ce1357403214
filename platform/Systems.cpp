#include "platform/Systems.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace zk {

bool InstallPlatformSystems(Engine& engine, const PlatformOptions& options) {
    (void)engine;
    (void)options;
    if (!engine.GetSystem<PhysicsSystem>()) engine.AddSystem(std::make_unique<PhysicsSystem>());
    AudioSystem::Install(engine, {.headless = options.headless, .captureWavPath = options.audioWavPath});
    return true;
}

}  // namespace zk

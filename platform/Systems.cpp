#include "platform/Systems.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace zk {

bool InstallPlatformSystems(Engine& engine, const PlatformOptions& options) {
    (void)engine;
    (void)options;
    AudioSystem::Install(engine, {.headless = options.headless, .captureWavPath = options.audioWavPath});
    return true;
}

}  // namespace zk

#include "platform/Systems.h"

#include "platform/core/Engine.h"

namespace zk {

bool InstallPlatformSystems(Engine& engine, const PlatformOptions& options) {
    (void)engine;
    (void)options;
    return true;
}

}  // namespace zk

#pragma once
#include "platform/Systems.h"
#include "platform/core/Engine.h"

#include <memory>

namespace zk::bench {

/// A headless engine seeded 1 with the platform's systems, as the game's headless runs make it; register the
/// scenes, then load one.
inline std::unique_ptr<Engine> HeadlessGameEngine() {
    EngineConfig config;
    config.headless = true;
    config.seed = 1;
    auto engine = std::make_unique<Engine>(config);
    PlatformOptions options;
    options.headless = true;
    InstallPlatformSystems(*engine, options);
    return engine;
}

}  // namespace zk::bench

/*
 * Builds the engine's platform layer for one run by installing its systems one after another.
 * Rendering comes first because its result is the one checked here: when it fails, the function
 * returns before UI, animation, physics or audio are added.
 */
#include "platform/Systems.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace zk {

bool InstallPlatformSystems(Engine& engine, const PlatformOptions& options) {
    // A headless run that asks for a screenshot still draws, offscreen.
    const bool offscreen = options.renderOffscreen || (options.headless && !options.screenshotPath.empty());
    const RenderOptions render{.headless = options.headless,
                               .offscreen = offscreen,
                               .width = options.windowWidth,
                               .height = options.windowHeight,
                               .screenshotPath = options.screenshotPath};
    if (!RenderSystem::Install(engine, render)) return false;
    UiSystem::Install(engine);
    AnimationSystem::Install(engine);
    // An engine that already holds a physics system keeps it, so no second one is added.
    if (!engine.GetSystem<PhysicsSystem>()) engine.AddSystem(std::make_unique<PhysicsSystem>());
    AudioSystem::Install(engine, {.headless = options.headless, .captureWavPath = options.audioWavPath});
    return true;
}

}  // namespace zk

#include "app/Game.h"

#include "platform/core/SceneManager.h"

namespace zk {

void RegisterGameScenes() {
    // The development sandbox: an empty world to try engine pieces in.
    SceneManager::RegisterScene("Sandbox", [](Scene& scene) { scene.CreateGameObject("Sandbox Root"); });
}

const char* BootSceneName() { return "Sandbox"; }

}  // namespace zk

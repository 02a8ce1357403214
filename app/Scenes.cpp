/*
 * Fills the SceneManager's registry by name, two scenes directly and the rest through the modules'
 * own registration functions, and hands out the boot scene's name. The same pass runs the store
 * catalogue's boot install.
 */
#include "app/Game.h"
#include "app/RenderDemoScene.h"

#include "characterselect/SelectScenes.h"
#include "credits/CreditsScenes.h"
#include "pinball/PinballScenes.h"
#include "pinball/table/PinballTable.h"
#include "platform/core/SceneManager.h"
#include "run/RunScenes.h"
#include "shell/ShellScenes.h"
#include "store/BundleCatalogue.h"
#include "tutorial/TutorialScenes.h"

namespace zk {

void RegisterGameScenes() {
    // The development sandbox: an empty world to try engine pieces in.
    SceneManager::RegisterScene("Sandbox", [](Scene& scene) { scene.CreateGameObject("Sandbox Root"); });
    // BuildRenderDemoScene already takes the Scene to fill, so it needs no lambda.
    SceneManager::RegisterScene("RenderDemo", BuildRenderDemoScene);
    RegisterRunScenes();
    RegisterPinballTableScenes();
    RegisterPinballScenes();
    RegisterShellScenes();
    RegisterCreditsScenes();
    RegisterSelectScenes();
    BundleCatalogue::InstallAtBoot();
    RegisterTutorialScenes();
}

const char* BootSceneName() { return BOOT_SCENE; }

}  // namespace zk

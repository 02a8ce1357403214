/*
 * Builds the pinball scene from its parts and registers it by name, so SceneManager can build it
 * on loading. The table and the prize manager come before the screen, which is then given its
 * sharing helper and model preview. The case manager is registered as a boot instance.
 */
#include "pinball/PinballScenes.h"

#include "pinball/CasePrizePreview.h"
#include "pinball/PinballCaseManager.h"
#include "pinball/PinballUI.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizePanel.h"
#include "pinball/table/PinballTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "services/SharingPrize.h"
#include "shell/BootInstances.h"

namespace zk {

PinballUI* BuildPinballScene(Scene& scene) {
    // A scene started on its own finds the managers the boot would have made.
    BootInstances::Ensure(scene);

    BuildPinballTable(scene);
    AddPrizeManager(scene);
    auto* sharing = scene.CreateGameObject(SharingPrize::OBJECT_NAME)->AddComponent<SharingPrize>();
    auto* screen = scene.CreateGameObject("Pinball UI")->AddComponent<PinballUI>();
    // These pointers are set before the screen's Start, which gives the preview its slot.
    screen->sharingPrizeScript = sharing;
    screen->prizePreview = CasePrizePreview::Create(scene);
    return screen;
}

void RegisterPinballScenes() {
    BootInstances::AddMaker("PinballCaseManager",
                            [](Scene& scene) { EnsureSingleton<PinballCaseManager>(scene, "PinballCaseManager"); });
    SceneManager::RegisterScene("Pinball", [](Scene& scene) { BuildPinballScene(scene); });
}

}  // namespace zk

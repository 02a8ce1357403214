/*
 * Creates the long-lived managers that are missing, so that any scene can be started on its own.
 * Ensure makes the shell's own set first, then runs the added makers in their order of
 * registration, and last fills in a plain ColorManager if none of them made one. The language
 * instances are not part of Ensure; EnsureLanguages is a separate call for when the save already
 * exists.
 */
#include "shell/BootInstances.h"

#include "customisation/CharacterManager.h"
#include "customisation/ColorManager.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/RewardsManager.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Singleton.h"
#include "services/AdNetwork.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialManager.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/PopupManager.h"
#include "shell/TextSize.h"

#include <utility>
#include <vector>

namespace zk {

namespace {
// The list is built at the first call, so a maker can be added at any point of start-up.
std::vector<std::pair<std::string, BootInstances::Maker>>& Makers() {
    static std::vector<std::pair<std::string, BootInstances::Maker>> makers;
    return makers;
}
}  // namespace

void BootInstances::AddMaker(const std::string& name, Maker maker) {
    for (auto& [known, existing] : Makers())
        if (known == name) {
            // Replaced in place, so the maker keeps its turn in the running order.
            existing = std::move(maker);
            return;
        }
    Makers().emplace_back(name, std::move(maker));
}

void BootInstances::Ensure(Scene& scene) {
    EnsureShellOwn(scene);
    // Each maker runs on every Ensure, so it must check for itself whether its instance already
    // lives. It must not add makers, as that could reallocate the list being walked.
    for (const auto& [name, maker] : Makers()) maker(scene);
    // A library that configures its colours (the run's palettes) has made them above; otherwise the plain ones.
    if (!ColorManager::instance) scene.CreateGameObject("ColorManager")->AddComponent<ColorManager>()->ClaimInstance();
}

void BootInstances::EnsureLanguages(Scene& scene) {
    EnsureSingleton<DataManager>(scene, "DataManager");
    EnsureSingleton<LanguageController>(scene, "LanguageController");
}

void BootInstances::EnsureShellOwn(Scene& scene) {
    // In waking order: the save first, then what reads it.
    EnsureSingleton<SaveManager>(scene, "SaveManager");
    EnsureSingleton<UnlocksManager>(scene, "UnlocksManager");
    EnsureSingleton<CharacterManager>(scene, "CharacterManager");
    EnsureSingleton<RewardsManager>(scene, "RewardsManager");
    EnsureSingleton<CurrencyManager>(scene, "CurrencyManager");
    EnsureSingleton<LevelManager>(scene, "LevelManager");
    EnsureSingleton<AudioManager>(scene, "AudioManager");
    if (!AdsManager::instance) {
        // With its network, so the network stands before the scene's own components as the boot scenes leave it.
        GameObject* ads = scene.CreateGameObject("AdsManager");
        ads->AddComponent<AdsManager>();
        ads->AddComponent<LocalAdNetwork>();
    }
    EnsureSingleton<AnalyticsManager>(scene, "AnalyticsManager");
    EnsureSingleton<SocialManager>(scene, "SocialManager");
    EnsureSingleton<PopupManager>(scene, "PopupManager");
    EnsureSingleton<BackButtonHandler>(scene, "BackButtonHandler");
    // Applied on every call, even when no instance was missing.
    TextSize::Apply();
}

}  // namespace zk

/*
 * Boots the game without a window and checks that its long-lived single instances exist by the
 * splash and stay the same objects in the scenes that follow. The fixture installs the platform
 * and registers the scenes, `BootToSplash` steps the engine to the splash, and `SingleInstances`
 * takes a snapshot of addresses that the test compares with later ones.
 */
#include "app/Game.h"
#include "customisation/CharacterManager.h"
#include "customisation/ColorManager.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/RewardsManager.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PinballCaseManager.h"
#include "platform/Systems.h"
#include "platform/core/SceneManager.h"
#include "run/PersistentUI.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/CloudMessagingManager.h"
#include "services/SocialManager.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/LoadingManager.h"
#include "shell/PopupManager.h"
#include "tests/support/EngineTest.h"
#include "wheel/BonusManager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zk {
namespace {

/// Every long-lived single instance by name, as it is now.
std::vector<std::pair<const char*, const void*>> SingleInstances() {
    // The test compares two of these lists by index, so the order must not depend on the state of
    // the game. The addresses are only compared, not followed. An instance missing from the list
    // is not checked.
    return {{"SaveManager", SaveManager::instance},
            {"DataManager", DataManager::instance},
            {"LanguageController", LanguageController::instance},
            {"AudioManager", AudioManager::instance},
            {"LoadingManager", LoadingManager::instance},
            {"PopupManager", PopupManager::instance},
            {"BackButtonHandler", BackButtonHandler::instance},
            {"AdsManager", AdsManager::instance},
            {"AnalyticsManager", AnalyticsManager::instance},
            {"SocialManager", SocialManager::instance},
            {"CloudMessagingManager", CloudMessagingManager::instance},
            {"CurrencyManager", CurrencyManager::instance},
            {"LevelManager", LevelManager::instance},
            {"RewardsManager", RewardsManager::instance},
            {"UnlocksManager", UnlocksManager::instance},
            {"PinballCaseManager", PinballCaseManager::instance},
            {"BonusManager", BonusManager::instance},
            {"CharacterManager", CharacterManager::instance},
            {"ColorManager", ColorManager::instance},
            {"PersistentUI", PersistentUI::instance}};
}

class BootInstances : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlatformOptions options;
        options.headless = true;
        // A failed assertion in `SetUp` keeps the test body from running, so no scene is loaded
        // without the platform.
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        RegisterGameScenes();
    }
    /// Runs the boot until the splash shows.
    void BootToSplash() {
        engine().scenes().LoadScene(BootSceneName());
        // The limit of 600 frames turns a boot that hangs on the way into a failure below instead
        // of an endless loop.
        for (int frames = 0; frames < 600 && engine().scenes().activeSceneName() != "QuillorySplash"; ++frames) Step();
        ASSERT_EQ(engine().scenes().activeSceneName(), "QuillorySplash");
        Step(2);
    }
};

TEST_F(BootInstances, EverySingleInstanceLivesBeforeTheSplashAndEveryScenePlaysWithTheSameOnes) {
    BootToSplash();
    const auto atBoot = SingleInstances();
    // Goes on after a miss, so one run names each missing instance; the next check stops, because
    // its pointer is followed right after.
    for (const auto& [name, instance] : atBoot) EXPECT_NE(instance, nullptr) << name << " is made by the boot";
    ASSERT_NE(UnlocksManager::instance, nullptr);
    EXPECT_NE(UnlocksManager::instance->currentBundle, nullptr) << "the bundles are read at boot and one is on offer";

    // "Main" comes twice, the second time after the other scenes, to catch instances made anew on
    // the way back.
    for (const char* scene : {"Main", "Pinball", "CharacterSelect", "Credits", "Tutorial", "Main"}) {
        engine().scenes().LoadScene(scene);
        Step(3);
        ASSERT_EQ(engine().scenes().activeSceneName(), scene);
        const auto now = SingleInstances();
        for (size_t i = 0; i < atBoot.size(); ++i)
            EXPECT_EQ(now[i].second, atBoot[i].second) << now[i].first << " in \"" << scene << "\" is the one the boot made";
    }
}

}  // namespace
}  // namespace zk

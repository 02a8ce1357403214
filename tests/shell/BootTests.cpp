#include "economy/Globals.h"
#include "economy/SaveFile.h"
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/LoadingManager.h"
#include "shell/QuillorySplash.h"
#include "shell/ShellScenes.h"
#include "tests/shell/TutorialStandIn.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

/// Starts the game the way the executable does, from "SaveOnly", with a bare "Main" to arrive in.
class Boot : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        RegisterShellScenes();
        SceneManager::RegisterScene("Main", [](Scene& scene) { scene.CreateGameObject("Main Root"); });
        testing::RegisterTutorialStandIn();
        Application::SetSystemLanguageOverride("en_US");
    }
    void TearDown() override {
        Application::SetSystemLanguageOverride("");
        LanguageController::language = Language::English;
        EngineTest::TearDown();
    }
    /// A save from an earlier launch, written where the save manager will read it.
    void WriteEarlierSave(bool consent, TutorialStep step, Language language) {
        SaveData save;
        save.player_consent = consent;
        save.tutorialStep = step;
        save.languageSetting = language;
        ASSERT_TRUE(WriteFileAtomic(GLOBALS::PATH_SAVE_DATA(), WriteSaveData(save)));
    }
    void Launch(float seconds) {
        engine().scenes().LoadScene(BOOT_SCENE);
        StepSeconds(seconds);
    }
    std::string Active() { return engine().scenes().activeSceneName(); }
    /// Steps until the scene is active, for at most `seconds`.
    bool Reach(const std::string& scene, float seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && Active() != scene; --frames) Step();
        return Active() == scene;
    }
};

TEST_F(Boot, AFirstLaunchEndsOnTheEuropeanConsentPageWithContinueLocked) {
    Launch(4.0f);
    ASSERT_EQ(Active(), "QuillorySplash");
    QuillorySplash* splash = QuillorySplash::instance;
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->quillorySplash->activeSelf());
    EXPECT_TRUE(splash->firstTimePopup->activeInHierarchy());
    EXPECT_TRUE(splash->euGPDRConsent->activeInHierarchy());
    EXPECT_FALSE(splash->globalConsent->activeInHierarchy());
    EXPECT_FALSE(splash->continueButton->IsInteractable());
    EXPECT_FLOAT_EQ(splash->fadeImage->color.a, 1.0f);
    ASSERT_NE(LoadingManager::instance, nullptr);
    EXPECT_FALSE(LoadingManager::instance->gameObject().activeSelf()) << "nothing of the loading overlay over the splash";

    // Pressing the locked button does nothing.
    splash->Continue();
    Step();
    EXPECT_EQ(Active(), "QuillorySplash");
}

TEST_F(Boot, TickingAndContinuingLeadsThroughTheTutorialToMainAndIsRemembered) {
    Launch(4.0f);
    QuillorySplash* splash = QuillorySplash::instance;
    ASSERT_NE(splash, nullptr);
    splash->permission->SetIsOn(true);
    EXPECT_TRUE(SaveManager::instance->saveData->player_consent);
    EXPECT_TRUE(splash->continueButton->IsInteractable());
    splash->permission->SetIsOn(false);
    EXPECT_FALSE(SaveManager::instance->saveData->player_consent);
    EXPECT_FALSE(splash->continueButton->IsInteractable());
    splash->permission->SetIsOn(true);
    splash->continueButton->Press();

    ASSERT_TRUE(Reach("Tutorial", 2.0f));
    EXPECT_TRUE(LoadingManager::instance->gameObject().activeSelf());
    ASSERT_TRUE(Reach("Main", 10.0f));
    SaveManager::instance->Flush();
    std::string error;
    const auto saved = ReadSaveData(*ReadFile(GLOBALS::PATH_SAVE_DATA()), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_TRUE(saved->player_consent);
    EXPECT_GT(saved->tutorialStep, TutorialStep::Intro);
}

TEST_F(Boot, ALaterLaunchGoesFromTheSplashStraightToMain) {
    WriteEarlierSave(true, TutorialStep::Complete, Language::English);
    Launch(3.2f);
    EXPECT_FALSE(QuillorySplash::instance && QuillorySplash::instance->firstTimePopup->activeSelf());
    ASSERT_TRUE(Reach("Main", 2.0f));
}

TEST_F(Boot, ConsentWithoutAFinishedTutorialStillGoesToTheTutorial) {
    WriteEarlierSave(true, TutorialStep::Intro, Language::English);
    Launch(3.2f);
    EXPECT_TRUE(Reach("Tutorial", 2.0f));
}

TEST_F(Boot, ACorruptSaveStillReachesTheSplash) {
    ASSERT_TRUE(WriteFileAtomic(GLOBALS::PATH_SAVE_DATA(), std::string(300, '\x7f')));
    Launch(4.0f);
    EXPECT_EQ(Active(), "QuillorySplash");
    EXPECT_TRUE(QuillorySplash::instance->firstTimePopup->activeSelf());
}

TEST_F(Boot, TheSystemLanguageIsPickedOnTheFirstLaunchOnly) {
    Application::SetSystemLanguageOverride("de_DE");
    Launch(0.5f);
    EXPECT_EQ(LanguageController::language, Language::German);
    EXPECT_EQ(SaveManager::instance->saveData->languageSetting, Language::German);
}

TEST_F(Boot, ALaterLaunchKeepsTheSavedLanguageWhateverTheSystemSays) {
    WriteEarlierSave(true, TutorialStep::Complete, Language::Italian);
    Application::SetSystemLanguageOverride("de_DE");
    Launch(0.5f);
    EXPECT_EQ(LanguageController::language, Language::Italian);
    EXPECT_EQ(DataManager::instance->currentLanguage()->languageLabel, "Italiano");
}

TEST_F(Boot, ChineseWithoutAScriptStartsInEnglish) {
    Application::SetSystemLanguageOverride("zh");
    Launch(0.5f);
    EXPECT_EQ(LanguageController::language, Language::English);
}

TEST_F(Boot, EveryManagerIsMadeOnceAndOutlivesTheSceneChanges) {
    Launch(4.0f);
    DataManager* data = DataManager::instance;
    LanguageController* controller = LanguageController::instance;
    LoadingManager* loading = LoadingManager::instance;
    SaveManager* save = SaveManager::instance;
    ASSERT_TRUE(data && controller && loading && save);
    // Starting the language scene again must not make second copies.
    engine().scenes().LoadScene("InitialLoad");
    Step(3);
    EXPECT_EQ(DataManager::instance, data);
    EXPECT_EQ(LanguageController::instance, controller);
    EXPECT_EQ(LoadingManager::instance, loading);
    EXPECT_EQ(SaveManager::instance, save);
    size_t dataManagers = 0;
    for (const auto& root : engine().scenes().persistentScene().roots())
        dataManagers += root->GetComponentsInChildren<DataManager>(true).size();
    EXPECT_EQ(dataManagers, 1u);
}

}  // namespace
}  // namespace zk

/*
 * Starts the game from its boot scene on an empty or prepared data directory and follows it
 * through splash, consent, tutorial and main scene. What a test writes to disk or overrides must
 * be in place before Launch, because the managers made during the start read it then. Later checks
 * go through the managers' static instances, or through the files when the point is what the next
 * start will find.
 */
#include "economy/Globals.h"
#include "economy/SaveFile.h"
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "services/GameConfig.h"
#include "services/GameServicesClient.h"
#include "services/NotificationManager.h"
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
    // The scenes are registered before any test loads one. The fixed system language keeps the
    // results independent of the machine the tests run on; a test that needs another one overrides
    // it again before Launch.
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        RegisterShellScenes();
        SceneManager::RegisterScene("Main", [](Scene& scene) { scene.CreateGameObject("Main Root"); });
        testing::RegisterTutorialStandIn();
        Application::SetSystemLanguageOverride("en_US");
    }
    // The override and the chosen language are static and would leak into the next test, so both
    // are put back by hand.
    void TearDown() override {
        Application::SetSystemLanguageOverride("");
        LanguageController::language = Language::English;
        EngineTest::TearDown();
    }
    /// A save from an earlier launch, written where the save manager will read it.
    void WriteEarlierSave(bool consent, TutorialStep step, Language language) {
        // Fields not set here keep the defaults of SaveData. A failed ASSERT below leaves only
        // this helper, not the test that called it, but the test is still marked as failed.
        SaveData save;
        save.player_consent = consent;
        save.tutorialStep = step;
        save.languageSetting = language;
        ASSERT_TRUE(WriteFileAtomic(GLOBALS::PATH_SAVE_DATA(), WriteSaveData(save)));
    }
    // Runs for the given time whatever scene that leads to, so callers check Active() or go on
    // with Reach().
    void Launch(float seconds) {
        engine().scenes().LoadScene(BOOT_SCENE);
        StepSeconds(seconds);
    }
    std::string Active() { return engine().scenes().activeSceneName(); }
    /// Steps until the scene is active, for at most `seconds`.
    bool Reach(const std::string& scene, float seconds) {
        // Time is counted in frames of a sixtieth of a second, so 2 seconds allow 120 steps. The
        // name is compared before each step, so nothing runs if the scene is already active, and
        // once more after the loop for a scene that arrives on the last frame.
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
    // Continue was called on the splash itself, not through its button, so the refusal can't come
    // from the button's lock alone. The frame gives a wrongly requested scene change time to
    // begin.
    Step();
    EXPECT_EQ(Active(), "QuillorySplash");
}

TEST_F(Boot, TickingAndContinuingLeadsThroughTheTutorialToMainAndIsRemembered) {
    Launch(4.0f);
    QuillorySplash* splash = QuillorySplash::instance;
    ASSERT_NE(splash, nullptr);
    // The toggle has to work in both directions: taking the tick away must withdraw the consent in
    // the save and lock the button again. The last tick leaves it on for the press.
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
    // Flush puts the save on disk, and the checks then read the file rather than the manager's
    // memory, since the file is what a later launch would see.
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
    // Passes when the splash has already gone as well as when it is there with its popup hidden.
    // The null check comes first because the scene may have changed by now.
    EXPECT_FALSE(QuillorySplash::instance && QuillorySplash::instance->firstTimePopup->activeSelf());
    ASSERT_TRUE(Reach("Main", 2.0f));
}

// Consent alone isn't enough to skip the tutorial. The saved step decides, and here it is still
// Intro.
TEST_F(Boot, ConsentWithoutAFinishedTutorialStillGoesToTheTutorial) {
    WriteEarlierSave(true, TutorialStep::Intro, Language::English);
    Launch(3.2f);
    EXPECT_TRUE(Reach("Tutorial", 2.0f));
}

TEST_F(Boot, ACorruptSaveStillReachesTheSplash) {
    // The bytes are no readable save. The game is expected to carry on as on a first launch, which
    // is why the consent popup must show again.
    ASSERT_TRUE(WriteFileAtomic(GLOBALS::PATH_SAVE_DATA(), std::string(300, '\x7f')));
    Launch(4.0f);
    EXPECT_EQ(Active(), "QuillorySplash");
    EXPECT_TRUE(QuillorySplash::instance->firstTimePopup->activeSelf());
}

TEST_F(Boot, TheSystemLanguageIsPickedOnTheFirstLaunchOnly) {
    Application::SetSystemLanguageOverride("de_DE");
    // Half a second is enough here because the language is settled early in the start, before the
    // player has to answer anything.
    Launch(0.5f);
    EXPECT_EQ(LanguageController::language, Language::German);
    EXPECT_EQ(SaveManager::instance->saveData->languageSetting, Language::German);
}

TEST_F(Boot, ALaterLaunchKeepsTheSavedLanguageWhateverTheSystemSays) {
    // The saved language and the system language differ on purpose, so the result shows which one
    // wins. The label check below proves that the matching table was loaded too, not just the enum
    // value set.
    WriteEarlierSave(true, TutorialStep::Complete, Language::Italian);
    Application::SetSystemLanguageOverride("de_DE");
    Launch(0.5f);
    EXPECT_EQ(LanguageController::language, Language::Italian);
    EXPECT_EQ(DataManager::instance->currentLanguage()->languageLabel, "Italiano");
}

// The bare code names neither a script nor a region, so there is nothing to choose between
// simplified and traditional by.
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
    // Unchanged instance pointers don't rule out a second copy that never became the instance, so
    // the objects in the persistent scene are counted as well.
    size_t dataManagers = 0;
    for (const auto& root : engine().scenes().persistentScene().roots())
        dataManagers += root->GetComponentsInChildren<DataManager>(true).size();
    EXPECT_EQ(dataManagers, 1u);
}

// Each case puts one damaged file in place, starts the game and expects the splash, exactly one
// log line naming the fault, and the player's text still on disk. Where that text ends up depends
// on keptAside.
TEST_F(Boot, ADamagedFileOfThePlayersIsNamedInOneLineKeptAsideAndTheGameStillStarts) {
    struct Case {
        const char* file;
        const char* text;
        const char* line;
        bool keptAside;  // false: the game never writes over the file, so it stays where the player can mend it
    };
    // The expected lines are compared as beginnings only, so some stop before the end of the
    // message, such as the config one that ends at 0.05.
    const std::vector<Case> cases{
        {"gameservices.json", R"({"user":{"id":"g1","signedIn":"yes"}})",
         "gameservices.json: user.signedIn: expected true or false, found the text \"yes\"", true},
        {"gameservices.json", R"({"user": {"id")", "gameservices.json: expected JSON, found a damaged text", true},
        {"gameservices.json", "[1, 2]", "gameservices.json: expected an object at the top, found a list", true},
        {"gameservices.json", R"({"leaderboards": {"Score": [{"id": "g1", "score": 1e308}]}})",
         "gameservices.json: leaderboards.Score[0].score: expected a whole number", true},
        {"gameservices.json", R"({"achievements": {"Whoops": "all"}})",
         "gameservices.json: achievements.Whoops: expected a number from 0 to 100, found the text \"all\"", true},
        {"notifications.json", R"([{"id": "x", "title": "t", "body": "b", "fireTicks": 1}])",
         "notifications.json: [0].id: expected a whole number", true},
        {"notifications.json", R"([{"id": 1, "title": "t", "body": "b", "fireTicks": 1e308}])",
         "notifications.json: [0].fireTicks: expected a whole number from 0 to 3155378975999999999, found 1e+308", true},
        {"notifications.json", R"({"id": 1})", "notifications.json: expected a list at the top, found an object", true},
        {"config.json", R"({"geolocationTimeoutSec": 1e308})", "config.json: geolocationTimeoutSec: expected a number from 0.05",
         false},
        {"config.json", R"({"achievementIds": {"Whoops": false}})",
         "config.json: achievementIds.Whoops: expected a text of at most 18 bytes, found false", false},
        {"config.json", R"("settings")", "config.json: expected an object at the top, found the text \"settings\"", false},
        {"prefs.json", R"({"Vibration": true, "DailyLoginStreak": 2})",
         "prefs.json: Vibration: expected a number or a text, found true", true},
        {"prefs.json", R"({"Volume": 1e308})", "prefs.json: Volume: expected a number from", true},
        {"prefs.json", R"({"Vibration": 1)", "prefs.json: expected JSON, found a damaged text", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case is a first start of its own, with a fresh engine and data directory.
        TearDown();
        // The test framework has already called SetUp once and will call TearDown once after the
        // test. Tearing down first and setting up again keeps the calls paired through every round
        // of the loop.
        SetUp();
        const std::string path = JoinPath(dataDir(), c.file);
        ASSERT_TRUE(WriteFileAtomic(path, c.text));
        // Made before the files are opened, so complaints from the preferences and the config are
        // caught along with those from the scenes. A new capture for each case keeps the counts
        // apart.
        LogCapture log;
        // As the executable does before the first scene.
        Prefs::Open(JoinPath(dataDir(), "prefs.json"));
        GameConfig::Reload();
        NotificationManager::SetScheduler(nullptr);
        Launch(4.0f);
        EXPECT_EQ(Active(), "QuillorySplash");
        size_t lines = 0;
        // Each match adds 1. The total must be exactly 1, so a fault that is reported twice fails
        // just like one that is passed over.
        for (const auto& l : log.lines()) lines += l.text.starts_with(c.line);
        EXPECT_EQ(lines, 1u);
        if (c.keptAside) {
            // The copy must hold the player's text unchanged, and the log must say where it is, at
            // error level.
            EXPECT_EQ(ReadFile(path + ".bad").value_or(""), c.text);
            EXPECT_TRUE(log.Contains(LogLevel::Error, path + ".bad"));
        } else {
            EXPECT_EQ(ReadFile(path).value_or(""), c.text);
        }
    }
    // The entries that did read are written back in the damaged file's place for the next start.
    TearDown();
    SetUp();
    // Each list mixes a good entry with a bad one: 40 and "ann" can be read, 1e308 and 7 can't.
    // One bad entry must not cost the player the good ones.
    ASSERT_TRUE(WriteFileAtomic(JoinPath(dataDir(), "gameservices.json"),
                                R"({"achievements": {"a": 40, "b": 1e308}, "friends": ["ann", 7]})"));
    Launch(1.0f);
    // A second client reads the file from disk, so the result can't come from the running game's
    // memory. An empty error list means the bad entries were not written back. The message's
    // errors[0] is evaluated only on failure, when the list has an entry.
    GameServicesClient again(JoinPath(dataDir(), "gameservices.json"));
    std::vector<std::string> errors;
    ASSERT_TRUE(again.Read(ReadFile(again.path()).value_or(""), errors));
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_DOUBLE_EQ(again.AchievementProgress("a"), 40.0);
    NotificationManager::SetScheduler(nullptr);
}

}  // namespace
}  // namespace zk

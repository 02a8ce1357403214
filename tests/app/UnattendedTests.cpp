/*
 * Boots the game headless with the bot switched on and steps it until a run has finished, noting
 * on the way whether the daily wheel opened. The fixture switches on static flags and forces a
 * battery level, and its teardown puts these back because they outlive the test object. Launch
 * writes the save and the config to disk before it installs the platform systems and loads the
 * boot scene, so the game starts from those files.
 */
#include "app/Game.h"
#include "economy/DateTime.h"
#include "economy/Globals.h"
#include "economy/SaveFile.h"
#include "economy/SaveManager.h"
#include "platform/Systems.h"
#include "platform/core/Device.h"
#include "platform/core/FileUtil.h"
#include "platform/core/SceneManager.h"
#include "run/AutoPlay.h"
#include "run/RunStats.h"
#include "services/GameConfig.h"
#include "shell/QuillorySplash.h"
#include "tests/support/EngineTest.h"
#include "wheel/BonusManager.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

/// The game as `--autoplay` runs it, from the boot, on a save from an earlier launch.
class Unattended : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::ForceBatteryLevel(0.8f);
        AutoPlay::enabled = true;
        QuillorySplash::autoConsent = true;
    }
    void TearDown() override {
        AutoPlay::enabled = false;
        QuillorySplash::autoConsent = false;
        Device::ForceBatteryLevel(-1.0f);
        EngineTest::TearDown();
        GameConfig::Reload();
    }
    void Launch(bool consent, const std::string& geolocationEndpoint) {
        SaveData save;
        save.tutorialStep = TutorialStep::Complete;
        save.player_consent = consent;
        // A day back, so the daily wheel is due at this launch.
        save.lastCaseGeneration = DateTime::Now().AddDays(-1);
        ASSERT_TRUE(WriteFileAtomic(GLOBALS::PATH_SAVE_DATA(), WriteSaveData(save)));
        // Loads the config and changes two fields, so its other settings stay as they were. The
        // file has to be written before the reload, which comes before the boot.
        GameConfig config = GameConfig::Load(JoinPath(dataDir(), GameConfig::FILE_NAME));
        config.geolocationEndpoint = geolocationEndpoint;
        config.geolocationTimeoutSec = 0.5f;
        ASSERT_TRUE(WriteFileAtomic(JoinPath(dataDir(), GameConfig::FILE_NAME), config.ToJson()));
        GameConfig::Reload();
        PlatformOptions options;
        options.headless = true;
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        RegisterGameScenes();
        engine().scenes().LoadScene(BootSceneName());
    }
};

TEST_F(Unattended, TheBotSpinsTheDueWheelAndTicksTheConsentThenPlays) {
    struct Case {
        const char* name;
        bool consent;
        const char* endpoint;
    };
    // Nothing listens on port 9, so the location request fails at once and the page for everyone shows.
    const Case cases[] = {{"a save from yesterday with the wheel due", true, ""},
                          {"no consent yet and a geolocation endpoint", false, "http://127.0.0.1:9/json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set the fixture up once, and it tears down the last case. Each
        // pass therefore closes the previous game first and starts a new one.
        TearDown();
        SetUp();
        Launch(c.consent, c.endpoint);
        bool wheelShown = false;
        // The count is static and may already be above zero from an earlier case, so the loop
        // waits for it to change.
        const int runsBefore = RunStats::runsFinished;
        int frames = 0;
        // At most 36,000 frames. A bot that gets stuck then fails the expectation below and does
        // not hang the test.
        for (; frames < 60 * 600 && RunStats::runsFinished == runsBefore; ++frames) {
            Step();
            // Latched, because the wheel has closed again by the time the run ends.
            wheelShown = wheelShown || (BonusManager::instance && BonusManager::instance->IsOpen());
        }
        EXPECT_GT(RunStats::runsFinished, runsBefore) << "a run played to its end within " << frames << " frames";
        EXPECT_TRUE(wheelShown) << "the daily wheel came first";
        EXPECT_TRUE(BonusManager::instance && !BonusManager::IsDailyBonusDue(*SaveManager::instance->saveData, DateTime::Now()))
            << "the wheel was taken for today";
    }
}

}  // namespace
}  // namespace zk

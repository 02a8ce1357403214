#pragma once
#include "economy/CurrencyManager.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "platform/Systems.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "run/GameOverScreen.h"
#include "run/ObstacleManager.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "run/RunScenes.h"
#include "run/StartScreen.h"
#include "services/AdSettings.h"
#include "services/AdsManager.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineTest.h"

namespace zk::testing {

/// The real scene "Main" on the headless platform, with a finished tutorial, a wallet of `startCoins`
/// universal coins and ads filled as the test chooses.
class ScreenTest : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    void Boot(AdFill fill, int startCoins, PlatformOptions options = HeadlessOptions()) {
        Device::ForceBatteryLevel(1.0f);
        savedSettings_ = AdSettings::Current();
        AdSettings::Current().fill = fill;
        AdSettings::Current().watchSeconds = 1.0f;
        // Before the interface system, so fed touches reach it in the same frame, as a window's would.
        feed = engine().AddSystem(std::make_unique<TouchFeed>());
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        RegisterRunScenes();
        engine().scenes().LoadScene("Main");
        Step(2);
        player = Player::instance;
        screen = GameOverScreen::instance;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(StartScreen::instance, nullptr);
        ASSERT_NE(CurrencyManager::instance, nullptr);
        SaveManager::instance->saveData->tutorialStep = TutorialStep::Complete;
        // As when the settings close: the menu is rebuilt for the finished tutorial.
        StartScreen::instance->SetStartScreen();
        if (startCoins > 0) CurrencyManager::instance->AddCurrency(Currency(0, 0, 0, startCoins), false, false);
        CurrencyManager::instance->setCurrencyUI();
        // Let the first rewarded ad load.
        StepSeconds(0.8f);
    }
    static PlatformOptions HeadlessOptions() {
        PlatformOptions options;
        options.headless = true;
        return options;
    }
    void TearDown() override {
        Input::Reset();
        Device::ForceBatteryLevel(-1.0f);
        EngineTest::TearDown();
        AdSettings::Current() = savedSettings_;
    }
    /// Presses play and moves the track out of reach, so only deaths the test causes happen.
    void PlayFromMenu() {
        StartScreen::instance->playButton->Press();
        StepSeconds(0.3f);
        ASSERT_TRUE(player->gameStarted);
        ClearTrack();
    }
    void ClearTrack() { ObstacleManager::instance->Restart(100000.0f); }
    /// The hero's death routine at a given score, then time for the experience count to end.
    void DieAt(int score) {
        PersistentUI::instance->ChangeScore(score);
        player->StartCoroutine(player->GameOver());
        StepSeconds(1.6f);
    }
    int Universal() const { return CurrencyManager::instance->Currency.universal(); }
    /// The screen-pixel centre of an element.
    static Vec2 CentreOf(GameObject& object) {
        const auto c = RectOf(object).GetWorldCorners();
        return Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
    }
    void Down(int finger, Vec2 at) {
        feed->next.push_back([=] { Input::FingerDown(finger, at); });
    }
    void Up(int finger, Vec2 at) {
        feed->next.push_back([=] { Input::FingerUp(finger, at); });
    }
    /// A finger tap (down, a frame, up) at a screen point.
    void Tap(int finger, Vec2 at) {
        Down(finger, at);
        Step();
        Up(finger, at);
        Step();
    }

    TouchFeed* feed = nullptr;
    Player* player = nullptr;
    GameOverScreen* screen = nullptr;

private:
    AdSettings savedSettings_;
};

}  // namespace zk::testing

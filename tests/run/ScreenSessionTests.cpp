/*
 * Plays whole sessions through the game's own buttons and touches, and checks the resulting state
 * instead of pixels: which panel is up, the continue count, the wallet, the save and the texts.
 * Tests boot the game with a chosen ad fill and coin balance, start a run, let the hero die at a
 * given score and then step frames until the animations have finished. Table-driven tests rebuild
 * the whole game for each row, so that nothing carries over from one case to the next. The time
 * steps matter, as most panels change over several frames.
 */
#include "economy/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "run/AutoPlay.h"
#include "run/CameraMovement.h"
#include "run/LeaderboardEntryPrefab.h"
#include "run/LeaderboardUI.h"
#include "run/RunStats.h"
#include "services/AdNetwork.h"
#include "services/GameConfig.h"
#include "services/GameServicesClient.h"
#include "shell/AnimatedUIMovement.h"
#include "tests/run/ScreenSupport.h"

#include <nlohmann/json.hpp>

#include <string>

namespace zk {
namespace {

using State = GameOverScreen::State;

// Adds to the shared screen fixture the checks and waits that sessions repeat. The tests rely on
// the fixture's `player` and `screen`, which refer to the loaded scene.
class ScreenSession : public testing::ScreenTest {
protected:
    /// A save at `step` made before the scene, as the boot scenes leave it.
    void EnsureSave(TutorialStep step) {
        // Has to be called after the platform systems are installed and before the scene is
        // loaded, because the menu arranges itself for the step it finds in the save when it
        // starts.
        Create("SaveManager")->AddComponent<SaveManager>();
        SaveManager::instance->saveData->tutorialStep = step;
    }
    // Every offer's counter is checked, including those on panels that are not up, so one left
    // with an old value is noticed.
    void ExpectCounters(const std::string& expected) {
        for (Text* t : screen->continueCounter) EXPECT_EQ(t->text(), expected);
    }
    void ExpectShownScore(int score) {
        for (Text* t : screen->currentScore) EXPECT_EQ(t->text(), std::to_string(score));
    }
    /// Waits out the revival, then clears the track the continue rebuilt at the reached height.
    void AwaitRevival() {
        // Covers the delay between accepting a continue and the hero's return. The track has to be
        // cleared right after that, or the rebuilt blocks could end the life before the test's own
        // DieAt does.
        StepSeconds(2.2f);
        ASSERT_FALSE(player->gameOver);
        ClearTrack();
    }
};

// Follows one run through all its continues. The wallet goes 80, 80 after the ad, 55 after paying
// 25 and 5 after paying 50, while the continue count goes from 0 to 3 and back to 0 at the final
// panel. Each stage depends on the one before it.
TEST_F(ScreenSession, MenuPlayThenAdThenTwentyFiveThenFiftyCoinsThenTheFinalPanelAndARestart) {
    Boot(AdFill::Always, 80);
    EXPECT_TRUE(StartScreen::instance->shown);
    EXPECT_TRUE(StartScreen::instance->WheelAdShown()) << "an ad is ready, so the wheel spin is offered";
    PlayFromMenu();
    EXPECT_FALSE(StartScreen::instance->shown);
    EXPECT_EQ(screen->state(), State::Hidden);

    // First death: a continue for an ad.
    DieAt(5);
    ASSERT_EQ(screen->state(), State::AdOffer);
    ExpectCounters("1/3");
    ExpectShownScore(5);
    // An offer does not count as a continue; the number rises with the revival.
    EXPECT_EQ(player->continueCount, 0);
    screen->watchAdButton->Press();
    Step();
    ASSERT_TRUE(AdsManager::instance->network()->showing());
    EXPECT_EQ(screen->state(), State::Hidden) << "the prompt goes while the ad plays";
    // The extra 0.3 seconds take the wait past the end of the ad, so it closes by itself as
    // watched to the end.
    StepSeconds(AdSettings::Current().watchSeconds + 0.3f);
    EXPECT_FALSE(AdsManager::instance->network()->showing());
    AwaitRevival();
    EXPECT_EQ(player->continueCount, 1);
    EXPECT_EQ(Universal(), 80) << "the ad continue costs no coins";

    // Second death: 25 universal coins.
    DieAt(9);
    ASSERT_EQ(screen->state(), State::CoinOffer);
    ExpectCounters("2/3");
    ExpectShownScore(9);
    EXPECT_EQ(screen->continueCostText->text(), "25");
    screen->payCoinsButton->Press();
    // The first press already hides the offer, so this one must be ignored. If it were taken, the
    // wallet would show 30 instead of 55.
    screen->payCoinsButton->Press();
    EXPECT_EQ(Universal(), 55) << "a second tap on the hidden offer pays nothing more";
    AwaitRevival();
    EXPECT_EQ(player->continueCount, 2);
    // Text, wallet and save are compared separately: the text counts down over time and is right
    // only after the wait, while the wallet has already changed at the press.
    EXPECT_EQ(PersistentUI::instance->universalCurrency->text(), "55") << "the counter counted down to the wallet";
    EXPECT_EQ(SaveManager::instance->saveData->player_currency.universal(), 55);

    // Third death: 50 universal coins.
    DieAt(14);
    ASSERT_EQ(screen->state(), State::CoinOffer);
    ExpectCounters("3/3");
    EXPECT_EQ(screen->continueCostText->text(), "50");
    screen->payCoinsButton->Press();
    EXPECT_EQ(Universal(), 5);
    AwaitRevival();
    EXPECT_EQ(player->continueCount, 3);

    // Fourth death: no fourth offer, the final panel.
    DieAt(20);
    // Three continues are used up, so the death goes straight to the final panel, which also
    // resets the count for the next run.
    EXPECT_EQ(screen->state(), State::FinalPanel);
    EXPECT_EQ(player->continueCount, 0);
    EXPECT_EQ(Universal(), 5);
    EXPECT_EQ(screen->finalScoreText->text(), "20");
    ASSERT_TRUE(screen->restartButton->gameObject().activeInHierarchy());
    screen->restartButton->Press();
    Step();
    EXPECT_EQ(screen->state(), State::Hidden);
    EXPECT_FALSE(player->gameOver);
    EXPECT_EQ(player->continueCount, 0);
    // The score and its text are both checked, since resetting one does not prove that the other
    // was redrawn.
    EXPECT_EQ(PersistentUI::instance->score, 0);
    EXPECT_EQ(PersistentUI::instance->scoreText->text(), "0");
    StepSeconds(0.6f);
    EXPECT_TRUE(player->gameStarted) << "the restart runs in place";
    EXPECT_EQ(SaveManager::instance->saveData->player_highScore, 20);
}

// The wallet is empty in each case, so the second row also shows that the coin offer appears even
// when it cannot be paid. The continue count is set directly instead of being earned by playing.
TEST_F(ScreenSession, WhatADeathOffersByFillAndContinueCount) {
    struct Case {
        AdFill fill;
        int continueCount;
        State expected;
        int continueCountAfter;
    };
    const Case cases[] = {
        {AdFill::Never, 0, State::FinalPanel, 0},  // no ad ready at the first continue: the run ends at once
        {AdFill::Never, 1, State::CoinOffer, 1},   // later continues are paid with coins, ad or not
        {AdFill::Always, 0, State::AdOffer, 0},
        {AdFill::Always, 3, State::FinalPanel, 0},  // three continues used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fill " << static_cast<int>(c.fill) << " continueCount " << c.continueCount);
        // GoogleTest has already called SetUp once, and it calls TearDown after the body.
        // Beginning each pass with TearDown and then SetUp keeps the calls paired and gives each
        // row a fresh game.
        TearDown();
        SetUp();
        Boot(c.fill, 0);
        PlayFromMenu();
        player->continueCount = c.continueCount;
        DieAt(3);
        EXPECT_EQ(screen->state(), c.expected);
        EXPECT_EQ(player->continueCount, c.continueCountAfter);
    }
}

TEST_F(ScreenSession, TooFewCoinsKeepTheOfferAndDecliningEndsTheRun) {
    Boot(AdFill::Always, 20);
    PlayFromMenu();
    player->continueCount = 1;
    DieAt(4);
    ASSERT_EQ(screen->state(), State::CoinOffer);
    screen->payCoinsButton->Press();
    Step();
    // A refused payment must change neither the wallet nor the panel, so that the player can still
    // decline.
    EXPECT_EQ(screen->state(), State::CoinOffer) << "20 coins do not pay 25: the offer stays";
    EXPECT_EQ(Universal(), 20);
    EXPECT_TRUE(player->gameOver);
    screen->declineButtons[1]->Press();
    StepSeconds(0.8f);
    EXPECT_EQ(screen->state(), State::FinalPanel);
    EXPECT_EQ(Universal(), 20);
}

TEST_F(ScreenSession, AnAdClosedEarlyShowsCantLoadAndEndsTheRun) {
    Boot(AdFill::Always, 0);
    PlayFromMenu();
    DieAt(4);
    ASSERT_EQ(screen->state(), State::AdOffer);
    screen->watchAdButton->Press();
    Step();
    ASSERT_TRUE(AdsManager::instance->network()->showing());
    // Closed one frame after it opened, well before the watch time is over, so the ad gives no
    // continue.
    AdsManager::instance->network()->closeButton()->Press();
    StepSeconds(0.8f);
    // The text is set on the ad offer, which has given way to the final panel by now; the object
    // can still be read while it is hidden.
    EXPECT_EQ(screen->continueText->text(), "Can't Load");
    EXPECT_EQ(screen->state(), State::FinalPanel);
    EXPECT_EQ(player->continueCount, 0);
    EXPECT_TRUE(player->gameOver);
}

TEST_F(ScreenSession, BackFromTheFinalPanelReloadsTheMenu) {
    Boot(AdFill::Never, 0);
    PlayFromMenu();
    DieAt(7);
    ASSERT_EQ(screen->state(), State::FinalPanel);
    screen->backButton->Press();
    StepSeconds(1.0f);
    ASSERT_NE(StartScreen::instance, nullptr);
    EXPECT_TRUE(StartScreen::instance->shown);
    // Read through the instance pointers and not the fixture's `player`, because the reload
    // replaces the scene's objects.
    EXPECT_FALSE(Player::instance->gameStarted);
    EXPECT_EQ(PersistentUI::instance->score, 0);
    // The score itself is back to 0, yet the text shows 7: on the menu the same display is used
    // for the best score.
    EXPECT_EQ(PersistentUI::instance->scoreText->text(), "7") << "the menu shows the best";
}

TEST_F(ScreenSession, ANewBestPlaysTheRigsConfettiOnceAndALowerScoreDoesNot) {
    Boot(AdFill::Never, 0);
    ASSERT_NE(CameraMovement::instance, nullptr);
    ASSERT_NE(CameraMovement::instance->confettiEffect, nullptr);
    auto* confetti = CameraMovement::instance->confettiEffect->GetComponent<ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    ASSERT_FALSE(confetti->bursts.empty());
    // The expected number is taken from the effect's own settings, so retuning the burst does not
    // break the test.
    const int perBurst = confetti->bursts.front().count;
    // Confetti born over a death and its panel, counted frame by frame so a second burst would show.
    auto confettiBornDying = [&](int score) {
        PersistentUI::instance->ChangeScore(score);
        player->StartCoroutine(player->GameOver());
        int born = 0, last = confetti->particleCount();
        for (int i = 0; i < 200; ++i) {
            Step();
            const int now = confetti->particleCount();
            if (now > last) born += now - last;
            last = now;
        }
        return born;
    };
    PlayFromMenu();
    EXPECT_EQ(confetti->particleCount(), 0) << "no confetti before a best";
    EXPECT_EQ(confettiBornDying(7), perBurst) << "a first run is a new best";
    ASSERT_EQ(screen->state(), State::FinalPanel);
    screen->restartButton->Press();
    // Long enough for the old particles to die; any left over would blur the count of the second
    // death. The track is cleared because the restarted run is already moving.
    StepSeconds(3.0f);
    ClearTrack();
    EXPECT_EQ(confetti->particleCount(), 0) << "the burst has fallen away";
    EXPECT_EQ(confettiBornDying(3), 0) << "below the best";
    EXPECT_EQ(screen->state(), State::FinalPanel);
}

// Uses real fingers instead of Press, since the question is who gets a touch: the display must let
// it through to steering, and a panel must keep it.
TEST_F(ScreenSession, TouchesOnAPanelNeverSteerTheHeroWhileTheHudLetsThemThrough) {
    Boot(AdFill::Never, 0);
    // A real tap on the menu's play button starts the run.
    Tap(3, CentreOf(StartScreen::instance->playButton->gameObject()));
    StepSeconds(0.3f);
    ASSERT_TRUE(player->gameStarted);
    ClearTrack();
    // A finger over the display's score and counters steers: the display takes no touches.
    const Vec2 score = CentreOf(PersistentUI::instance->scoreText->gameObject());
    // The point has the height of the score text and the x of lane position -1.5, so one touch
    // tests both that the display lets it pass and that the hero goes there.
    Down(0, Vec2(player->ScreenXOfLaneX(-1.5f), score.y));
    StepSeconds(0.4f);
    EXPECT_FALSE(Input::IsFingerClaimed(0));
    EXPECT_NEAR(player->transform().position().x, -1.5f, 0.05f);
    // Released before the death, so that this finger cannot steer in the next part.
    Up(0, Vec2(player->ScreenXOfLaneX(-1.5f), score.y));
    DieAt(3);
    ASSERT_EQ(screen->state(), State::FinalPanel);
    // A tap on the final panel is the panel's; restart by a real tap, holding a second finger on the panel.
    const Vec2 side(player->ScreenXOfLaneX(2.0f), CentreOf(screen->finalScoreText->gameObject()).y);
    Down(5, side);
    Step();
    // The claim made on the panel has to last as long as the finger is held, even though the panel
    // vanishes beneath it when the other finger restarts the run.
    EXPECT_TRUE(Input::IsFingerClaimed(5));
    Tap(6, CentreOf(screen->restartButton->gameObject()));
    EXPECT_EQ(screen->state(), State::Hidden);
    StepSeconds(0.8f);
    ASSERT_TRUE(player->gameStarted);
    EXPECT_NEAR(player->transform().position().x, 0.0f, 0.01f) << "the finger held since the panel does not steer";
    EXPECT_FALSE(player->startedMoving);
}

// Checks the layout at two tall 9:16 sizes and two wide 16:9 sizes on one running game. The final
// panel is opened first, so that its buttons are laid out along with the display and the menu.
TEST_F(ScreenSession, EveryControlStaysOnScreenAndApartOnPhoneAndWideWindows) {
    Boot(AdFill::Always, 0);
    PlayFromMenu();
    DieAt(3);
    screen->declineButtons[0]->Press();
    StepSeconds(0.8f);
    ASSERT_EQ(screen->state(), State::FinalPanel);
    PersistentUI* hud = PersistentUI::instance;
    StartScreen* menu = StartScreen::instance;
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{720, 1280}, Size{1280, 720}, Size{1600, 900}}) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        Application::SetScreenSize(size.w, size.h);
        Step();
        std::vector<std::pair<Vec2, Vec2>> boxes;
        // Checks one control against the window and against every box collected so far, then adds
        // it to them, so each pair is compared once. Half a pixel is allowed for rounding at the
        // window's edge. Boxes that merely touch, such as 0 to 100 and 100 to 200, do not overlap,
        // as the comparisons are strict.
        auto bounds = [&](GameObject& o) {
            const auto c = RectOf(o).GetWorldCorners();
            const Vec2 lo(c[0]), hi(c[2]);
            EXPECT_GE(lo.x, -0.5f) << o.name();
            EXPECT_GE(lo.y, -0.5f) << o.name();
            EXPECT_LE(hi.x, size.w + 0.5f) << o.name();
            EXPECT_LE(hi.y, size.h + 0.5f) << o.name();
            for (const auto& [l, h] : boxes)
                EXPECT_FALSE(lo.x < h.x && l.x < hi.x && lo.y < h.y && l.y < hi.y) << o.name() << " overlaps another control";
            boxes.emplace_back(lo, hi);
        };
        for (Text* t : {hud->greenCurrency, hud->yellowCurrency, hud->redCurrency, hud->universalCurrency})
            bounds(*t->gameObject().parent());
        bounds(*hud->batteryParent);
        bounds(*hud->levelMeter->gameObject().parent());
        bounds(hud->scoreText->gameObject());
        // Seven boxes by now: four currencies, the battery, the level meter and the score. The
        // score has to be added last, because the resize below drops it by position.
        const size_t hudCount = boxes.size();
        bounds(menu->playButton->gameObject());
        bounds(*menu->wheelSpinAd);
        // The final panel covers the menu and the score: only its own buttons must stay apart.
        boxes.resize(hudCount - 1);
        bounds(screen->restartButton->gameObject());
        bounds(screen->backButton->gameObject());
        // The experience panel waits off the left edge.
        EXPECT_LT(hud->expScorePanel->hidden->GetWorldCorners()[2].x, 0.5f);
    }
    // Goes back to the phone size that the other tests use.
    Application::SetScreenSize(540, 960);
}

// The three rows tell a finished tutorial from one still in its run step, below and at the second
// level. Only the last row moves the save on and locks the restart button, which leaves the player
// the way to the pinball table.
TEST_F(ScreenSession, TheFinalPanelByTutorialStepAndLevel) {
    struct Case {
        TutorialStep step;
        int exp;
        bool prompts;
        bool restartInteractable;
        TutorialStep stepAfter;
    };
    const Case cases[] = {
        {TutorialStep::Complete, 0, true, true, TutorialStep::Complete},
        {TutorialStep::Game, 0, false, true, TutorialStep::Game},       // still level 1: keep playing
        {TutorialStep::Game, 60, false, false, TutorialStep::Pinball},  // level 2: off to the pinball table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(c.step) << " exp " << c.exp);
        TearDown();
        SetUp();
        Boot(AdFill::Never, 0);
        SaveData& save = *SaveManager::instance->saveData;
        save.tutorialStep = c.step;
        // Set directly before a death with score 0, so the life adds no points and the level
        // depends on the row's value alone.
        LevelManager::instance->currentExp = c.exp;
        PlayFromMenu();
        DieAt(0);
        StepSeconds(0.6f);
        ASSERT_EQ(screen->state(), State::FinalPanel);
        // Whether the group takes touches stands for whether the prompt is open, which also holds
        // for a group that is just faded out and not deactivated.
        EXPECT_EQ(screen->pinballPromptGroup->blocksRaycasts, c.prompts);
        EXPECT_FALSE(screen->leaderboardPromptGroup->blocksRaycasts) << "nobody is signed in";
        EXPECT_EQ(screen->restartButton->IsInteractable(), c.restartInteractable);
        EXPECT_EQ(save.tutorialStep, c.stepAfter);
    }
}

// Runs the same death with and without a signed-in user, with the same three foreign scores on the
// board, so the sign-in is the one difference.
TEST_F(ScreenSession, TheFinalPanelListsTheGlobalScoresOnlyForASignedInPlayer) {
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        TearDown();
        SetUp();
        nlohmann::json board = nlohmann::json::array();
        for (const auto& [id, score] : {std::pair{"ann", 900}, {"bob", 40}, {"cy", 12}})
            board.push_back({{"id", id}, {"name", id}, {"score", score}});
        // The board is stored under the id that the default configuration gives to "Score", the
        // one the game looks up. The file must be written before Boot, so that the service finds
        // it when it starts.
        const nlohmann::json profile = {{"user", {{"id", "me"}, {"name", "Me"}, {"signedIn", signedIn}}},
                                        {"friends", nlohmann::json::array()},
                                        {"leaderboards", {{GameConfig{}.leaderboardIds.at("Score"), board}}}};
        ASSERT_TRUE(WriteFileAtomic(JoinPath(dataDir(), GameServicesClient::FILE_NAME), profile.dump()));
        Boot(AdFill::Never, 0);
        PlayFromMenu();
        DieAt(30);
        StepSeconds(0.6f);
        ASSERT_EQ(screen->state(), State::FinalPanel);
        ASSERT_NE(screen->leaderboard, nullptr);
        EXPECT_EQ(screen->leaderboard->isOpen(), signedIn);
        EXPECT_EQ(screen->leaderboard->group->blocksRaycasts, signedIn);
        if (!signedIn) continue;
        // The best of 30 was reported first, so the player is on the board between Bob and Cy.
        ASSERT_EQ(screen->leaderboard->entries.size(), 4u);
        EXPECT_EQ(screen->leaderboard->entries[2]->score->text(), "30");
        // The background is chosen by place, so third place must carry the third colour.
        EXPECT_EQ(screen->leaderboard->entries[2]->background->color, screen->leaderboard->entries[2]->backgroundColors[2]);
        // The instance may be null, which counts as closed.
        EXPECT_FALSE(LeaderboardUI::instance && LeaderboardUI::instance->isOpen()) << "the full-screen list stays closed";
        screen->restartButton->Press();
        StepSeconds(0.6f);
        EXPECT_FALSE(screen->leaderboard->group->blocksRaycasts) << "hidden with the panel";
    }
}

TEST_F(ScreenSession, TheMenuByTutorialStepAndAdFill) {
    struct Case {
        TutorialStep step;
        AdFill fill;
        bool wheelAd;
        bool tabs;
        bool startControl;
    };
    const Case cases[] = {
        {TutorialStep::Complete, AdFill::Always, true, true, true},
        {TutorialStep::Complete, AdFill::Never, false, true, true},  // no ad ready: no wheel spin
        {TutorialStep::Game, AdFill::Always, false, false, true},    // the tutorial's run: only the start control
        {TutorialStep::CharacterSelectStart, AdFill::Always, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(c.step) << " fill " << static_cast<int>(c.fill));
        TearDown();
        SetUp();
        // The menu is built for the save's step when the scene starts.
        Device::ForceBatteryLevel(1.0f);
        AdSettings::Current().fill = c.fill;
        ASSERT_TRUE(InstallPlatformSystems(engine(), HeadlessOptions()));
        RegisterRunScenes();
        EnsureSave(c.step);
        engine().scenes().LoadScene("Main");
        StepSeconds(1.0f);
        StartScreen* menu = StartScreen::instance;
        ASSERT_NE(menu, nullptr);
        // The wheel offer needs both a finished tutorial and a ready ad: rows two and three each
        // lack one of the two.
        EXPECT_EQ(menu->WheelAdShown(), c.wheelAd);
        EXPECT_EQ(menu->customizeTab->isShown(), c.tabs);
        EXPECT_EQ(menu->playButton->gameObject().activeInHierarchy(), c.startControl);
    }
}

// Lets the bot press the buttons while the test just causes the deaths. Starting from 30 coins, it
// can pay the 25 but not the 50 after it, so one session covers an accepted ad, a paid offer and a
// declined one.
TEST_F(ScreenSession, TheBotPlaysTheMenusTakingEveryContinueItCanThenRestarts) {
    Boot(AdFill::Always, 30);
    engine().scenes().activeScene()->CreateGameObject("AutoPlay")->AddComponent<AutoPlay>();
    // The counters are static and may hold numbers from earlier tests, so only the differences are
    // compared.
    const int continuesBefore = RunStats::continuesUsed;
    const int runsBefore = RunStats::runsFinished;
    StepSeconds(1.0f);
    ASSERT_FALSE(StartScreen::instance->shown) << "the bot pressed play";
    ASSERT_TRUE(player->gameStarted);
    ClearTrack();
    // Revived heroes meet the track rebuilt at their height: clear it the frame they come back.
    auto dieAndAwait = [&](int score) {
        DieAt(score);
        // Stops at the first frame in which the hero is back, so the track can be cleared before
        // he meets it. The limit of 600 frames keeps a bot that does nothing from hanging the
        // test.
        for (int i = 0; i < 600 && player->gameOver; ++i) Step();
        ClearTrack();
    };
    dieAndAwait(4);  // the ad, watched to the end by itself
    EXPECT_FALSE(player->gameOver);
    EXPECT_EQ(player->continueCount, 1);
    EXPECT_EQ(RunStats::continuesUsed - continuesBefore, 1);
    dieAndAwait(8);  // 25 coins, affordable
    EXPECT_EQ(player->continueCount, 2);
    EXPECT_EQ(Universal(), 5);
    EXPECT_EQ(RunStats::continuesUsed - continuesBefore, 2);
    DieAt(12);  // 50 coins, not affordable: declined, then the final panel's restart
    // Time for the bot to decline, reach the final panel and restart, so the checks below see a
    // fresh run and not the panel.
    StepSeconds(2.0f);
    EXPECT_EQ(RunStats::continuesUsed - continuesBefore, 2);
    // Continues do not end a run: four lives' worth of play up to here would be several runs
    // otherwise, but the final panel is reached once.
    EXPECT_EQ(RunStats::runsFinished - runsBefore, 1);
    EXPECT_EQ(Universal(), 5);
    EXPECT_EQ(screen->state(), State::Hidden);
    EXPECT_FALSE(player->gameOver) << "the bot restarted from the final panel";
    EXPECT_EQ(player->continueCount, 0);
}

}  // namespace
}  // namespace zk

/*
 * Plays the real pinball scene from opening a case to its reveal, with the clock, battery state,
 * wallet and touches set by the test. Open loads the scene and returns its screen; tests then
 * press buttons, hit bumpers directly or send scripted touches, and step frames to see the result.
 * The clock and battery state reach the game through static hooks that read the fixture's fields,
 * so changing now or battery takes effect without further calls. Reloading the scene replaces the
 * screen, so tests fetch PinballUI::instance again after one. The cases cover payment and refunds,
 * midnight, previews, empty cases, languages and the help window.
 */
#include "customisation/ColorManager.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/SaveData.h"
#include "pinball/CaseHandler.h"
#include "pinball/CaseHandlerUI.h"
#include "pinball/CasePrizePreview.h"
#include "pinball/PinballCaseManager.h"
#include "pinball/PinballScenes.h"
#include "pinball/PinballUI.h"
#include "pinball/PrizeManager.h"
#include "pinball/table/Bumper.h"
#include "pinball/table/PinballController.h"
#include "pinball/table/Plunger.h"
#include "platform/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/BackButtonHandler.h"
#include "shell/BootInstances.h"
#include "shell/DataManager.h"
#include "shell/ExtraInstructions.h"
#include "shell/HelpButton.h"
#include "shell/LanguageController.h"
#include "shell/LoadingManager.h"
#include "shell/ShellScenes.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace zk::testing {
namespace {

/// A player's hands: what they do each frame, before the interface sees the touches.
class Hands : public EngineSystem {
public:
    // Empty unless a test sets it. A test whose function refers to its own local variables must
    // clear it before returning, because this system lives on in the engine.
    std::function<void()> eachFrame;
    void BeforeUpdate() override {
        if (eachFrame) eachFrame();
    }
};

/// The contrast ratio of two opaque colours by their relative luminance (1 for equal colours, 21 for black on white).
float Contrast(const Color& a, const Color& b) {
    const auto luminance = [](const Color& c) {
        // The standard sRGB curve: dark values are divided by 12.92, the rest follow a power.
        // Contrast has to be worked out on linear light, not on the stored colour values.
        const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        // The weights add up to 1, so white has luminance 1 and black 0, which gives 1.05 / 0.05 =
        // 21.
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    // Taking the larger luminance first makes the order of the arguments irrelevant, and the 0.05
    // keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// The real "Pinball" scene over the small reward catalogue, on a clock and a battery the test sets.
class PinballScreenTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // Ahead of the interface, as the game adds it, so the interface sees a scripted touch in the frame it lands.
        script = engine().AddSystem(std::make_unique<InputScript>());
        hands = engine().AddSystem(std::make_unique<Hands>());
        // The systems are installed without a window; taps reach the interface through the input
        // systems added above.
        PlatformOptions options;
        options.headless = true;
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        // Tutorial prizes from the small catalogue.
        const std::string templates = JoinPath(dataDir(), "cases.json");
        WriteFileAtomic(templates, R"({"easyCases": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
                                       "hardCases": [{"name": "Multi", "cost": [10, 10, 10, 0]}],
                                       "tutorialPrizes": ["A_0", "T_1"]})");
        // This path and the two functions below are static, so they outlast the fixture until
        // TearDown resets them. They are set before any scene loads, so the managers find them
        // when they start.
        PinballCaseManager::templatesPath = templates;
        PinballCaseManager::clock = [this] { return now; };
        LevelManager::batteryStateSource = [this] { return battery; };
        RegisterPinballScenes();
        // Counts loads of the table alone, so tests can tell whether the scene was loaded again
        // and exactly how often.
        engine().scenes().OnSceneLoaded.Add([this](Scene& loaded, LoadSceneMode) {
            if (loaded.name() == "Pinball") ++pinballLoads;
        });
        // Most tests want the ordinary screen; the tutorial test sets its own step before loading.
        data().tutorialStep = TutorialStep::Complete;
    }
    // The clock and battery functions capture this fixture, so they must be gone before it is
    // destroyed.
    void TearDown() override {
        PinballCaseManager::templatesPath.clear();
        PinballCaseManager::clock = nullptr;
        LevelManager::batteryStateSource = nullptr;
        RewardTest::TearDown();
    }

    /// Loads "Pinball" with this wallet and lets the screen start.
    PinballUI* Open(Currency wallet) {
        // The wallet goes into the save before the load, so a currency manager that starts with
        // the scene reads it from there.
        data().player_currency = wallet;
        engine().scenes().LoadScene("Pinball");
        Step(3);
        // A currency manager may already be running from an earlier Open in the same test, so its
        // live amount is set too, and the play button's price is then worked out afresh. This also
        // overwrites coins the scene itself gave on starting.
        if (CurrencyManager::instance) CurrencyManager::instance->Currency = wallet;
        if (PinballUI::instance) PinballUI::instance->PlayButtonCostSetup();
        // Null if the screen did not start, which is why callers check the result before using it.
        return PinballUI::instance;
    }
    // Compares prizes without regard to order and leaves out empty slots.
    static std::set<std::string> Ids(const CasePrizes& prizes) {
        std::set<std::string> ids;
        for (const auto& prize : prizes)
            if (prize) ids.insert(prize->unlockId);
        return ids;
    }
    Currency Wallet() const { return CurrencyManager::instance ? CurrencyManager::instance->Currency : Currency(); }
    /// Hits the first prize bumper until it gives its prize.
    const RewardObject* WinFirstBumper() {
        PinballController* table = PinballController::instance;
        if (!table || table->bumpers().empty()) return nullptr;
        Bumper* bumper = table->bumpers().front();
        // Read before the hits, so the result does not depend on what winning does to the bumper.
        const RewardObject* prize = bumper->reward;
        // Calls Hit directly instead of waiting for the ball. A bumper that needs 3 hits gets 3,
        // and one whose limit is 0 still gets one.
        for (uint32_t i = 0; i < std::max<uint32_t>(bumper->maxTimesHit, 1); ++i) bumper->Hit();
        Step();
        return prize;
    }

    /// Plays `lines` ("<seconds> <event> …", the game's --script format) with times counted from now.
    void Script(const std::vector<std::pair<double, std::string>>& lines) {
        std::string text;
        // Script times are absolute, so the current time is added: at 12.5 seconds, an event given
        // as 0.0 is written as 12.5000 and is due at once.
        for (const auto& [seconds, event] : lines) text += fmt::format("{:.4f} {}\n", Time::unscaledTime() + seconds, event);
        const auto error = script->Parse(text);
        ASSERT_FALSE(error) << *error;
    }

    // The engine owns both systems; these are plain pointers to them.
    InputScript* script = nullptr;
    Hands* hands = nullptr;
    // Nine hours before midnight, so new cases do not arrive during a test unless it moves the
    // clock.
    DateTime now = DateTime::Local(2026, 12, 22, 15, 0, 0);
    BatteryState battery = BatteryState::Green;
    int pinballLoads = 0;
};

TEST_F(PinballScreenTest, TheCaseOfTheBatteryStateIsPutOnTheTableWithItsPrizes) {
    struct Case {
        BatteryState battery;
        CaseType type;
    };
    // Universal has no case of its own here and falls back to the red one.
    for (const Case c : {Case{BatteryState::Green, CaseType::Green}, Case{BatteryState::Yellow, CaseType::Yellow},
                         Case{BatteryState::Red, CaseType::Red}, Case{BatteryState::Universal, CaseType::Red}}) {
        battery = c.battery;
        PinballUI* screen = Open(Currency());
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->currentCase, nullptr);
        EXPECT_EQ(screen->currentCase->type, c.type);
        EXPECT_EQ(PinballController::instance->currentCase, c.type);
        const std::set<std::string> prizes = Ids(PinballCaseManager::instance->PrizesOf(c.type));
        // The manager, the prompt and the bumpers must agree: the prompt lists the case's prizes
        // exactly, while the bumpers may carry just some of them.
        EXPECT_EQ(Ids(screen->prompted()), prizes);
        std::set<std::string> onBumpers;
        for (Bumper* bumper : PinballController::instance->bumpers())
            if (bumper->reward) onBumpers.insert(bumper->reward->unlockId);
        // Without this check the loop below would pass on a table with no prizes at all.
        EXPECT_FALSE(onBumpers.empty());
        for (const std::string& id : onBumpers) EXPECT_TRUE(prizes.contains(id)) << id;
        EXPECT_FALSE(PinballController::instance->pinballStarted) << "play waits for the payment";
    }
}

TEST_F(PinballScreenTest, UniversalCoinsMakeUpTheShortfallAndTooFewCoinsDoNothing) {
    struct Case {
        const char* name;
        Currency wallet;
        bool playable;
        const char* tag;
        Currency after;
    };
    // The case costs 100 green. With 60 green the shortfall is 40: a wallet of 100 universal coins
    // drops to 60, while one of 10 cannot cover it and stays as it was.
    const Case table[] = {
        {"enough green", Currency(150, 5, 0, 3), true, "", Currency(50, 5, 0, 3)},
        {"universal coins cover 40", Currency(60, 0, 0, 100), true, "40", Currency(0, 0, 0, 60)},
        {"ten universal are not enough", Currency(60, 0, 0, 10), false, "40", Currency(60, 0, 0, 10)},
    };
    for (const Case& c : table) {
        battery = BatteryState::Green;
        PinballUI* screen = Open(c.wallet);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_EQ(screen->playButtonText->text(), "100") << c.name;
        // The tag is compared as a string because comparing two char pointers would compare
        // addresses.
        EXPECT_EQ(screen->universalTag->activeSelf(), std::string(c.tag) != "") << c.name;
        if (*c.tag) {
            EXPECT_EQ(screen->universalTagText->text(), c.tag) << c.name;
            // The shortfall is shown in both cases; its colour tells whether the wallet can cover
            // it.
            EXPECT_EQ(screen->universalTagText->color, c.playable ? Color::White() : ColorManager::lowBatteryColor) << c.name;
        }
        EXPECT_EQ(screen->playButtonLanguageText->gameObject().activeSelf(), !c.playable) << c.name;
        screen->playButton->Press();
        Step();
        EXPECT_EQ(Wallet(), c.after) << c.name;
        EXPECT_EQ(screen->roundPaid(), c.playable) << c.name;
        // Payment is taken on the press, but the table starts a moment later, so the two are
        // checked at different times.
        StepSeconds(0.3f);
        EXPECT_EQ(PinballController::instance->pinballStarted, c.playable) << c.name;
        EXPECT_EQ(screen->controlGroup->interactable, c.playable) << c.name;
    }
}

TEST_F(PinballScreenTest, AFullRoundPaysWinsThePrizeRevealsItAndPlaysAgain) {
    PinballUI* screen = Open(Currency(100, 0, 0, 0));
    ASSERT_NE(screen, nullptr);
    screen->playButton->Press();
    StepSeconds(0.3f);
    ASSERT_TRUE(PinballController::instance->pinballStarted);
    EXPECT_EQ(Wallet(), Currency());

    const RewardObject* prize = WinFirstBumper();
    ASSERT_NE(prize, nullptr);
    EXPECT_TRUE(screen->prizeReceived);
    // Once the prize is won the round no longer counts as paid, so quitting now would not return
    // the coins as well.
    EXPECT_FALSE(screen->roundPaid());
    EXPECT_FALSE(PinballController::instance->ball->activeSelf()) << "the balls leave the table with the prize";
    PrizeManager* reveal = PrizeManager::instance;
    ASSERT_NE(reveal, nullptr);
    StepSeconds(2.0f);
    EXPECT_TRUE(reveal->IsShowing());
    ASSERT_FALSE(reveal->currentRewards.empty());
    EXPECT_EQ(reveal->currentRewards.front()->unlockId, prize->unlockId);
    EXPECT_TRUE(unlocks->CheckUnlocked(*prize, true)) << "the reveal gives the prize";
    EXPECT_EQ(reveal->usedButtons, prize->rewardType() == RewardType::Currency ? 1 : 2) << "continue, and equip for items";

    // A second completed bumper in the same round gives nothing more.
    const size_t shown = reveal->currentRewards.size();
    // The helper returns the bumper's reward even when the table gives nothing, so the reveal's
    // list is what gets compared.
    WinFirstBumper();
    EXPECT_EQ(reveal->currentRewards.size(), shown);

    const int loads = pinballLoads;
    reveal->buttons[0]->Press();  // continue: another round
    Step(3);
    // The reload replaced the screen, so the new instance is read and the old pointer is left
    // alone.
    ASSERT_NE(PinballUI::instance, nullptr);
    EXPECT_EQ(pinballLoads, loads + 1) << "the scene was loaded again";
    EXPECT_FALSE(PinballUI::instance->roundPaid());
}

TEST_F(PinballScreenTest, InTheTutorialTheOnlyRevealButtonLeadsBackAndTheTutorialMovesOn) {
    // The scene is loaded by hand because Open would set the wallet again after the load and wipe
    // out the 100 coins checked below.
    data().tutorialStep = TutorialStep::Pinball;
    data().player_currency = Currency();
    engine().scenes().LoadScene("Pinball");
    Step(3);
    PinballUI* screen = PinballUI::instance;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Wallet(), Currency(100, 0, 0, 0)) << "a player who can pay no case gets 100 green coins";
    EXPECT_FALSE(screen->backButton->gameObject().activeSelf());
    const CasePrizes& green = PinballCaseManager::instance->PrizesOf(CaseType::Green);
    ASSERT_EQ(green.size(), 2u);
    // These are the tutorialPrizes written to cases.json in SetUp, in the same order.
    EXPECT_EQ(green[0]->unlockId, "A_0");
    EXPECT_EQ(green[1]->unlockId, "T_1");

    screen->playButton->Press();
    StepSeconds(0.3f);
    ASSERT_NE(WinFirstBumper(), nullptr);
    // The tutorial moves on at the win itself, before the reveal has finished.
    EXPECT_EQ(data().tutorialStep, TutorialStep::CharacterSelectStart);
    StepSeconds(2.0f);
    EXPECT_EQ(PrizeManager::instance->usedButtons, 1);
}

TEST_F(PinballScreenTest, TheCountDownReadsTheTimeToMidnightAndBringsNewCasesAtZero) {
    // 3600 + 120 + 3 seconds read as one hour, two minutes and three seconds.
    EXPECT_EQ(PinballUI::FormatRemaining(DateTime::TICKS_PER_SECOND * (3600 + 2 * 60 + 3)), "01 : 02 : 03");
    // The last day of the year shows that the next midnight carries over into the new month and
    // year.
    EXPECT_EQ(PinballUI::NextMidnight(DateTime::Local(2026, 12, 31, 22, 57, 57)), DateTime::Local(2027, 1, 1));

    now = DateTime::Local(2026, 12, 22, 22, 57, 57);
    PinballUI* screen = Open(Currency());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->caseTimerText->text(), "New cases in\n01 : 02 : 03");
    const auto before = PinballCaseManager::instance->SavedIdsOf(CaseType::Green);
    const int loads = pinballLoads;

    // Half a second before midnight the whole seconds left are already 0, so the change comes now.
    // The clock then stands still on the 22nd, so a screen that simply took the next midnight from
    // it would land on the 23rd again and could keep reloading. The checks below therefore expect
    // one load and a count down to the 24th.
    now = DateTime::Local(2026, 12, 22, 23, 59, 59).AddSeconds(0.5);
    Step(3);
    EXPECT_NE(PinballCaseManager::instance->SavedIdsOf(CaseType::Green), before) << "new cases at midnight";
    ASSERT_NE(PinballUI::instance, nullptr);
    EXPECT_EQ(pinballLoads, loads + 1) << "the scene was loaded again, once";
    EXPECT_EQ(PinballUI::instance->midnight.Date(), DateTime::Local(2026, 12, 24)) << "the midnight just reached is not counted again";
}

TEST_F(PinballScreenTest, MidnightDuringAPaidRoundKeepsTheRoundOnTheTable) {
    now = DateTime::Local(2026, 12, 22, 23, 59, 50);
    PinballUI* screen = Open(Currency(100, 0, 0, 0));
    ASSERT_NE(screen, nullptr);
    screen->playButton->Press();
    StepSeconds(0.3f);
    const auto before = PinballCaseManager::instance->SavedIdsOf(CaseType::Green);
    const int loads = pinballLoads;
    // The clock jumps from ten seconds before midnight to one second after it while the round is
    // running.
    now = DateTime::Local(2026, 12, 23, 0, 0, 1);
    Step(3);
    EXPECT_EQ(pinballLoads, loads) << "the paid round goes on";
    EXPECT_TRUE(screen->roundPaid());
    // New cases are drawn and saved even though the table on screen is left alone; the two are
    // kept apart so that a player wins what was shown when paying.
    EXPECT_NE(PinballCaseManager::instance->SavedIdsOf(CaseType::Green), before) << "the next round gets the new cases";
    EXPECT_NE(WinFirstBumper(), nullptr) << "the bumpers keep the prizes that were paid for";
}

TEST_F(PinballScreenTest, TheAdvertisementResetBringsNewCasesOnlyWhenWatched) {
    PinballUI* screen = Open(Currency());
    ASSERT_NE(screen, nullptr);
    const auto before = PinballCaseManager::instance->SavedIdsOf(CaseType::Green);
    const int loads = pinballLoads;
    // The callback is called directly with the outcome of the advertisement, so no advertisement
    // is needed. A failed one must change neither the saved cases nor the scene.
    screen->ReRollAdCallback(false);
    Step(2);
    EXPECT_EQ(pinballLoads, loads);
    EXPECT_EQ(screen->resetText->text(), "Failed Load");
    EXPECT_EQ(PinballCaseManager::instance->SavedIdsOf(CaseType::Green), before);

    screen->ReRollAdCallback(true);
    Step(2);
    EXPECT_NE(PinballCaseManager::instance->SavedIdsOf(CaseType::Green), before);
    EXPECT_EQ(pinballLoads, loads + 1);
}

TEST_F(PinballScreenTest, QuittingDuringAPaidRoundGivesThePaymentBack) {
    PinballUI* screen = Open(Currency(60, 0, 0, 100));
    ASSERT_NE(screen, nullptr);
    // Quitting before payment must not hand out a refund.
    screen->OnApplicationQuit();
    EXPECT_EQ(Wallet(), Currency(60, 0, 0, 100)) << "nothing paid, nothing given";
    screen->playButton->Press();
    StepSeconds(0.3f);
    // The price of 100 was met with 60 green and 40 universal coins. The refund has to return that
    // same mix, not 100 green.
    ASSERT_EQ(Wallet(), Currency(0, 0, 0, 60));
    screen->OnApplicationQuit();
    EXPECT_EQ(Wallet(), Currency(60, 0, 0, 100));
    // The save is checked as well as the live wallet, since the game is closing and the save is
    // what the next start reads.
    EXPECT_EQ(data().player_currency, Currency(60, 0, 0, 100));
    screen->OnApplicationQuit();
    EXPECT_EQ(Wallet(), Currency(60, 0, 0, 100)) << "given back once";
}

TEST_F(PinballScreenTest, PreviewsCycleUntilThePlayerChoosesAndHideWithTheLastToggle) {
    PinballUI* screen = Open(Currency());
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->prompted().size(), 2u);
    Step();
    EXPECT_TRUE(screen->prizeButtons[0]->isOn()) << "the cycle starts with the first prize";
    EXPECT_TRUE(screen->preview->activeSelf());
    // Long enough for the cycle to move on once, but not twice.
    StepSeconds(5.2f);
    EXPECT_TRUE(screen->prizeButtons[1]->isOn());
    EXPECT_FALSE(screen->prizeButtons[0]->isOn());

    // The player picks the fourth prize: the cycle stops there.
    screen->prizeButtons[3]->SetIsOn(true);
    const RewardObject& chosen = *screen->prompted()[3];
    EXPECT_EQ(screen->previewText->text(), chosen.RewardName());
    // Items and coins turn as models on the preview stage; tracks show their picture.
    ASSERT_NE(screen->prizePreview, nullptr);
    const bool picture = chosen.rewardType() == RewardType::Track;
    EXPECT_EQ(screen->prizePreview->showing(), !picture) << chosen.unlockId;
    EXPECT_EQ(screen->previewIcon->gameObject().activeSelf(), picture) << chosen.unlockId;
    // Longer than the wait that moved the cycle on before, so a cycle still running would have
    // left the chosen prize by now.
    StepSeconds(6.0f);
    EXPECT_TRUE(screen->prizeButtons[3]->isOn());
    EXPECT_FALSE(screen->prizeButtons[2]->isOn());

    // Turning off the one toggle that is on leaves nothing chosen, so the picture or model has to
    // go too.
    screen->prizeButtons[3]->SetIsOn(false);
    EXPECT_FALSE(screen->preview->activeSelf());
    EXPECT_FALSE(screen->prizePreview->showing());
}

TEST_F(PinballScreenTest, ACaseWithNoPrizeLeftOpensAndTheFramesGoOn) {
    struct Case {
        const char* name;
        StringList ids;
    };
    // Two ways for a case to have nothing to win: its slots are marked as claimed, or its saved
    // ids are not in the catalogue.
    const Case table[] = {
        {"every slot claimed", {"CLAIMED", "CLAIMED", "CLAIMED", "CLAIMED", "CLAIMED"}},
        {"every prize unknown", {"gone_1", "gone_2", "gone_3"}},
    };
    for (const Case& c : table) {
        // The lists of all the case types are replaced, so no case has a prize left to offer.
        for (auto* list : {&data().greenCaseRewards, &data().yellowCaseRewards, &data().redCaseRewards, &data().multiCaseRewards})
            *list = std::make_shared<StringList>(c.ids);
        // A manager left from the previous row may still hold green prizes; clearing them keeps
        // that row from deciding this one.
        if (PinballCaseManager::instance) PinballCaseManager::instance->currentGreenPrizes.clear();
        const uint64_t frames = Time::frameCount();
        PinballUI* screen = Open(Currency(100, 0, 0, 0));
        ASSERT_NE(screen, nullptr) << c.name;
        Step();
        // Open steps three frames and the line above one more. A search for a prize that never
        // ends would stop the frames here.
        EXPECT_GE(Time::frameCount(), frames + 4) << c.name;
        EXPECT_FALSE(screen->preview->activeSelf()) << c.name << ": nothing to preview";
        for (Toggle* toggle : screen->prizeButtons) EXPECT_FALSE(toggle->gameObject().activeSelf()) << c.name;
        // Waits past a whole preview interval, because the cycle could also trip over the empty
        // list when it tries to move on.
        StepSeconds(PinballUI::PREVIEW_SECONDS + 1.0f);
        EXPECT_FALSE(screen->preview->activeSelf()) << c.name;

        // Nothing could be won: the case reads as finished until the midnight cases, and no coin is taken.
        EXPECT_TRUE(screen->playButtonLanguageText->gameObject().activeSelf()) << c.name;
        EXPECT_EQ(screen->playButtonLanguageText->text(), "No prizes left") << c.name;
        EXPECT_FALSE(screen->playButtonText->gameObject().activeSelf()) << c.name;
        EXPECT_FALSE(screen->universalTag->activeSelf()) << c.name;
        EXPECT_EQ(screen->caseTimerText->text(), "New cases in\n" + PinballUI::FormatRemaining(screen->midnight.ticks() - now.ticks()))
            << c.name;
        screen->playButton->Press();
        // Called directly as well as through the button, so the refusal must hold in the action
        // itself and not just in the button's state.
        screen->PlayCase();
        StepSeconds(0.5f);
        EXPECT_EQ(Wallet(), Currency(100, 0, 0, 0)) << c.name;
        EXPECT_FALSE(screen->roundPaid()) << c.name;
        EXPECT_FALSE(PinballController::instance->pinballStarted) << c.name;
    }
}

TEST_F(PinballScreenTest, TheTitleOfTheStartScreenLeavesWithTheLoadingScreen) {
    BootInstances::EnsureLanguages(scene());
    LoadingManager* loading = BuildLoadingCanvas(scene());
    Step();
    loading->ShowTitleAnimation();
    StepSeconds(0.3f);
    ASSERT_FLOAT_EQ(loading->titleGroup->alpha, 1.0f) << "the start screen shows the title";

    data().player_currency = Currency(100, 0, 0, 0);
    // Goes through the loading manager instead of Open, since it is the loading screen that has to
    // take the title away with it.
    loading->LoadScene("Pinball", true, false);
    StepSeconds(1.5f);
    ASSERT_NE(PinballUI::instance, nullptr);
    EXPECT_FLOAT_EQ(loading->titleGroup->alpha, 0.0f);
    EXPECT_FALSE(loading->glitchCamera->gameObject().activeSelf());
}

TEST_F(PinballScreenTest, APrizeModelTurnsInTheWholeRectangleOfThePreviewSlot) {
    PinballUI* screen = Open(Currency());
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->prompted().size(), 2u);
    screen->prizeButtons[1]->SetIsOn(true);  // the player's choice ends the cycling
    // Shows a fixed character, so the test does not depend on which prizes the case happened to
    // draw.
    screen->ShowPreview(Reward("C_000001"));
    CasePrizePreview* stage = screen->prizePreview;
    ASSERT_TRUE(stage->showing());
    Step();
    // The camera's rectangle before the turn is the measure for the frames that follow. If the
    // slot turned with the model, its width would shrink towards nothing at a quarter turn.
    const Rect full = stage->previewCamera->rect;
    EXPECT_GT(full.width, 0.1f);
    EXPECT_GT(full.height, 0.05f);
    const Quat start = stage->modelParent->transform().localRotation();
    // Past a quarter turn and a half, where a turned slot would be a line or mirrored.
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        const Rect now = stage->previewCamera->rect;
        ASSERT_NEAR(now.width, full.width, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(now.height, full.height, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(now.x, full.x, 1e-4f) << "frame " << frame;
    }
    const Quat end = stage->modelParent->transform().localRotation();
    // The dot product of two rotations is the cosine of half the angle between them, so below 0.5
    // means more than 120 degrees apart; an exact half turn gives 0. The absolute value is taken
    // because a quaternion and its negative are the same rotation.
    EXPECT_LT(std::abs(glm::dot(start, end)), 0.5f) << "the model turns, about 180 degrees in 2.5 seconds";
}

TEST_F(PinballScreenTest, ThePlayButtonsCoinReadsOnTheButtonInEveryCaseColour) {
    for (const BatteryState state : {BatteryState::Green, BatteryState::Yellow, BatteryState::Red}) {
        battery = state;
        // 100 coins of each colour pay for whichever case the battery state brings up, so the
        // price and its coin are shown.
        PinballUI* screen = Open(Currency(100, 100, 100, 0));
        ASSERT_NE(screen, nullptr);
        const Image* coin = screen->playCoinImage;
        // The coin image sits inside its rim, which is the parent object; the rim in turn lies on
        // the button.
        const Image* rim = coin->gameObject().parent()->GetComponent<Image>();
        const Image* button = screen->playButton->gameObject().GetComponent<Image>();
        ASSERT_NE(rim, nullptr);
        ASSERT_NE(button, nullptr);
        const int colour = static_cast<int>(state);
        EXPECT_EQ(coin->color, ColorManager::CoinColor(state));
        EXPECT_TRUE(coin->gameObject().activeInHierarchy()) << colour;
        EXPECT_FLOAT_EQ(rim->color.a, 1.0f);
        // Three to one, the least contrast a graphic needs to be made out.
        EXPECT_GE(Contrast(rim->color, button->color), 3.0f) << "the rim stands out of the button, colour " << colour;
        EXPECT_GE(Contrast(coin->color, rim->color), 3.0f) << "the coin stands out of its rim, colour " << colour;
        EXPECT_GT(RectOf(rim->gameObject()).sizeDelta().x, RectOf(coin->gameObject()).sizeDelta().x);
    }
    PinballUI* poor = Open(Currency());
    EXPECT_FALSE(poor->playCoinImage->gameObject().activeInHierarchy()) << "no price shown when the wallet cannot pay";
}

TEST_F(PinballScreenTest, APersonWhoDragsThePlungerDownAndTapsTheFlippersPutsTheBallInPlayUpToTheBumpers) {
    PinballUI* screen = Open(Currency(100, 0, 0, 0));
    ASSERT_NE(screen, nullptr);
    PinballController* table = PinballController::instance;
    EXPECT_EQ(screen->launchHintText->text(), "Drag down and let go to launch");
    int passed = 0, bumperHits = 0;
    // Starts as true so that the check at the end fails if the ball never passes, instead of
    // passing by default.
    bool hintAtPass = true;
    table->OnBallPassed.Add(
        [&] {
            ++passed;
            hintAtPass = screen->launchHintText->gameObject().activeInHierarchy();
        },
        this);
    table->OnBumperHit.Add([&](Bumper&) { ++bumperHits; }, this);
    StepSeconds(0.5f);  // the prompt slides in

    // The player taps the play button where it is drawn.
    const auto corners = RectOf(screen->playButton->gameObject()).GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the button.
    const Vec2 play = 0.5f * (Vec2(corners[0]) + Vec2(corners[2]));
    Script({{0.0, fmt::format("tap {:.0f} {:.0f}", play.x, play.y)}});
    StepSeconds(1.0f);
    EXPECT_TRUE(screen->roundPaid()) << "the tap on the play button pays";
    EXPECT_TRUE(table->pinballStarted);
    EXPECT_GT(screen->controlGroup->alpha, 0.9f);
    ASSERT_TRUE(screen->launchHintText->gameObject().activeInHierarchy()) << "the ball waits on the plunger with the hint";

    // Then watches the ball: once it rests on the plunger, a thumb on it drags an eighth of the screen down and lets
    // go; while it falls towards a flipper, a tenth of a second's press on that flipper's half of the screen.
    const float width = static_cast<float>(Application::screenWidth());
    const float height = static_cast<float>(Application::screenHeight());
    // A pull or press time of -1 means that no such touch is down. sincePressSec starts at 1,
    // above the 0.3 pause, so the first flipper press need not wait.
    float restingSec = 0.0f, pullSec = -1.0f, pressSec = -1.0f, sincePressSec = 1.0f;
    Vec2 pullFrom, pressAt, lastBall;
    // Runs before each frame's update and handles one gesture at a time: finish a pull, else start
    // one if the ball has rested, else work the flippers.
    hands->eachFrame = [&] {
        const float dt = 1.0f / 60.0f;
        // The ball's place on screen, in pixels with y pointing up, so a negative velocity.y means
        // that it is falling.
        const Vec2 ball(Camera::main()->WorldToScreenPoint(table->ball->transform().position()));
        const Vec2 velocity = (ball - lastBall) / dt;
        lastBall = ball;
        Plunger& plunger = *table->plunger;
        if (pullSec >= 0.0f) {
            pullSec += dt;
            // The thumb reaches full depth after 0.3 seconds and stays there until it lifts at
            // 0.4. At 0.15 seconds it is halfway, a sixteenth of the screen down.
            const float down = std::min(pullSec / 0.3f, 1.0f) * height / 8.0f;
            if (pullSec < 0.4f)
                Input::FingerMove(1, pullFrom - Vec2(0, down));
            else {
                Input::FingerUp(1, pullFrom - Vec2(0, down));
                pullSec = -1.0f;
                restingSec = 0.0f;
            }
            // While the thumb is pulling, the flippers are left alone.
            return;
        }
        // Any frame in which the ball is not waiting on the plunger sets the count back to zero,
        // so the pull starts after half a second of unbroken rest. A ball that rolls back is
        // launched again the same way.
        restingSec = plunger.ready && !table->ballFired && !plunger.launching() ? restingSec + dt : 0.0f;
        if (restingSec > 0.5f) {
            pullFrom = ball;
            Input::FingerDown(1, pullFrom);
            pullSec = 0.0f;
            return;
        }
        sincePressSec += dt;
        // The time advances within the condition, and only while a press is held; after a tenth of
        // a second the finger lifts and the pause begins.
        if (pressSec >= 0.0f && (pressSec += dt) > 0.1f) {
            Input::FingerUp(2, pressAt);
            pressSec = -1.0f;
            sincePressSec = 0.0f;
        }
        // Presses when the ball has been launched, is falling and is in the lowest 30% of the
        // screen, and no more often than the pause allows.
        if (pressSec < 0.0f && sincePressSec > 0.3f && table->ballFired && velocity.y < 0.0f && ball.y < 0.3f * height) {
            // A quarter or three quarters across, on the ball's side. The flippers use finger 2
            // and the plunger finger 1, so the two touches stay apart.
            pressAt = Vec2(ball.x < 0.5f * width ? 0.25f * width : 0.75f * width, 0.22f * height);
            Input::FingerDown(2, pressAt);
            pressSec = 0.0f;
        }
    };
    // Ends at the first bumper hit, or gives up after 45 seconds of play at 60 frames a second.
    for (int frame = 0; frame < 60 * 45 && bumperHits == 0; ++frame) Step();
    // The function and the two listeners refer to local variables of this test, so all three are
    // removed before it returns.
    hands->eachFrame = nullptr;
    EXPECT_GE(passed, 1) << "the ball went up the lane and past the gate";
    EXPECT_FALSE(hintAtPass) << "the hint goes once the ball is launched";
    EXPECT_GE(bumperHits, 1) << "the ball reached the prize bumpers";
    table->OnBallPassed.RemoveOwner(this);
    table->OnBumperHit.RemoveOwner(this);
}

TEST_F(PinballScreenTest, TheLaunchHintAndThePumpSpeakThePlayersLanguage) {
    BootInstances::EnsureLanguages(scene());
    auto* languages = LanguageController::instance;
    Step();
    for (const Language language : {Language::English, Language::German, Language::ChineseSimplified}) {
        // The language is changed before the scene is loaded, so the screen has to pick up the
        // right texts as it is built. Comparing with the language table avoids repeating the
        // translations here.
        languages->ChangeLanguage(language);
        PinballUI* screen = Open(Currency(100, 0, 0, 0));
        ASSERT_NE(screen, nullptr);
        const LanguageData* table = DataManager::instance->Table(language);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(screen->launchHintText->text(), table->pinballLaunchHint);
        const Text* pump = screen->pumpButton->gameObject().Find("Label")->GetComponent<Text>();
        EXPECT_EQ(pump->text(), table->pinballPump);
    }
}

TEST_F(PinballScreenTest, TheHelpButtonGrowsItsWindowOutOfItselfAndATapOnEitherOrTheBackKeyClosesIt) {
    BootInstances::EnsureLanguages(scene());
    PinballUI* screen = Open(Currency(100, 0, 0, 0));
    ASSERT_NE(screen, nullptr);
    StepSeconds(0.5f);
    HelpButton* help = screen->helpButton;
    ASSERT_NE(help, nullptr);
    RectTransform& window = *help->instructions->helpWindow;
    const CanvasGroup* group = help->instructions->group;
    const Text* text = window.gameObject().Find("Help Text")->GetComponent<Text>();
    EXPECT_EQ(text->text(), DataManager::instance->Table(Language::English)->pinballHelp);
    // Works from world corners, so the window and the button can be compared although they have
    // different parents.
    auto centre = [](RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return Vec2((corners[0] + corners[2]) * 0.5f);
    };
    BackButtonHandler* back = BackButtonHandler::instance;
    ASSERT_NE(back, nullptr);
    // The table's own back button is the key's target before the window opens and must be again
    // after each closing.
    ASSERT_EQ(back->currentBackButton(), screen->backButton);

    enum class CloseBy { SecondTap, TapOnWindow, BackKey };
    // Each way of closing starts from a fresh opening, so the later rounds also show that the
    // window opens properly a second and third time.
    for (const CloseBy how : {CloseBy::SecondTap, CloseBy::TapOnWindow, CloseBy::BackKey}) {
        SCOPED_TRACE(static_cast<int>(how));
        help->button->Press();
        EXPECT_TRUE(help->isOpen());
        // After a single frame the window is still small and near the button, which shows where it
        // grows from; 0.3 seconds later it has settled.
        Step();
        EXPECT_LT(glm::length(centre(window) - centre(RectOf(help->button->gameObject()))), 60.0f) << "out of the button";
        EXPECT_LT(window.transform().localScale().x, 0.5f);
        StepSeconds(0.3f);
        EXPECT_NEAR(glm::length(window.anchoredPosition() - help->instructions->startWindowPos), 0.0f, 0.01f)
            << "settled at its place";
        EXPECT_NEAR(window.transform().localScale().x, 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        // While the window is open it takes over the back key, so the key does not leave the
        // table.
        EXPECT_EQ(back->currentBackButton(), help->windowButton);

        switch (how) {
            case CloseBy::SecondTap: help->button->Press(); break;
            case CloseBy::TapOnWindow: help->windowButton->Press(); break;
            // Sent as a scripted key so that it takes the whole path from input to the window's
            // button.
            case CloseBy::BackKey: Script({{0.0, "key back"}}); break;
        }
        StepSeconds(0.3f);
        EXPECT_FALSE(help->isOpen());
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->blocksRaycasts);
        EXPECT_NEAR(window.transform().localScale().x, 0.0f, 1e-4f);
        EXPECT_EQ(back->currentBackButton(), screen->backButton) << "the back key goes back to leaving the table";
        EXPECT_EQ(PinballUI::instance, screen) << "the back key only closed the window";
    }

    // The window is open when play is pressed, and starting the round has to close it so that it
    // does not cover the table.
    help->button->Press();
    screen->playButton->Press();
    StepSeconds(0.3f);
    EXPECT_FALSE(help->isOpen()) << "the round starts without the window";
}

}  // namespace
}  // namespace zk::testing

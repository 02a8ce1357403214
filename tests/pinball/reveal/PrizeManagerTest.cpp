/*
 * Drives the real prize panel through whole reveals and checks what the player is given, when
 * coins are paid, and what stays on screen. The fixture builds the managers in one scene and notes
 * the starting wallet; a test then shows rewards, steps past the reveal, and presses the first
 * button to move on. Items are unlocked as they appear, while coins gather in the panel's giver
 * and reach the wallet when the last reward is closed. The later tests cover the other ways out
 * (back key, scene change, quitting) as well as level rewards, equipping and sharing.
 */
#include "customisation/CharacterManager.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "pinball/PrizeButtonOutline.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizePanel.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "services/SharingPrize.h"
#include "services/SocialManager.h"
#include "shell/BackButtonHandler.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zk::testing {
namespace {

/// How long one reveal takes before its buttons appear, with a little to spare.
constexpr float REVEAL_SECONDS = 1.6f;

/// The boot's managers on a fresh save and the small catalogue, with the panel built as a scene builds it.
class PrizeManagerTest : public RewardTest {
protected:
    // The order matters: the interface system and the managers exist before the panel is added,
    // and one frame runs before the wallet is read. startWallet holds whatever the fresh save
    // gives, so the tests can compare gains instead of absolute amounts.
    void SetUp() override {
        RewardTest::SetUp();
        UiSystem::Install(engine());
        wallet = Create("CurrencyManager")->AddComponent<CurrencyManager>();
        social = Create("SocialManager")->AddComponent<SocialManager>();
        levels = Create("LevelManager")->AddComponent<LevelManager>();
        Create("BackButtonHandler")->AddComponent<BackButtonHandler>();
        prizes = AddPrizeManager(scene());
        Step();
        startWallet = wallet->Currency;
    }
    // The battery level is forced through a static call, not on an object of this fixture, so it
    // is put to -1 after each test, including one that failed halfway.
    void TearDown() override {
        Device::ForceBatteryLevel(-1.0f);
        RewardTest::TearDown();
    }

    void ShowContinue(std::vector<PrizeReward> rewards, bool rental = false) { prizes->ShowWithContinue(std::move(rewards), rental); }
    void Reveal() { StepSeconds(REVEAL_SECONDS); }
    // Presses the first button whatever its label, so tests that ask for "OK" or "Equip" use it
    // too. A failed ASSERT here returns from this helper alone; the calling test runs on. The
    // closing Step lets the panel act on the press before the test looks at it.
    void PressContinue() {
        ASSERT_TRUE(prizes->buttons[0]->gameObject().activeInHierarchy()) << "the buttons show once the reveal ends";
        prizes->buttons[0]->Press();
        Step();
    }
    std::string Name() const { return prizes->rewardName->text(); }
    // The four amounts are green, yellow, red and universal, in that order: Currency(100, 50, 0,
    // 25) is 100 green, 50 yellow and 25 universal coins.
    Currency Gained() const { return wallet->Currency - startWallet; }

    // These pointers do not own anything; the components belong to their game objects. After a
    // test unloads the scene or destroys the panel, prizes must not be used again.
    CurrencyManager* wallet = nullptr;
    SocialManager* social = nullptr;
    LevelManager* levels = nullptr;
    PrizeManager* prizes = nullptr;
    Currency startWallet;
};

TEST_F(PrizeManagerTest, TheHiddenButtonsHaveTheirClickSoundBeforeTheyFirstShow) {
    // The panel may first show over a revived run, where wiring a button would touch the heap.
    for (Button* button : prizes->buttons) {
        EXPECT_FALSE(button->gameObject().activeSelf());
        EXPECT_EQ(button->OnClick.listenerCount(), 1u) << button->gameObject().name();
    }
    EXPECT_FALSE(prizes->shareButton->gameObject().activeSelf());
    EXPECT_EQ(prizes->shareButton->OnClick.listenerCount(), 2u) << "its action and its sound";
}

TEST_F(PrizeManagerTest, ANewItemIsUnlockedAndListedAsNewWhenItAppears) {
    ASSERT_FALSE(unlocks->CheckUnlocked("A_0"));
    // Show gives the reward at once, so the checks below need no frame in between. The 0 passed
    // with the button is expected back as the playing animation of buttonAnimations[0].
    prizes->Show({.buttons = {{[this] { prizes->Hide(); }, "OK", 0}}, .rewards = {PrizeManager::Borrow(&Reward("A_0"))}});
    EXPECT_TRUE(unlocks->CheckUnlocked("A_0", true));
    EXPECT_TRUE(data().player_newItems->Contains("A_0"));
    // An item the player did not own is worth no coins, so nothing waits to be paid.
    EXPECT_EQ(prizes->giver.collected(), Currency());
    Reveal();
    EXPECT_EQ(prizes->buttonTexts[0]->text(), "OK");
    EXPECT_EQ(prizes->buttonAnimations[0]->playing(), 0);
    EXPECT_FALSE(prizes->buttons[1]->gameObject().activeSelf()) << "only the buttons asked for show";
    EXPECT_FLOAT_EQ(prizes->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(prizes->canvasGroup->blocksRaycasts);
    PressContinue();
    EXPECT_FALSE(prizes->IsShowing());
    EXPECT_FALSE(prizes->canvasGroup->blocksRaycasts);
    EXPECT_EQ(Gained(), Currency());
}

TEST_F(PrizeManagerTest, EveryRevealThrowsConfettiAndItemsAboveCommonSparkleInTheirRarityColour) {
    ASSERT_NE(prizes->confettiEffect, nullptr);
    ASSERT_NE(prizes->characterMainParticle, nullptr);
    ASSERT_NE(prizes->characterSmallParticle, nullptr);
    struct Case {
        const char* id;
        bool sparkles;
    };
    // A_1 and S_3 stand for the rarities that sparkle, A_0 and T_2 for those that do not. All four
    // go through the same panel one after another, so a sparkle left on by A_1 or S_3 would show
    // up at A_0.
    for (const Case& c : {Case{"A_1", true}, Case{"S_3", true}, Case{"A_0", false}, Case{"T_2", false}}) {
        SCOPED_TRACE(c.id);
        // Particles left from the previous case would satisfy the count below, so the effect
        // starts empty.
        prizes->confettiEffect->Clear();
        ShowContinue({PrizeManager::Borrow(&Reward(c.id))});
        Reveal();
        EXPECT_GT(prizes->confettiEffect->particleCount(), 0) << "confetti over the reveal";
        for (ParticleSystem* rarity : {prizes->characterMainParticle, prizes->characterSmallParticle}) {
            EXPECT_EQ(rarity->gameObject().activeInHierarchy(), c.sparkles);
            // A system that should be inactive has no particles or colour worth checking.
            if (!c.sparkles) continue;
            EXPECT_GT(rarity->particleCount(), 0);
            EXPECT_EQ(rarity->startColor, prizes->subText->color) << "the rarity line's colour";
        }
        PressContinue();
        EXPECT_FALSE(prizes->characterParticleParent->activeSelf()) << "hidden with the panel";
    }
}

TEST_F(PrizeManagerTest, AnOwnedItemPaysUniversalCoinsWhenThePanelCloses) {
    unlocks->Unlock(Reward("T_1"));  // costs (10, 0, 0, 0): 10 / 12 rounds to 1
    // The duplicate's value goes into the giver as soon as the reward shows. It moves to the
    // wallet when the panel closes, and the giver is then empty again so that it cannot be paid
    // twice.
    ShowContinue({PrizeManager::Borrow(&Reward("T_1"))});
    EXPECT_EQ(prizes->giver.collected(), Currency(0, 0, 0, 1));
    EXPECT_EQ(prizes->plusTextLabel->text(), "+ 1");
    Reveal();
    EXPECT_EQ(Gained(), Currency()) << "nothing is paid while the reward is on display";
    PressContinue();
    EXPECT_EQ(Gained(), Currency(0, 0, 0, 1));
    EXPECT_EQ(prizes->giver.collected(), Currency());
}

TEST_F(PrizeManagerTest, NoDuplicatesHoldsForTheWholeCallAndNotTheNext) {
    unlocks->Unlock(Reward("T_1"));
    unlocks->Unlock(Reward("A_0"));
    // Both items are already owned, so without the flag each would add coins. Two rewards are used
    // to show that the flag still holds after the panel has moved on to the second.
    prizes->Show({.buttons = {{[this] { prizes->Hide(); }, "OK"}},
                  .rewards = {PrizeManager::Borrow(&Reward("T_1")), PrizeManager::Borrow(&Reward("A_0"))},
                  .noDuplicate = true});
    Reveal();
    PressContinue();
    Reveal();
    PressContinue();
    EXPECT_EQ(Gained(), Currency());
    // The next call without the flag pays the duplicate again.
    ShowContinue({PrizeManager::Borrow(&Reward("T_1"))});
    EXPECT_EQ(prizes->giver.collected(), Currency(0, 0, 0, 1));
}

TEST_F(PrizeManagerTest, ARentalShowsAsRentedAndIsNotCounted) {
    // friendsPassed goes up by one with a counted reveal, so an unchanged number shows that the
    // rental was left out.
    const int32_t reveals = data().friendsPassed;
    ShowContinue({PrizeManager::Borrow(&Reward("A_1"))}, true);
    EXPECT_EQ(unlocks->currentRental, &Reward("A_1"));
    EXPECT_EQ(data().friendsPassed, reveals);
    EXPECT_EQ(prizes->subText->text(), "Rental");
    EXPECT_EQ(prizes->giver.collected(), Currency());
}

TEST_F(PrizeManagerTest, CoinRewardsArePaidOnceWhenTheLastIsClosed) {
    ShowContinue({PrizeManager::Coins(BatteryState::Green, 100), PrizeManager::Coins(BatteryState::Yellow, 50),
                  PrizeManager::Coins(BatteryState::Universal, 25)});
    const std::string expected[] = {"x100", "x50", "x25"};
    // The wallet is checked before each press, so the second and third rounds also prove that
    // closing the earlier rewards paid nothing. The full sum arrives after the third press.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prizes->subText->text(), expected[i]);
        Reveal();
        EXPECT_EQ(Gained(), Currency()) << "paid before the last was closed, at reward " << i;
        PressContinue();
    }
    EXPECT_EQ(Gained(), Currency(100, 50, 0, 25));
    EXPECT_FALSE(prizes->IsShowing());
}

TEST_F(PrizeManagerTest, RewardsShowInOrderWithForcedNamesAndLateOnesQueueBehind) {
    prizes->Show({.buttons = {{[this] { prizes->Hide(); }, "OK"}},
                  .rewards = {PrizeManager::Borrow(&Reward("A_0")), PrizeManager::Borrow(&Reward("S_1"))},
                  .forcedNames = {"First", "Second"}});
    EXPECT_EQ(Name(), "First");
    // Five frames are far less than a reveal takes, so the first reward is still animating when
    // the next call comes.
    Step(5);
    // Revealed while the first is still animating: it waits its turn and is not given yet.
    prizes->Show({.buttons = {{[this] { prizes->Hide(); }, "OK"}}, .rewards = {PrizeManager::Borrow(&Reward("A_1"))}});
    // The reward on display stays in the list until it is closed: it, "Second" and the late one
    // make three.
    ASSERT_EQ(prizes->currentRewards.size(), 3u);
    EXPECT_FALSE(unlocks->CheckUnlocked("A_1"));
    Reveal();
    PressContinue();
    EXPECT_EQ(Name(), "Second");
    EXPECT_TRUE(unlocks->CheckUnlocked("S_1"));
    Reveal();
    PressContinue();
    // The forced names belong to the rewards of their own call, so the late item shows its own
    // name.
    EXPECT_EQ(Name(), Reward("A_1").RewardName());
    EXPECT_TRUE(unlocks->CheckUnlocked("A_1"));
    Reveal();
    PressContinue();
    EXPECT_FALSE(prizes->IsShowing());
}

TEST_F(PrizeManagerTest, AShowWhileRewardsWaitBehindTheShownOneKeepsThemAll) {
    ShowContinue({PrizeManager::Borrow(&Reward("A_0")), PrizeManager::Coins(BatteryState::Green, 20)});
    // Unlike the test before, the first reveal has finished here and its buttons are up, with the
    // coins still waiting behind it.
    Reveal();
    ShowContinue({PrizeManager::Borrow(&Reward("A_1"))});
    EXPECT_EQ(Name(), Reward("A_0").RewardName()) << "the shown reward stays";
    // Three closings are needed: A_0, the 20 green coins, then A_1 from the second call.
    for (int i = 0; i < 3; ++i) {
        Reveal();
        PressContinue();
    }
    EXPECT_TRUE(unlocks->CheckUnlocked("A_1", true));
    EXPECT_EQ(Gained(), Currency(20, 0, 0, 0));
    EXPECT_FALSE(prizes->IsShowing());
}

TEST_F(PrizeManagerTest, TheThirtySixthRevealReportsPyramidScheme) {
    // Starting at 34, the first reveal makes 35 and must not ask for the achievement; the second
    // makes 36 and must.
    data().friendsPassed = 34;
    ShowContinue({PrizeManager::Coins(BatteryState::Green, 1)});
    EXPECT_EQ(data().friendsPassed, 35);
    EXPECT_TRUE(std::ranges::find(social->requestedAchievements, Achievements::PyramidScheme) == social->requestedAchievements.end());
    Reveal();
    PressContinue();
    ShowContinue({PrizeManager::Coins(BatteryState::Green, 1)});
    EXPECT_EQ(data().friendsPassed, 36);
    EXPECT_TRUE(std::ranges::find(social->requestedAchievements, Achievements::PyramidScheme) != social->requestedAchievements.end());
}

TEST_F(PrizeManagerTest, TheBackKeyAdvancesThePanel) {
    ShowContinue({PrizeManager::Coins(BatteryState::Red, 10), PrizeManager::Coins(BatteryState::Red, 5)});
    Reveal();
    // The key does what the continue button does: the first press moves on to the 5 coins, the
    // second closes the panel and pays 10 + 5 = 15 red.
    ASSERT_TRUE(BackButtonHandler::instance->PressBack());
    Step();
    EXPECT_EQ(prizes->subText->text(), "x5");
    Reveal();
    ASSERT_TRUE(BackButtonHandler::instance->PressBack());
    Step();
    EXPECT_EQ(Gained(), Currency(0, 0, 15, 0));
    EXPECT_FALSE(BackButtonHandler::instance->PressBack()) << "a closed panel leaves no back-key target";
}

TEST_F(PrizeManagerTest, HidingAnEmptyPanelAndShowingNothingAreHarmless) {
    // The capture has to exist before Show, or the warning would be missed.
    LogCapture log;
    prizes->Show({});
    EXPECT_FALSE(prizes->IsShowing());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no rewards"));
    prizes->Hide();
    prizes->Hide(false);
    Step();
    EXPECT_EQ(Gained(), Currency());
}

TEST_F(PrizeManagerTest, LeavingTheSceneGivesWhatIsQueuedAndPaysCollectedCoins) {
    unlocks->Unlock(Reward("T_1"));
    // Just the 30 yellow coins get on display. The other three rewards are still queued when the
    // scene goes, so A_0 must be unlocked, and 40 green and 1 universal coin for the owned T_1
    // added, without ever being shown.
    ShowContinue({PrizeManager::Coins(BatteryState::Yellow, 30), PrizeManager::Borrow(&Reward("A_0")),
                  PrizeManager::Coins(BatteryState::Green, 40), PrizeManager::Borrow(&Reward("T_1"))});
    Reveal();
    // The whole scene goes, panel and stage together, as a scene change takes them.
    SceneManager::RegisterScene("Elsewhere", [](Scene&) {});
    engine().scenes().LoadScene("Elsewhere");
    Step(2);
    EXPECT_EQ(PrizeManager::instance, nullptr);
    EXPECT_TRUE(unlocks->CheckUnlocked("A_0", true));
    EXPECT_EQ(Gained(), Currency(40, 30, 0, 1)) << "the owned track is paid as its duplicate value";
}

TEST_F(PrizeManagerTest, CoinsOnDisplayAreNotLostWhenThePanelGoesWithNothingQueued) {
    ShowContinue({PrizeManager::Coins(BatteryState::Red, 60)});
    Reveal();
    // Quitting and destroying the panel both settle what it has collected. Running one after the
    // other shows that the first empties the giver, so the second finds nothing to pay.
    prizes->OnApplicationQuit();
    EXPECT_EQ(Gained(), Currency(0, 0, 60, 0));
    GameObject::Destroy(&prizes->gameObject());
    Step();
    EXPECT_EQ(Gained(), Currency(0, 0, 60, 0)) << "paid once, not again when the panel is destroyed";
}

TEST_F(PrizeManagerTest, ALevelUpAtALowChargeShowsRedCoinsNamedForTheLevelAndPaysThemOnClose) {
    Device::ForceBatteryLevel(0.2f);
    // The coroutine runs on the level manager, and the second stepped below gives it time to raise
    // the levels and hand the rewards to the panel.
    levels->StartCoroutine(levels->GiveExpRoutine(160));  // 0 → 160: levels 2 and 3
    StepSeconds(1.0f);
    ASSERT_TRUE(prizes->IsShowing());
    EXPECT_TRUE(levels->pendingLevelRewards.empty()) << "the panel took the level rewards";
    EXPECT_TRUE(prizes->levelPanel->activeSelf());
    EXPECT_EQ(Name(), "Level 2!");
    EXPECT_EQ(prizes->rewardName->color, Color(1.0f, 0.75f, 0.0f, 1.0f));
    EXPECT_EQ(prizes->expPercentage->text(), "10/150");
    Reveal();
    PressContinue();
    EXPECT_EQ(Name(), "Level 3!");
    EXPECT_EQ(prizes->rewardName->color, Color(1.0f, 0.75f, 0.0f, 1.0f));
    Reveal();
    PressContinue();
    // The two level rewards come to 200 together and are red because the charge was low; they are
    // paid in one go after the second closes.
    EXPECT_EQ(Gained(), Currency(0, 0, 200, 0));
    EXPECT_FALSE(prizes->levelPanel->activeSelf());
}

TEST_F(PrizeManagerTest, EquippingShowsTheRewardOnItsCharacterAndRefusesCoins) {
    // The fixture leaves this manager out, so tests that equip something add it themselves and
    // give it a frame to start.
    auto* roster = Create("CharacterManager")->AddComponent<CharacterManager>();
    Step();
    prizes->Show({.buttons = {{[this] { prizes->EquipButton(); }, "Equip"}}, .rewards = {PrizeManager::Borrow(&Reward("S_3"))}});
    EXPECT_EQ(prizes->characterModelParent->childCount(), 1u) << "the skin is shown on a model";
    Reveal();
    PressContinue();
    // S_3 is a skin of C_000001, so equipping it also makes that character current.
    EXPECT_EQ(roster->currentCharacter.charId, "C_000001");
    const auto* worn = data().player_characters->Find("C_000001");
    // Find returns a pointer to the stored pointer: the first test is for a missing entry, the
    // second for an empty one.
    ASSERT_TRUE(worn && *worn);
    EXPECT_EQ((*worn)->character_skin, std::optional<std::string>("S_3"));
    EXPECT_FALSE(data().player_newItems->Contains("S_3"));
    EXPECT_FALSE(prizes->IsShowing());

    LogCapture log;
    // Coins cannot be worn, so the button logs an error, but it still closes the panel and the 5
    // coins are paid.
    prizes->Show(
        {.buttons = {{[this] { prizes->EquipButton(); }, "Equip"}}, .rewards = {PrizeManager::Coins(BatteryState::Green, 5)}});
    Reveal();
    PressContinue();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tried to equip non-equippable item of type 'Currency'"));
    EXPECT_EQ(Gained(), Currency(5, 0, 0, 0));
}

TEST_F(PrizeManagerTest, EquippingAnnouncesTheCharacterChangeOnce) {
    struct Case {
        const char* name;
        const char* currentBefore;
        const char* reward;
        const char* currentAfter;
    };
    // Each row gives the current character before, the reward, and the character expected
    // afterwards. An accessory or track stays with the current character, or goes to C_000000 if
    // the current one is not owned; a skin brings its own character along.
    const Case table[] = {
        {"an accessory on the current character", "C_000000", "A_1", "C_000000"},
        {"an accessory while an unowned character is current", "C_000002", "A_0", "C_000000"},
        {"a skin of the current character", "C_000000", "S_1", "C_000000"},
        {"a skin of another character", "C_000000", "S_3", "C_000001"},
        {"a character", "C_000000", "C_000002", "C_000002"},
        {"a track", "C_000000", "T_1", "C_000000"},
    };
    auto* roster = Create("CharacterManager")->AddComponent<CharacterManager>();
    Step();
    for (const Case& c : table) {
        roster->SetCurrentCharacter(c.currentBefore, false);
        std::vector<std::string> announced;
        // The listener is added after SetCurrentCharacter so that preparing the row is not
        // recorded. It refers to this round's announced list, so it has to be removed before the
        // round ends.
        CharacterManager::OnCharacterSelected.Add([&](const CharacterRewardObject& chosen) { announced.push_back(chosen.unlockId); },
                                                  this);
        prizes->Show(
            {.buttons = {{[this] { prizes->EquipButton(); }, "Equip"}}, .rewards = {PrizeManager::Borrow(&Reward(c.reward))}});
        Reveal();
        PressContinue();
        CharacterManager::OnCharacterSelected.RemoveOwner(this);
        // Comparing whole lists also catches a second announcement of the right character.
        EXPECT_EQ(announced, std::vector<std::string>{c.currentAfter}) << c.name;
        EXPECT_EQ(roster->currentCharacter.charId, c.currentAfter) << c.name;
    }
    const auto* worn = data().player_characters->Find("C_000000");
    ASSERT_TRUE(worn && *worn);
    // The first row put A_1 on this character and the second replaced it with A_0.
    EXPECT_EQ((*worn)->character_accessory, std::optional<std::string>("A_0")) << "worn by the default character";
    EXPECT_EQ((*worn)->character_track, std::optional<std::string>("T_1"));
}

TEST_F(PrizeManagerTest, TheShareButtonPhotographsACopyOfTheShownPrize) {
    ShowContinue({PrizeManager::Coins(BatteryState::Green, 3), PrizeManager::Borrow(&Reward("A_0"))});
    Reveal();
    ASSERT_TRUE(prizes->shareButton->gameObject().activeSelf());
    GameObject* holder = Create("Photo Holder");
    EXPECT_EQ(prizes->CopyShownModel(*holder), nullptr) << "coins have no model to photograph";
    PressContinue();
    Reveal();
    // The caller's holder becomes the copy's parent, so the model on display keeps its place under
    // the panel.
    GameObject* copy = prizes->CopyShownModel(*holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_EQ(prizes->characterModelParent->childCount(), 1u) << "the copy leaves the panel's own model alone";
    prizes->shareButton->Press();
    StepSeconds(0.5f);
    // The shared name is the English one, whatever language the game is set to.
    EXPECT_EQ(prizes->sharing->rewardName, Reward("A_0").GetEnglishRewardName());
    EXPECT_FALSE(prizes->sharing->isProcessing);
    PressContinue();
    EXPECT_FALSE(prizes->shareButton->gameObject().activeSelf());
}

}  // namespace
}  // namespace zk::testing

/*
 * Puts the wallet, the new items and the run into known states, then reads which animation each
 * highlight reports, with -1 meaning none. On the menu, the helpers change the state first and
 * SetStartScreen then makes the menu choose again. The other tests check that rings and text
 * outlines really show, and that they stop once a run starts or the player restarts.
 */
#include "economy/UnlocksManager.h"
#include "pinball/PinballCaseManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/OutlineAnimation.h"
#include "shell/OutlineTextAnimation.h"
#include "tests/run/ScreenSupport.h"

namespace zk {
namespace {

/// The menu's and the game-over screen's attention highlights on the real scene "Main".
class ScreenHighlight : public testing::ScreenTest {
protected:
    /// The menu with the day's prize cases, which the boot scenes would have made.
    void BootWithCases(AdFill fill) {
        Boot(fill, 0);
        // Created only when Boot left none, so there is never a second manager; the frame stepped
        // afterwards comes before the check that the instance is registered.
        if (!PinballCaseManager::instance) Create("PinballCaseManager")->AddComponent<PinballCaseManager>();
        Step();
        ASSERT_NE(PinballCaseManager::instance, nullptr);
    }
    void SetWallet(bool rich) {
        CurrencyManager* wallet = CurrencyManager::instance;
        // Removing the wallet's own balance empties it first, so repeated calls do not add up: two
        // rich cases in a row both end with 1000000 in the last currency, not 2000000.
        wallet->RemoveCurrency(wallet->Currency);
        if (rich) wallet->AddCurrency(Currency(0, 0, 0, 1000000), false, false);
    }
    static void SetNewItems(bool any) {
        UnlocksManager::instance->newItems->Clear();
        if (any) UnlocksManager::instance->newItems->Add("some-new-item");
    }
};

TEST_F(ScreenHighlight, TheMenuHighlightsAnAffordableCaseThenNewItemsThenTheWheelSpin) {
    BootWithCases(AdFill::Always);
    StartScreen* menu = StartScreen::instance;
    ASSERT_TRUE(menu->WheelAdShown()) << "the wheel highlight needs its button";
    struct Case {
        bool affordable;
        bool newItems;
        int pinball, customize, wheel;  // the animation shown, -1 for none
    };
    // An affordable case always gets pinball animation 1. New items show animation 0 beside it but
    // animation 1 when they stand alone, and the wheel gets its turn only when both flags are
    // false.
    const Case cases[] = {
        {true, false, 1, -1, -1},
        {true, true, 1, 0, -1},
        {false, true, -1, 1, -1},
        {false, false, -1, -1, 1},
    };
    for (const Case& c : cases) {
        SetWallet(c.affordable);
        SetNewItems(c.newItems);
        menu->SetStartScreen();
        Step();
        const std::string at = std::string(c.affordable ? "affordable" : "too dear") + (c.newItems ? ", new items" : "");
        EXPECT_EQ(menu->pinballAnimation->shownAnimation, c.pinball) << at;
        EXPECT_EQ(menu->customizeAnimation->shownAnimation, c.customize) << at;
        EXPECT_EQ(menu->wheelSpinAnimation->shownAnimation, c.wheel) << at;
    }
}

TEST_F(ScreenHighlight, RingsPulseOutOfTheButtonAndStopWhenTheRunStarts) {
    BootWithCases(AdFill::Always);
    StartScreen* menu = StartScreen::instance;
    SetWallet(true);
    SetNewItems(true);
    menu->SetStartScreen();
    // Lets the pulse get under way, so that the ring has both a size and some opacity when it is
    // read.
    StepSeconds(0.3f);
    const Image* ring = menu->pinballAnimation->outlines.front();
    EXPECT_GT(ring->transform().localScale().x, 0.0f);
    EXPECT_GT(ring->color.a, 0.0f);
    EXPECT_NE(ring->sprite, nullptr) << "a drawn ring, not a flat square";

    PlayFromMenu();
    EXPECT_EQ(menu->pinballAnimation->shownAnimation, -1);
    EXPECT_EQ(menu->customizeAnimation->shownAnimation, -1);
    // Stopping must also shrink every ring to zero scale, or one caught in mid-pulse would stay on
    // the screen.
    for (const Image* outline : menu->pinballAnimation->outlines) EXPECT_FLOAT_EQ(outline->transform().localScale().x, 0.0f);
}

TEST_F(ScreenHighlight, ANewBestSwellsItsLabelAndThePinballPromptPulsesUntilTheNextLife) {
    Boot(AdFill::Never, 0);
    PlayFromMenu();
    DieAt(40);
    // Time for the game-over screen to reach its final panel, which is asserted before the
    // highlights are read.
    StepSeconds(1.5f);
    ASSERT_EQ(screen->state(), GameOverScreen::State::FinalPanel);
    EXPECT_EQ(screen->highScoreAnimation->shownAnimation, 0);
    // The outline is a separate text, so it must carry the same words as the label it swells from.
    EXPECT_EQ(screen->highScoreAnimation->textOutlines.front()->text(), screen->highScoreText->GetComponent<Text>()->text());
    EXPECT_EQ(screen->pinballAnimation->shownAnimation, 1);

    player->RestartGame();
    StepSeconds(0.3f);
    EXPECT_EQ(screen->pinballAnimation->shownAnimation, -1) << "no ring loops unseen through the climb";
    EXPECT_EQ(screen->highScoreAnimation->shownAnimation, -1);
}

}  // namespace
}  // namespace zk

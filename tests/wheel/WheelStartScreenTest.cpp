/*
 * Plays the bonus wheel through the start screen: it opens as the daily bonus on a new day or
 * after a watched ad, a finger flick spins it, and the prize is revealed and paid. The tests boot
 * the screen, set the streak in the preferences and the last day taken in the save, then press
 * buttons and step frames as a player would. The managers are reached through their `instance`
 * pointers, so Boot has to come first.
 */
#include "tests/run/ScreenSupport.h"

#include "economy/UnlocksManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Text.h"
#include "services/AdNetwork.h"
#include "wheel/BonusManager.h"
#include "wheel/WheelItem.h"
#include "wheel/WheelMovement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk::testing {
namespace {

/// "Main" with the wheel's panel, as the player meets it.
class WheelScreenTest : public ScreenTest {
protected:
    BonusManager& Bonus() { return *BonusManager::instance; }
    SaveData& Save() { return *SaveManager::instance->saveData; }
    bool CaptionShown(int i) { return StartScreen::instance->wheelSpinText[i]->gameObject().activeSelf(); }
    /// A finger drags the disc a quarter turn round its centre in a few moves and lets go.
    void Flick() {
        const Vec3 c3 = Bonus().wheelMovement->prizeWheel->transform().position();
        const Vec2 centre(c3.x, c3.y);
        auto at = [&](float degrees) {
            const float r = degrees * 3.14159265f / 180.0f;
            return centre + Vec2(std::cos(r), std::sin(r)) * 120.0f;
        };
        // The path runs from -90 to 0 degrees at radius 120 in six moves of 15 degrees, one per
        // frame, so the disc sees a moving finger and not a single jump.
        Down(3, at(-90));
        Step();
        for (float a = -75; a <= 0; a += 15) {
            const Vec2 p = at(a);
            feed->next.push_back([p] { Input::FingerMove(3, p); });
            Step();
        }
        Up(3, at(0));
        Step();
    }
    bool WaitForReveal(float maxSeconds = 30.0f) {
        for (float t = 0; t < maxSeconds; t += 1.0f / 60.0f) {
            Step();
            // A reveal alone is not enough: the wheel must have closed as well. The loop gives up
            // after maxSeconds of frames, so a spin that never ends fails the test instead of
            // hanging it.
            if (PrizeManager::instance && PrizeManager::instance->IsShowing() && !Bonus().IsOpen()) return true;
        }
        return false;
    }
};

TEST_F(WheelScreenTest, TheFirstMenuOfANewDayOpensTheDailyWheelWithTheStreak) {
    Boot(AdFill::Always, 0);
    ASSERT_NE(BonusManager::instance, nullptr);
    EXPECT_FALSE(Bonus().IsOpen()) << "a new save took today's cases already";

    struct Case {
        const char* name;
        int daysAgo;
        int stored;
        int streak;
    };
    // One day since the last cases continues the streak, 2 to 3; three days means a day was
    // missed, and 5 falls to 0. The default of -9 in the reads below can't be mistaken for a
    // streak of 0.
    const Case cases[] = {{"the day after", 1, 2, 3}, {"after a missed day", 3, 5, 0}};
    for (const Case& c : cases) {
        // Moving the date back also reopens the day that the previous case used up.
        Save().lastCaseGeneration = DateTime::Now().AddDays(-c.daysAgo);
        Prefs::SetInt(BonusManager::STREAK_KEY, c.stored);
        StartScreen::instance->SetStartScreen();
        ASSERT_TRUE(Bonus().IsOpen()) << c.name;
        EXPECT_TRUE(Bonus().isDailyBonus) << c.name;
        EXPECT_EQ(Prefs::GetInt(BonusManager::STREAK_KEY, -9), c.streak) << c.name;
        EXPECT_EQ(Bonus().currentDailyBonus, c.streak) << c.name;
        StepSeconds(3.5f);  // the day strip, then the wheel

        // Read before the spin, so that the difference at the end is the prize alone, in the
        // colour and amount of the segment won.
        const Currency before = CurrencyManager::instance->Currency;
        Flick();
        ASSERT_TRUE(WaitForReveal()) << c.name;
        const WheelItem& won = *Bonus().wheelPrizes[Bonus().SelectedSegment()];
        const auto& coins = static_cast<const CoinRewardObject&>(*won.reward);
        StepSeconds(2.0f);
        PrizeManager::instance->Hide();
        StepSeconds(2.5f);
        EXPECT_EQ(CurrencyManager::instance->Currency - before, Currency().SetToState(coins.color, coins.amount)) << c.name;

        // Taken for today: the menu built again does not offer it twice.
        StartScreen::instance->SetStartScreen();
        EXPECT_FALSE(Bonus().IsOpen()) << c.name;
        EXPECT_EQ(Prefs::GetInt(BonusManager::STREAK_KEY, -9), c.streak) << c.name;
    }
}

TEST_F(WheelScreenTest, AWatchedAdOpensTheCoinWheelOfDayThree) {
    Boot(AdFill::Always, 0);
    Prefs::SetInt(BonusManager::STREAK_KEY, 7);
    ASSERT_TRUE(StartScreen::instance->WheelAdShown());
    StartScreen::instance->wheelSpinButton->Press();
    StepSeconds(1.5f);
    ASSERT_TRUE(Bonus().IsOpen());
    EXPECT_FALSE(Bonus().isDailyBonus);
    // The stored streak of 7 has no say in an ad wheel. The index counts from 0, so 2 is the third
    // day.
    EXPECT_EQ(Bonus().currentDailyBonus, 2);
    EXPECT_EQ(static_cast<const CoinRewardObject&>(*Bonus().wheelPrizes[0]->reward).amount,
              Bonus().dailyPrizeCoinRewards[2].dailyPrizeChunks[0].amount);
}

TEST_F(WheelScreenTest, AnAdThatFailsOrIsClosedEarlyOpensNoWheel) {
    Boot(AdFill::Always, 0);
    // Closed before its end.
    StartScreen::instance->wheelSpinButton->Press();
    Step(2);
    ASSERT_TRUE(AdsManager::instance->network()->showing());
    AdsManager::instance->network()->closeButton()->Press();
    StepSeconds(0.3f);
    EXPECT_FALSE(Bonus().IsOpen());
    EXPECT_FALSE(CaptionShown(0));
    EXPECT_TRUE(CaptionShown(1)) << "the failed-ad caption";

    // No ad at all.
    AdSettings::Current().fill = AdFill::Never;
    // Calls the ad request directly instead of pressing the button; with the fill set to Never
    // there is no ad to show.
    StartScreen::instance->WatchCoinAd();
    StepSeconds(0.3f);
    EXPECT_FALSE(Bonus().IsOpen());
    EXPECT_TRUE(CaptionShown(1));
}

}  // namespace
}  // namespace zk::testing

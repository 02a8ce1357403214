/*
 * Tests the prize wheel from the choice of the daily prizes to the payout. Most tests open the
 * panel with ShowWheelPanel, turn the wheel by a flick or by the spin button, let SpinToReveal
 * step until it has stopped, and compare the segment under the pointer with what the reveal, the
 * wallet or the rental received. The login streak and the date of the last daily wheel decide
 * which day's prizes are shown, so tests set those two before opening the panel. The rest covers
 * closing, languages, layout and damaged content files.
 */
#include "shell/BootInstances.h"
#include "tests/wheel/WheelSupport.h"

#include "platform/ui/Button.h"
#include "shell/BackButtonHandler.h"
#include "tests/shell/popups/BackKeyFeed.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zk::testing {
namespace {

/// Positive for a turn about the local forward axis (+z), negative about the back axis.
float TurnAboutForward(const Transform& t) { return t.localRotation().z; }

TEST(WheelSegments, ThePointerSelectsBySegmentAfterRounding) {
    struct Case {
        float angle;
        int segment;
    };
    // Six segments of 60 degrees are centred on 0, 60, 120 and so on, and the angle is rounded to
    // whole degrees first. 29.4 becomes 29 and stays in segment 0; 29.6 becomes 30, the border,
    // which belongs to the next segment. Likewise 330.4 becomes 330 and is segment 0 again, while
    // 329.4 is still 5. Negative angles wrap: -40 is 320, segment 5.
    const Case cases[] = {{0.0f, 0},  {29.4f, 0}, {29.6f, 1},  {359.6f, 0}, {330.4f, 0}, {329.4f, 5},
                          {89.4f, 1}, {90.6f, 2}, {150.0f, 3}, {210.0f, 4}, {-10.0f, 0}, {-40.0f, 5}};
    for (const Case& c : cases) EXPECT_EQ(WheelMovement::SegmentAt(c.angle), c.segment) << c.angle;
}

TEST_F(WheelTest, TheLoginStreakGoesOnDayByDayAndRestartsAfterAMissedDay) {
    struct Case {
        const char* name;
        int stored;  // -1: no preference yet
        DateTime last;
        DateTime now;
        bool due;
        int streak;
    };
    // Calendar days count, not hours: two minutes across midnight continue a streak, while 48
    // hours with a day left out restart it at 0. With nothing stored the streak begins at 0 even
    // if the last date was yesterday.
    const Case cases[] = {
        {"first daily wheel", -1, DateTime::Local(2026, 3, 9, 10), DateTime::Local(2026, 3, 10, 9), true, 0},
        {"consecutive days", 3, DateTime::Local(2026, 3, 9, 23, 59), DateTime::Local(2026, 3, 10, 0, 1), true, 4},
        {"a missed day", 6, DateTime::Local(2026, 3, 8, 12), DateTime::Local(2026, 3, 10, 12), true, 0},
        {"across a month end", 1, DateTime::Local(2026, 2, 28, 20), DateTime::Local(2026, 3, 1, 8), true, 2},
        {"same day twice", 2, DateTime::Local(2026, 3, 10, 8), DateTime::Local(2026, 3, 10, 22), false, 3},
    };
    for (const Case& c : cases) {
        if (c.stored < 0)
            Prefs::DeleteKey(BonusManager::STREAK_KEY);
        else
            Prefs::SetInt(BonusManager::STREAK_KEY, c.stored);
        data().lastCaseGeneration = c.last;
        EXPECT_EQ(BonusManager::IsDailyBonusDue(data(), c.now), c.due) << c.name;
        // Advancing does not ask whether the bonus is due: the same-day row goes from 2 to 3.
        // Callers have to check IsDailyBonusDue first, or a day is counted twice.
        EXPECT_EQ(BonusManager::AdvanceLoginStreak(data(), c.now), c.streak) << c.name;
        // The fallback of -9 is no possible streak, so a value that was never written cannot pass
        // for a stored one.
        EXPECT_EQ(Prefs::GetInt(BonusManager::STREAK_KEY, -9), c.streak) << c.name;
    }
}

TEST_F(WheelTest, TheCoinWheelCarriesTheStreaksDayAndTheAdWheelDayThree) {
    struct Case {
        int streak;
        bool daily;
        int day;
    };
    // The prize table has nine days, index 0 to 8, so a streak of 12 uses the last one. The wheel
    // that is not daily ignores the streak and takes index 2.
    const Case cases[] = {{0, true, 0}, {4, true, 4}, {8, true, 8}, {12, true, 8}, {12, false, 2}, {0, false, 2}};
    for (const Case& c : cases) {
        Prefs::SetInt(BonusManager::STREAK_KEY, c.streak);
        bonus->ShowWheelPanel(WheelType::Coins, c.daily);
        const auto& chunks = bonus->dailyPrizeCoinRewards[c.day].dailyPrizeChunks;
        ASSERT_EQ(bonus->wheelPrizes.size(), chunks.size());
        for (size_t i = 0; i < chunks.size(); ++i) {
            const CoinRewardObject& coins = CoinsOf(*bonus->wheelPrizes[i]);
            EXPECT_EQ(coins.amount, chunks[i].amount) << "streak " << c.streak << " segment " << i;
            EXPECT_EQ(coins.color, chunks[i].isUniversal ? BatteryState::Universal : BatteryState::Red) << "segment " << i;
        }
        // The streak itself is kept uncapped: at 12 the prizes are those of index 8, but this
        // value is still 12.
        EXPECT_EQ(bonus->currentDailyBonus, c.daily ? c.streak : 2);
        bonus->HideWheelPanel();
    }
}

TEST_F(WheelTest, TheDailyWheelShowsTheDayStripFirstThenTheWheel) {
    Prefs::SetInt(BonusManager::STREAK_KEY, 3);
    bonus->ShowWheelPanel(WheelType::Coins, true);
    Step();
    // One frame after opening, the day strip must dominate; the wheel takes its place only later,
    // within the 3.5 s stepped below.
    EXPECT_GT(bonus->dailySelectionGroup->alpha, 0.5f);
    EXPECT_LT(bonus->prizeWheelGroup->alpha, 0.5f);
    EXPECT_EQ(bonus->dayTexts[0]->text().find("[x]"), std::string::npos) << "the caption carries its day number";
    StepSeconds(3.5f);
    EXPECT_NEAR(bonus->prizeWheelGroup->alpha, 1.0f, 1e-3f);
    EXPECT_NEAR(bonus->dailySelectionGroup->alpha, 0.0f, 1e-3f);
    // The streak of 3 makes index 3 today's box. It ends larger than its neighbour, 0.4 against
    // 0.3.
    EXPECT_NEAR(bonus->dailyPrizeGroups[3]->gameObject().transform().localScale().x, 0.4f, 1e-3f) << "today's box is enlarged";
    EXPECT_NEAR(bonus->dailyPrizeGroups[2]->gameObject().transform().localScale().x, 0.3f, 1e-3f) << "yesterday's box shrinks";
}

TEST_F(WheelTest, TheDayBoxesSaySingularForTheFirstDayAndPluralAfterInEveryLanguage) {
    BootInstances::EnsureLanguages(scene());
    auto* language = LanguageController::instance;
    Step();
    struct Case {
        Language language;
        const char* first;
        const char* second;
        const char* ninth;
    };
    const Case cases[] = {
        {Language::English, "1 Day", "2 Days", "9 Days"},
        {Language::German, "1 Tag", "2 Tage", "9 Tage"},
        {Language::ChineseSimplified, "1 天", "2 天", "9 天"},
    };
    // The panel is opened anew for each language because the captions are compared right after
    // ShowWheelPanel, without a frame in between. Chinese uses one form for all numbers, so its
    // row also shows that a language need not tell the two apart.
    for (const Case& c : cases) {
        language->ChangeLanguage(c.language);
        bonus->ShowWheelPanel(WheelType::Coins, true);
        EXPECT_EQ(bonus->dayTexts[0]->text(), c.first);
        EXPECT_EQ(bonus->dayTexts[1]->text(), c.second);
        EXPECT_EQ(bonus->dayTexts[8]->text(), c.ninth);
        bonus->HideWheelPanel();
    }
    // The language is static and outlives this test, so it is put back for the tests that follow.
    LanguageController::language = Language::English;
}

TEST_F(WheelTest, AFlickSpinsTheWheelAndPaysTheSegmentUnderThePointer) {
    bonus->ShowWheelPanel(WheelType::Coins, false);
    StepSeconds(0.6f);
    const Vec3 c3 = wheel->prizeWheel->transform().position();
    const Vec2 centre(c3.x, c3.y);
    // Makes a touch on a circle of radius 150 round the wheel's centre, so a drag can be written
    // as a series of angles.
    auto at = [&](float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        PointerEventData e;
        e.position = centre + Vec2(std::cos(r), std::sin(r)) * 150.0f;
        return e;
    };
    const float before = wheel->Angle();
    wheel->OnPointerDown(at(0));
    for (float a = 15.0f; a <= 90.0f; a += 15.0f) wheel->OnDrag(at(a));
    wheel->OnEndDrag(at(90));
    // Adding 360 before the remainder keeps a turn past zero positive: from 350 to 80 the
    // difference is -270, and -270 + 360 = 90.
    EXPECT_NEAR(std::fmod(wheel->Angle() - before + 360.0f, 360.0f), 90.0f, 0.01f) << "the wheel follows the finger";
    // The speed of the spin comes from the last drag step of 15 degrees, not from the whole drag
    // of 90.
    EXPECT_NEAR(wheel->angleDelta, 15.0f, 0.01f);
    EXPECT_TRUE(wheel->isSpinning);
    EXPECT_FALSE(bonus->spinButton->activeSelf()) << "a spin hides the spin button";

    ASSERT_TRUE(SpinToReveal());
    // Read only after the wheel has stopped, when the segment under the pointer is final.
    const int segment = bonus->SelectedSegment();
    const CoinRewardObject& won = CoinsOf(*bonus->wheelPrizes[segment]);
    ASSERT_EQ(reveal->currentRewards.size(), 1u);
    // Compares the reward object itself, since two segments may hold equal amounts.
    EXPECT_EQ(reveal->currentRewards.front(), bonus->wheelPrizes[segment]->reward);
    EXPECT_GT(wheel->flickCount, 3) << "the pointer ticks as segments pass";

    const Currency before_wallet = wallet->Currency;
    StepSeconds(2.0f);
    // The wallet is compared only after the reveal has been dismissed and given time to pay out.
    // The difference must be exactly the amount won, in its own colour and no other.
    reveal->Hide();
    StepSeconds(2.0f);
    EXPECT_EQ(wallet->Currency - before_wallet, Currency().SetToState(won.color, won.amount));

    // One prize per showing: the stopped wheel takes no more spins.
    wheel->SpinButton();
    Step(5);
    EXPECT_FALSE(wheel->isSpinning);
}

TEST_F(WheelTest, ADragTooSlowToSpinCoastsWithoutAPrize) {
    bonus->ShowWheelPanel(WheelType::Coins, false);
    StepSeconds(0.6f);
    const Vec3 c3 = wheel->prizeWheel->transform().position();
    PointerEventData e;
    e.position = Vec2(c3.x + 150.0f, c3.y);
    wheel->OnPointerDown(e);
    e.position = Vec2(c3.x + 150.0f, c3.y + 5.0f);  // about 2 degrees
    wheel->OnDrag(e);
    wheel->OnEndDrag(e);
    // Long enough for the slow turn to run out. It must end without being taken for a finished
    // spin, or the only prize of this showing would be used up by a touch.
    StepSeconds(3.0f);
    EXPECT_FALSE(wheel->isSpinning);
    EXPECT_FALSE(wheel->finishedSpinning);
    EXPECT_FALSE(reveal->IsShowing());
    EXPECT_TRUE(bonus->IsOpen());
    wheel->SpinButton();
    EXPECT_TRUE(wheel->isSpinning) << "the wheel can still be spun";
}

TEST_F(WheelTest, TheSpinButtonTurnsEitherWayAndThePointerFlicksAgainstTheTurn) {
    std::set<bool> seen;
    // The direction is random, so seeds are tried until both have been seen; 59 seeds are the
    // limit, and the count after the loop fails if one direction never came.
    for (uint64_t seed = 1; seed < 60 && seen.size() < 2; ++seed) {
        bonus->ShowWheelPanel(WheelType::Coins, false);
        // Seeded after the panel is open and right before the spin, so that the seed alone fixes
        // the direction and random draws made on opening do not matter.
        Random::Seed(seed);
        const float before = wheel->Angle();
        wheel->SpinButton();
        const bool backwards = wheel->angleDelta < 0.0f;
        // Breaks a spin off without a prize. Stopping the coroutines also cuts off the code that
        // would end the spin, so the flag is cleared by hand before the panel is hidden.
        auto stop = [&] {
            wheel->StopAllCoroutines();
            wheel->isSpinning = false;
            bonus->HideWheelPanel();
            StepSeconds(0.3f);  // the pointer settles before the next spin
        };
        if (seen.count(backwards)) {
            stop();
            continue;
        }
        seen.insert(backwards);
        EXPECT_GE(std::fabs(wheel->angleDelta), 12.0f);
        EXPECT_LE(std::fabs(wheel->angleDelta), 23.0f);
        Step(2);
        float turned = wheel->Angle() - before;
        // Brings the turn into -180 to 180, so its sign gives the direction: from 350 to 10 the
        // raw difference is -340, which becomes +20.
        if (turned > 180.0f) turned -= 360.0f;
        if (turned < -180.0f) turned += 360.0f;
        EXPECT_EQ(turned < 0.0f, backwards) << "seed " << seed;
        const float pointer = TurnAboutForward(wheel->triangleBit->transform());
        EXPECT_NE(pointer, 0.0f);
        // The pointer is pushed the opposite way to the wheel: a negative turn of the wheel gives
        // the pointer a positive one.
        EXPECT_EQ(pointer > 0.0f, backwards) << "backwards turns flick about the forward axis";
        stop();
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WheelTest, TheRentalsWheelOffersOnlyItemsNotOwned) {
    const std::vector<const RewardObject*> possible = unlocks->GetPossibleNewPrizes(true);
    // At least as many candidates as the six segments, otherwise repeats would be allowed and the
    // check for distinct ids would not hold.
    ASSERT_GE(possible.size(), 6u);
    bonus->ShowWheelPanel(WheelType::Rentals, false);
    std::set<std::string> ids;
    for (WheelItem* item : bonus->wheelPrizes) {
        ASSERT_TRUE(item->reward);
        EXPECT_FALSE(unlocks->CheckUnlocked(*item->reward, true)) << item->reward->unlockId;
        EXPECT_TRUE(item->timerIcon->gameObject().activeSelf());
        ids.insert(item->reward->unlockId);
    }
    EXPECT_EQ(ids.size(), bonus->wheelPrizes.size()) << "with enough items every segment differs";
    bonus->HideWheelPanel();

    // Two items left: the segments alternate between them.
    std::vector<const RewardObject*> left = possible;
    // Owns the last candidate and asks for the list again each time, until two are left.
    while (left.size() > 2) {
        unlocks->unlocksDictionary->Set(left.back()->unlockId, true);
        left = unlocks->GetPossibleNewPrizes(true);  // owning a character can make its skins possible
    }
    ASSERT_EQ(left.size(), 2u);
    bonus->ShowWheelPanel(WheelType::Rentals, false);
    for (size_t i = 0; i < bonus->wheelPrizes.size(); ++i)
        EXPECT_EQ(bonus->wheelPrizes[i]->reward.get(), left[i % 2]) << "segment " << i;
    bonus->HideWheelPanel();

    // Nothing left: the segments stay as they were.
    for (const RewardObject* reward : unlocks->GetAllRewards()) unlocks->unlocksDictionary->Set(reward->unlockId, true);
    ASSERT_TRUE(unlocks->GetPossibleNewPrizes(true).empty());
    bonus->ShowWheelPanel(WheelType::Rentals, false);
    // `left` still holds the two rewards of the previous showing, although they are owned by now.
    // With no candidates the segments must keep them and not become empty.
    for (size_t i = 0; i < bonus->wheelPrizes.size(); ++i) EXPECT_EQ(bonus->wheelPrizes[i]->reward.get(), left[i % 2]);
}

TEST_F(WheelTest, AWonRentalStartsTheRental) {
    bonus->ShowWheelPanel(WheelType::Rentals, false);
    wheel->SpinButton();
    ASSERT_TRUE(SpinToReveal());
    const RewardObject* won = bonus->wheelPrizes[bonus->SelectedSegment()]->reward.get();
    // The reveal is not dismissed here, unlike for coins: the rental has to start while the prize
    // is still being shown.
    StepSeconds(2.0f);
    EXPECT_EQ(unlocks->currentRental, won);
    EXPECT_FALSE(unlocks->CheckUnlocked(*won, true)) << "a rental is not owned for good";
}

TEST_F(WheelTest, TakingTheDailyWheelMarksTheDayAsDone) {
    // Yesterday's date makes the bonus due, which the next line confirms, so the later check
    // really shows a change.
    data().lastCaseGeneration = DateTime::Now().AddDays(-1);
    ASSERT_TRUE(BonusManager::IsDailyBonusDue(data(), DateTime::Now()));
    Prefs::SetInt(BonusManager::STREAK_KEY, 0);
    bonus->ShowWheelPanel(WheelType::Coins, true);
    StepSeconds(3.5f);
    wheel->SpinButton();
    ASSERT_TRUE(SpinToReveal());
    EXPECT_FALSE(BonusManager::IsDailyBonusDue(data(), DateTime::Now()));
    EXPECT_FALSE(bonus->isDailyBonus);
}

TEST_F(WheelTest, TheSegmentsStayInsideTheDiscWithTheirLabelsUprightAtEveryAngle) {
    bonus->ShowWheelPanel(WheelType::Coins, false);
    Step();
    RectTransform& disc = *wheel->prizeWheel;
    for (float angle : {0.0f, 30.0f, 95.0f, 180.0f, 222.5f, 270.0f, 333.0f}) {
        // Set directly, without a spin, so each angle is tested exactly, including odd ones such
        // as 222.5.
        wheel->SetAngle(angle);
        const auto discCorners = disc.GetWorldCorners();
        const Vec3 centre = (discCorners[0] + discCorners[2]) * 0.5f;
        // The diagonal of a square divided by the root of 2 is its side, and half of that is the
        // radius of the circle inside: a side of 300 has a diagonal of about 424 and gives 150.
        // The diagonal keeps its length when the disc turns, which the difference of two x values
        // would not.
        const float radius = glm::length(Vec2(discCorners[2] - discCorners[0])) / std::sqrt(2.0f) * 0.5f;
        for (WheelItem* item : bonus->wheelPrizes) {
            for (const Vec3& corner : RectOf(item->gameObject()).GetWorldCorners())
                EXPECT_LT(glm::length(Vec2(corner - centre)), radius) << "angle " << angle << ", " << item->gameObject().name();
            // A text reads upright when its own up points up the screen.
            const Vec3 up = item->countText->transform().rotation() * Vec3(0, 1, 0);
            EXPECT_GT(up.y, 0.999f) << "angle " << angle << ", " << item->gameObject().name();
        }
    }
}

TEST_F(WheelTest, TheCloseButtonAndTheBackKeyCloseTheWheelBeforeItTurnsOnly) {
    auto* keys = BackKeyFeed::Install(engine());
    auto* handler = Create("BackButtonHandler")->AddComponent<BackButtonHandler>();
    Step();
    const struct {
        const char* how;
        bool byBackKey;
    } cases[] = {{"the close button", false}, {"the back key", true}};
    for (const auto& c : cases) {
        bonus->ShowWheelPanel(WheelType::Coins, false);
        StepSeconds(0.6f);
        ASSERT_TRUE(bonus->closeButton->gameObject().activeInHierarchy()) << c.how;
        // The back key has no path of its own: the handler presses whatever button is current,
        // which here must be the wheel's close button. After closing there must be none, or the
        // key would act on a hidden panel.
        EXPECT_EQ(handler->currentBackButton(), bonus->closeButton) << c.how;
        if (c.byBackKey) {
            // The key is only queued here; the handler sees it in the following Step.
            keys->pending = true;
            Step();
        } else {
            bonus->closeButton->Press();
        }
        EXPECT_FALSE(bonus->IsOpen()) << c.how;
        StepSeconds(0.6f);
        EXPECT_FALSE(bonus->group->blocksRaycasts) << c.how << ": the closed panel lets touches through";
        EXPECT_EQ(handler->currentBackButton(), nullptr) << c.how;
        EXPECT_FALSE(reveal->IsShowing()) << c.how << ": no prize without a spin";
    }

    // A daily wheel closed unspun counts as today's, so its streak day is not offered (and counted) again.
    data().lastCaseGeneration = DateTime::Now().AddDays(-1);
    bonus->ShowWheelPanel(WheelType::Coins, true);
    StepSeconds(1.0f);
    bonus->closeButton->Press();
    EXPECT_FALSE(bonus->IsOpen());
    EXPECT_FALSE(BonusManager::IsDailyBonusDue(data(), DateTime::Now()));
    // Closed 1 s into the day strip. The total of 4 s is past the 3.5 s by which the wheel would
    // have replaced the strip, so a sequence that went on after closing would have brought the
    // panel back.
    StepSeconds(3.0f);
    EXPECT_FALSE(bonus->group->blocksRaycasts) << "the day strip went with the panel";

    // Once the wheel turns, its prize is on the way: neither closes it.
    bonus->ShowWheelPanel(WheelType::Coins, false);
    StepSeconds(0.6f);
    wheel->SpinButton();
    Step();
    EXPECT_FALSE(bonus->closeButton->gameObject().activeInHierarchy());
    EXPECT_EQ(handler->currentBackButton(), nullptr);
    // Called directly because the button is already hidden: the method itself has to refuse while
    // the wheel turns, and the spin must still end in its prize.
    bonus->CloseWheelPanel();
    EXPECT_TRUE(bonus->IsOpen());
    ASSERT_TRUE(SpinToReveal());
}

TEST_F(WheelTest, ADamagedWheelFileFallsBackToTheBuiltInPrizes) {
    const std::string path = JoinPath(dataDir(), "wheel.json");
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    // Nine days of six good segments but one.
    const auto days = [](const std::string& badSegment) {
        std::string good = R"({"amount": 5, "color": "#ffffff"})", day = "[" + badSegment;
        for (int i = 1; i < WheelContent::SEGMENTS; ++i) day += ", " + good;
        std::string text = R"({"spinThreshold": 5, "friction": 0.02, "days": [)" + day + "]";
        for (int d = 1; d < WheelContent::DAYS; ++d) text += ", " + day + "]";
        return text + "]}";
    };
    // Only one logged line is looked for in each row. The friction row also has an empty list of
    // days, but the test asks just for the message about the friction.
    const Case cases[] = {
        {"not JSON", "{ days: ", "wheel.json: expected JSON, found a damaged text"},
        {"too few days", R"({"spinThreshold": 5, "friction": 0.02, "days": [[]]})",
         "wheel.json: days: expected a list of 9 days, found a list"},
        {"a negative amount", days(R"({"amount": -5, "color": "#ffffff"})"),
         "wheel.json: days[0][0].amount: expected a whole number from 1 to 1000000, found -5"},
        {"a colour of the wrong kind", days(R"({"amount": 5, "color": 7})"), "wheel.json: days[0][0].color: expected a colour"},
        {"a friction that never stops", R"({"friction": 0, "days": []})",
         "wheel.json: friction: expected a number from 0.001 to 0.999, found 0"},
    };
    const WheelContent defaults = WheelContent::Defaults();
    for (const Case& c : cases) {
        WriteFileAtomic(path, c.text);
        // Created before the load, as it must be listening when the warning is written; a new one
        // for each row keeps an earlier message from satisfying a later row.
        LogCapture log;
        const WheelContent content = WheelContent::Load(path);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.name;
        ASSERT_EQ(content.dailyPrizeCoinRewards.size(), static_cast<size_t>(WheelContent::DAYS)) << c.name;
        for (int day = 0; day < WheelContent::DAYS; ++day) {
            ASSERT_EQ(content.dailyPrizeCoinRewards[day].dailyPrizeChunks.size(), static_cast<size_t>(WheelContent::SEGMENTS))
                << c.name;
            // Segment 0 is the one that was damaged, so it shows whether the default has taken its
            // place.
            EXPECT_EQ(content.dailyPrizeCoinRewards[day].dailyPrizeChunks[0].amount,
                      defaults.dailyPrizeCoinRewards[day].dailyPrizeChunks[0].amount);
        }
        // Both bounds are strict: the last row asks for a friction of 0, with which a wheel would
        // never stop, and this value must not get through.
        EXPECT_GT(content.friction, 0.0f);
        EXPECT_LT(content.friction, 1.0f);
    }
    // The same loader reads the shipped file at the end, so a rule too strict for the real content
    // would show here as well.
    const WheelContent shipped = WheelContent::Load(BonusManager::contentPath);
    EXPECT_EQ(shipped.dailyPrizeColors.size(), static_cast<size_t>(WheelContent::DAYS));
}

}  // namespace
}  // namespace zk::testing

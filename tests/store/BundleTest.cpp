/*
 * Tests the store's bundle offers from the loaded catalogue to the rewards handed out. Apart from
 * the timer's text, the tests share a fixture whose four bundles supply the expected prices and
 * names. `Offer` makes a bundle the current one in memory and in the save; the banner then checks
 * and shows it, the popup sells it, and the reveals hand over what was bought. An offer runs for
 * seven days from `lastBundlePicked`, so a test sets that moment to seven days ago plus the time
 * it wants left. Table rows run in one fixture, so unlocks carry over unless the loop resets them.
 */
#include "tests/store/StoreSupport.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/BackButtonHandler.h"
#include "store/BundleRewardPiece.h"
#include "store/BundleTimer.h"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

TEST_F(StoreTest, TheCatalogueHandsItsBundlesToTheUnlocksAndThePremiumOneIsOwned) {
    ASSERT_EQ(unlocks->bundles.size(), 4u);
    EXPECT_TRUE(unlocks->CheckUnlocked("T_000007", true)) << "a premium bundle's rewards are owned";
    EXPECT_EQ(Bundle("B_2").rewards.size(), 3u);
    EXPECT_EQ(Bundle("B_2").currency, Currency(0, 0, 0, 150));
    EXPECT_EQ(Bundle("B_1").cost.universal(), 1000);
}

TEST_F(StoreTest, AFreshSaveOffersTheFirstBundleOfTheRotationAtOnce) {
    EXPECT_EQ(unlocks->currentBundle, &Bundle("B_1")) << "the premium first bundle takes no part";
    EXPECT_EQ(data().currentBundleID, std::optional<std::string>("B_1"));
    EXPECT_GT(data().lastBundlePicked, DateTime::Now().AddDays(-1));
    banner->CheckBundleShow();
    EXPECT_TRUE(banner->bundleAvailable);
    banner->SetupBundle(unlocks->currentBundle);
    // The offer was picked a moment ago, so slightly less than seven days remain, and the days are
    // rounded down.
    EXPECT_EQ(banner->time->text(), "6 Days");
}

TEST_F(StoreTest, ABrokenBundleFileIsLoggedAndItsGoodEntriesKept) {
    const std::string path = JoinPath(dataDir(), "broken.json");
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> ids;
        // Number of rewards kept in the first bundle that survives. Rows where none survives hold
        // 0 here, and the loop skips the check for them.
        size_t firstRewards;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"not JSON", "[{", {}, 0, "broken.json: expected JSON, found a damaged text"},
        {"not a list", R"({"id": "B_1"})", {}, 0, "broken.json: expected a list at the top, found an object"},
        {"an unknown reward is left out",
         R"([{"id": "B_1", "rewards": ["A_000000", "X_404"]}])",
         {"B_1"},
         1,
         "broken.json: [0].rewards[1]: 'X_404' is not in the catalogue"},
        {"no known reward", R"([{"id": "B_1", "rewards": ["X_404"]}])", {}, 0, "broken.json: [0].rewards: 'B_1' has no known reward"},
        {"a negative price",
         R"([{"id": "B_1", "price": [0, 0, 0, -5], "rewards": ["A_000000"]}, {"id": "B_2", "rewards": ["A_000001"]}])",
         {"B_2"},
         1,
         "broken.json: [0].price[3]: expected a whole number from 0 to 268435455, found -5"},
        {"a repeated id",
         R"([{"id": "B_1", "rewards": ["A_000000"]}, {"id": "B_1", "rewards": ["A_000001"]}])",
         {"B_1"},
         1,
         "broken.json: [1].id: 'B_1' is used by an earlier bundle"},
        {"no id", R"([{"rewards": ["A_000000"]}])", {}, 0, "broken.json: [0].id: expected a text, found nothing"},
        {"a price of the wrong kind",
         R"([{"id": "B_1", "price": "free", "rewards": ["A_000000"]}])",
         {},
         0,
         "broken.json: [0].price: expected a list, found the text \"free\""},
    };
    for (const Case& c : cases) {
        // Each row overwrites the same file, because the expected messages all begin with the name
        // broken.json.
        WriteFileAtomic(path, c.text);
        // A new capture for each row keeps a warning from an earlier row from satisfying this one.
        LogCapture log;
        const auto bundles = BundleCatalogue::Load(path);
        std::vector<std::string> ids;
        for (const auto& b : bundles) ids.push_back(b->unlockId);
        EXPECT_EQ(ids, c.ids) << c.name;
        if (!bundles.empty()) {
            EXPECT_EQ(bundles.front()->rewards.size(), c.firstRewards) << c.name;
        }
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.name;
    }
}

// The discount follows the value of the owned rewards. B_1 costs 1000 and holds four accessories
// of 210 coins, 840 in all, so owning one takes off 210 / 840, a quarter, and leaves 750; owning
// three leaves 250.
TEST_F(StoreTest, ThePriceTakesOffTheShareOfWhatIsOwned) {
    struct Case {
        const char* name;
        std::vector<const char*> owned;
        const char* rented;
        int32_t price;
    };
    const Case cases[] = {
        {"nothing owned", {}, nullptr, 1000},
        {"one of four equal items owned", {"A_000000"}, nullptr, 750},
        {"a rental is not a discount", {}, "A_000005", 1000},
        {"three of four owned", {"A_000000", "A_000005", "A_000010"}, nullptr, 250},
    };
    for (const Case& c : cases) {
        // Earlier rows leave their unlocks behind: without this reset the rental row would still
        // own A_000000 and come out at 750 instead of 1000.
        for (const RewardObject* r : Bundle("B_1").rewards) unlocks->unlocksDictionary->Set(r->unlockId, false);
        for (const char* id : c.owned) Own(id);
        unlocks->currentRental = c.rented ? &Reward(c.rented) : nullptr;
        EXPECT_EQ(Bundle("B_1").ActualCost(), Currency(0, 0, 0, c.price)) << c.name;
    }
}

TEST_F(StoreTest, HalfCoinPricesRoundToTheEvenNeighbour) {
    // Half of 900 + 210 + 240 coins' worth owned would need a third; two of four equal accessories give exactly half.
    BundleObject odd;
    odd.rewards = Bundle("B_1").rewards;
    Own("A_000000");
    Own("A_000005");
    // Owning half makes 1001 come to 500.5 and, below, 1003 come to 501.5. Both are needed:
    // rounding halves up would give 501 here, and cutting off the fraction would give 501 there.
    odd.cost = Currency(0, 0, 0, 1001);
    EXPECT_EQ(odd.ActualCost().universal(), 500);
    odd.cost = Currency(0, 0, 0, 1003);
    EXPECT_EQ(odd.ActualCost().universal(), 502);
}

TEST(BundleTimer, TheTimeLeftReadsInDaysThenAsAClock) {
    struct Case {
        double seconds;
        const char* text;  // null: the text is left alone
        // Whether the text is a running clock: true from one second up to just under a day, false
        // for whole days and when there is no text.
        bool countdown;
    };
    const Case cases[] = {
        {2 * 86400.0 + 3 * 3600.0, "2 Days", false},
        {86400.0, "1 Day", false},
        {2 * 86400.0 - 1.0, "1 Day", false},
        {3 * 3600.0 + 5 * 60.0 + 9.0, "03:05:09", true},
        {3600.0, "01:00:00", true},
        {4 * 60.0 + 2.0, "04:02", true},
        {1.0, "00:01", true},
        {0.5, nullptr, false},
        {-30.0, nullptr, false},
    };
    for (const Case& c : cases) {
        // Starts as true so that the rows expecting false prove that `Text` writes the flag, even
        // when it returns no text.
        bool countdown = true;
        const auto text = BundleTimer::Text(c.seconds, "[x] Day", "[x] Days", countdown);
        EXPECT_EQ(text.has_value(), c.text != nullptr) << c.seconds;
        if (text && c.text) {
            EXPECT_EQ(*text, c.text) << c.seconds;
        }
        EXPECT_EQ(countdown, c.countdown) << c.seconds;
    }
}

TEST_F(StoreTest, TheBannerCountsDownAndHidesWhenTheOfferExpires) {
    Offer("B_2");
    // Leaves 3 h 5 min 9.5 s of the seven days. The extra half second keeps the reading away from
    // a change of digit: 9.5 shows as 09, and after 1.05 s the 8.45 left shows as 08.
    data().lastBundlePicked = DateTime::Now().AddDays(-7).AddSeconds(3 * 3600 + 5 * 60 + 9.5);
    banner->CheckBundleShow();
    ASSERT_TRUE(banner->bundleAvailable);
    banner->SetupBundle(unlocks->currentBundle);
    EXPECT_EQ(banner->time->text(), "03:05:09");
    StepSeconds(1.05f);
    EXPECT_EQ(banner->time->text(), "03:05:08");

    // With 2.5 s left, the 2.1 s step leaves 0.4 s, which reads 00:00 but is still on offer; the
    // next 0.5 s passes the end, and only then does the banner expire and hide.
    data().lastBundlePicked = DateTime::Now().AddDays(-7).AddSeconds(2.5);
    banner->SetupBundle(unlocks->currentBundle);
    EXPECT_EQ(banner->time->text(), "00:02");
    StepSeconds(2.1f);
    EXPECT_EQ(banner->time->text(), "00:00") << "the last part of a second is still on offer";
    EXPECT_TRUE(banner->bundleAvailable);
    StepSeconds(0.5f);
    EXPECT_EQ(banner->time->text(), "Expired");
    EXPECT_FALSE(banner->bundleAvailable);
    EXPECT_FALSE(banner->bundleGroup->activeSelf());
}

// Unlike the banner, which hides its group at the end of the offer, the popup only changes its
// text and ends its timer. From 1.5 s, the first step leaves 0.4 s with the timer still running,
// and the second passes the end.
TEST_F(StoreTest, ThePopupSaysExpiredAndStaysOpen) {
    Offer("B_2");
    data().lastBundlePicked = DateTime::Now().AddDays(-7).AddSeconds(1.5);
    popup->Setup(Bundle("B_2"));
    popup->Show(nullptr);
    StepSeconds(1.1f);
    EXPECT_EQ(popup->timeLeft->text(), "00:00");
    EXPECT_TRUE(popup->timerRoutine);
    StepSeconds(0.5f);
    EXPECT_EQ(popup->timeLeft->text(), "Expired");
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_FALSE(popup->timerRoutine);
}

TEST_F(StoreTest, TheBannerShowsOnlyABundleWithSomethingLeftToOwn) {
    struct Case {
        const char* name;
        TutorialStep step;
        std::vector<const char*> owned;
        bool shown;
        // Whether the check itself records the bundle as bought, which it does when every reward
        // is already owned, though nothing was paid.
        bool markedBought;
    };
    const Case cases[] = {
        {"an offer after the tutorial", TutorialStep::Complete, {}, true, false},
        {"during the tutorial", TutorialStep::Game, {}, false, false},
        {"every reward already owned", TutorialStep::Complete, {"C_000001", "A_000001", "T_000001"}, false, true},
    };
    for (const Case& c : cases) {
        // Both the rewards and the bought mark are cleared, since the check can set the mark and a
        // later row must start without it.
        for (const RewardObject* r : Bundle("B_2").rewards) unlocks->unlocksDictionary->Set(r->unlockId, false);
        unlocks->bundlesDictionary->Set("B_2", false);
        for (const char* id : c.owned) Own(id);
        data().tutorialStep = c.step;
        Offer("B_2");
        banner->CheckBundleShow();
        EXPECT_EQ(banner->bundleAvailable, c.shown) << c.name;
        EXPECT_EQ(banner->bundleGroup->activeSelf(), c.shown) << c.name;
        EXPECT_EQ(*unlocks->bundlesDictionary->Find("B_2"), c.markedBought) << c.name;
    }
    unlocks->currentBundle = nullptr;
    banner->CheckBundleShow();
    EXPECT_FALSE(banner->bundleAvailable) << "no bundle on offer";
}

TEST_F(StoreTest, TilesShowTheOtherRewardsThenTheCoins) {
    popup->Setup(Bundle("B_2"));
    ASSERT_EQ(popup->rewardPieces.size(), 5u);
    // B_2 has three rewards and 150 coins. The character goes to the spotlight, so the accessory
    // and the track fill tiles 0 and 1, the coins take tile 2, and the last two tiles stay hidden.
    const bool shown[] = {true, true, true, false, false};
    // The coin tile is drawn smaller than the reward tiles. The zeros belong to hidden tiles and
    // are not compared.
    const float scale[] = {1.0f, 1.0f, 0.8f, 0.0f, 0.0f};
    for (size_t i = 0; i < 5; ++i) {
        BundleRewardPiece* piece = popup->rewardPieces[i];
        EXPECT_EQ(piece->gameObject().activeSelf(), shown[i]) << "tile " << i;
        if (shown[i]) {
            EXPECT_FLOAT_EQ(piece->transform().localScale().x, scale[i]) << "tile " << i;
        }
    }
    EXPECT_EQ(popup->rewardPieces[0]->text->text(), Reward("A_000001").RewardName());
    EXPECT_EQ(popup->rewardPieces[1]->text->text(), Reward("T_000001").RewardName());
    EXPECT_EQ(popup->rewardPieces[2]->text->text(), "x150");
    EXPECT_EQ(popup->spotlightText->text(), Reward("C_000001").RewardName());
    EXPECT_EQ(popup->originalAmount->text(), "  900") << "450 + 210 + 240 coins of items not owned";
}

TEST_F(StoreTest, ACoinPackAmongTheRewardsReadsItsNameLikeEveryOtherRewardTile) {
    ASSERT_FALSE(unlocks->coins.empty());
    // Works on a copy so that the added coin pack does not reach the catalogue's own bundle. B_3's
    // single character takes the spotlight, which leaves tile 0 for the pack.
    BundleObject withCoins = Bundle("B_3");
    withCoins.rewards.push_back(unlocks->coins.front());
    // With the bundle's own coins cleared there is no coin tile either, so tile 1 has to be
    // hidden.
    withCoins.currency = Currency();
    popup->Setup(withCoins);
    EXPECT_EQ(popup->rewardPieces[0]->text->text(), unlocks->coins.front()->RewardName());
    EXPECT_FALSE(popup->rewardPieces[1]->gameObject().activeSelf());
}

TEST_F(StoreTest, ThePopupGrowsOutOfTheBannerAndTheBackKeyClosesIt) {
    BackButtonHandler* back = Create("BackButtonHandler")->AddComponent<BackButtonHandler>();
    Offer("B_2");
    banner->CheckBundleShow();
    banner->SetupBundle(unlocks->currentBundle);
    banner->button->Press();
    ASSERT_TRUE(popup->IsOpen);
    // Gives the opening animation time to end before size, opacity and position are measured.
    StepSeconds(0.5f);
    EXPECT_NEAR(popup->bundleMenu->transform().localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(popup->bundleGroup->alpha, 1.0f, 1e-3f);
    const auto corners = popup->bundleMenu->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite each other, so their midpoint is the centre of the
    // menu.
    const Vec2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    EXPECT_NEAR(centre.x, Application::screenWidth() * 0.5f, 2.0f) << "the menu ends in the middle of the screen";
    EXPECT_NEAR(centre.y, Application::screenHeight() * 0.5f, 2.0f);
    EXPECT_TRUE(popup->bundleGroup->blocksRaycasts);

    EXPECT_TRUE(back->PressBack());
    EXPECT_FALSE(popup->IsOpen);
    StepSeconds(0.5f);
    EXPECT_NEAR(popup->bundleMenu->transform().localScale().x, 0.0f, 1e-3f);
    EXPECT_FALSE(popup->bundleGroup->blocksRaycasts) << "a closed popup lets touches through";
    // The first press returned true because it closed the popup; now that nothing is open, the
    // handler must report the key as unused.
    EXPECT_FALSE(back->PressBack()) << "nothing left for the back key";
}

// Follows the coins in two stages: 1000 - 900 leaves 100 as soon as the purchase is made, and the
// bundle's own 150 arrive only after the reveals are closed, giving 250. Checking both amounts
// keeps the price and the payout apart.
TEST_F(StoreTest, BuyingTakesThePriceAndHandsOutEveryReward) {
    Offer("B_2");
    wallet->AddCurrency(Currency(0, 0, 0, 1000), false, false);
    popup->Setup(Bundle("B_2"));
    popup->Show(nullptr);
    EXPECT_EQ(popup->purchaseAmount->text(), "/ 900");
    EXPECT_EQ(popup->currentAmount->color, Color(1, 1, 1, 1));
    popup->Purchase();
    EXPECT_EQ(wallet->Currency.universal(), 100);
    EXPECT_FALSE(popup->IsOpen);
    EXPECT_TRUE(*unlocks->bundlesDictionary->Find("B_2"));
    EXPECT_EQ(unlocks->currentBundle, nullptr);
    // The fallback tells a stored id from a missing one: with nothing saved this would read "?"
    // and fail.
    EXPECT_EQ(data().currentBundleID.value_or("?"), "");
    EXPECT_FALSE(banner->bundleAvailable);
    // The rewards and coins are checked after this because the reveals have to be closed one by
    // one and the coins need time to land.
    CloseReveals();
    for (const char* id : {"C_000001", "A_000001", "T_000001"}) EXPECT_TRUE(unlocks->CheckUnlocked(id, true)) << id;
    EXPECT_EQ(wallet->Currency.universal(), 250) << "the bundle's 150 coins are paid";
    EXPECT_EQ(save->saveData->player_currency, wallet->Currency);
}

TEST_F(StoreTest, BuyingWithTooFewCoinsTakesNothing) {
    Offer("B_2");
    // The price is in universal coins, the fourth amount, and 899 is one short of 900. The 500 in
    // each of the other three must not help to pay it.
    wallet->AddCurrency(Currency(500, 500, 500, 899), false, false);
    popup->Setup(Bundle("B_2"));
    popup->Show(nullptr);
    EXPECT_EQ(popup->currentAmount->color, Color(1, 0.5f, 0.5f, 1)) << "the shortfall is shown";
    const Currency before = wallet->Currency;
    popup->Purchase();
    // Runs a frame so that a reveal or payment put off until the next update would show up in the
    // checks below.
    Step();
    EXPECT_EQ(wallet->Currency, before);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_FALSE(unlocks->CheckUnlocked("C_000001", true));
    EXPECT_FALSE(*unlocks->bundlesDictionary->Find("B_2"));
    EXPECT_FALSE(reveal->IsShowing());
}

TEST_F(StoreTest, TheOfferChangesOnlyAfterSevenDays) {
    struct Case {
        const char* name;
        // Age of the current offer in days: 7 - 1/24 is one hour before the limit, and 7 + 1/1440
        // is one minute past it.
        double daysAgo;
        std::vector<const char*> owned;
        const char* offer;
        bool repicked;
    };
    const Case cases[] = {
        {"six days and 23 hours keep the offer", 7.0 - 1.0 / 24.0, {}, "B_3", false},
        {"past seven days the bundle missing most is offered", 7.0 + 1.0 / 1440.0, {}, "B_1", true},
        {"owning most of it moves the offer on", 7.0 + 1.0 / 1440.0, {"A_000000", "A_000005", "A_000010"}, "B_2", true},
    };
    for (const Case& c : cases) {
        // Nothing is reset between rows, so the row that owns rewards has to come last. Before it,
        // B_1 lacks four rewards, B_2 three and B_3 one; with three of B_1's owned, only one is
        // missing there and B_2 leads.
        for (const char* id : c.owned) Own(id);
        Offer("B_3");
        const DateTime picked = DateTime::Now().AddDays(-c.daysAgo);
        data().lastBundlePicked = picked;
        unlocks->currentBundle = nullptr;  // as at a start: only the saved id is known
        unlocks->BundlesSetup();
        ASSERT_NE(unlocks->currentBundle, nullptr) << c.name;
        EXPECT_EQ(unlocks->currentBundle->unlockId, c.offer) << c.name;
        EXPECT_EQ(data().currentBundleID.value_or(""), c.offer) << c.name;
        // A new pick stamps a new time, so a changed `lastBundlePicked` shows that the rotation
        // ran, while a kept offer must keep its time exactly.
        EXPECT_EQ(data().lastBundlePicked != picked, c.repicked) << c.name;
    }
}

}  // namespace
}  // namespace zk::testing

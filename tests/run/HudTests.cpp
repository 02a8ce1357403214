/*
 * Checks the display during a run: the currency counters with the coins that fly to them, the
 * score and best score, and the level meter with its sparks. Two plain tests cover the static
 * arithmetic of splitting a payout and placing the meter's head. The others share a fixture that
 * builds the managers without the run scene. A payout credits the wallet first and its coins then
 * bring the counters up to it, while an experience award moves the meter, raises the level and
 * pays coins through the same flights. The tests therefore read the wallet and the shown text
 * separately.
 */
#include "economy/CoinCollectionAnimation.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "platform/core/Device.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "run/PersistentUI.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace zk {
namespace {

/// The display with a save, a wallet and the level curve, as the boot scenes make them.
class HudTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A full charge makes the battery colour green, on which the later checks of level coins
        // rely.
        Device::ForceBatteryLevel(1.0f);
        UiSystem::Install(engine());
        Create("SaveManager")->AddComponent<SaveManager>();
        wallet = Create("CurrencyManager")->AddComponent<CurrencyManager>();
        levels = Create("LevelManager")->AddComponent<LevelManager>();
        hud = Create("PersistentUI")->AddComponent<PersistentUI>();
        // The flight animation is read from the display after two frames, when the new components
        // have had time to start.
        Step(2);
        flights = hud->coinAnimation;
        ASSERT_NE(flights, nullptr);
    }
    void TearDown() override {
        // The forced level is set through a static call and is not tied to this fixture, so it is
        // put back here.
        Device::ForceBatteryLevel(-1.0f);
        EngineTest::TearDown();
    }
    std::string Shown(int colour) const {
        // The order is that of the Currency constructor: 0 green, 1 yellow, 2 red, 3 universal.
        // The index is not checked, so callers have to stay within 0 to 3.
        Text* texts[4] = {hud->greenCurrency, hud->yellowCurrency, hud->redCurrency, hud->universalCurrency};
        return texts[colour]->text();
    }

    CurrencyManager* wallet = nullptr;
    LevelManager* levels = nullptr;
    PersistentUI* hud = nullptr;
    CoinCollectionAnimation* flights = nullptr;
};

TEST(CoinPayoutSplit, FliesAtMostFiftyOneCoinsPlusOneForTheRest) {
    struct Case {
        int n;
        size_t coins;
        int each;
        int last;
    };
    // Up to 51 the coins carry 1 each. Above that, 51 coins carry n / 51 rounded down and an extra
    // one takes the rest: 130 gives 51 coins of 2, which is 102, and a last one of 28. With 102
    // nothing is left over, so there is no extra coin.
    const Case cases[] = {{30, 30, 1, 1}, {51, 51, 1, 1}, {52, 52, 1, 1}, {102, 51, 2, 2}, {130, 52, 2, 28}, {1000, 52, 19, 31}};
    for (const Case& c : cases) {
        const std::vector<int> coins = CoinCollectionAnimation::SplitPayout(c.n);
        // Has to be an ASSERT, because front and back below must not be called on an empty vector.
        ASSERT_EQ(coins.size(), c.coins) << c.n;
        EXPECT_EQ(coins.front(), c.each) << c.n;
        EXPECT_EQ(coins.back(), c.last) << c.n;
        int sum = 0;
        for (int v : coins) sum += v;
        EXPECT_EQ(sum, c.n);
    }
    EXPECT_TRUE(CoinCollectionAnimation::SplitPayout(0).empty());
    EXPECT_TRUE(CoinCollectionAnimation::SplitPayout(-4).empty());
}

TEST(ExpParticlePath, BendsAtTheTwoFractions) {
    // The bends lie at 37 and 45 of 100, matching the fractions 0.37 and 0.45, so x is 100 times
    // the fraction along the whole path. Only y shows the slope: 0.41 is halfway between the bends
    // and gives 5.
    const std::array<Vec2, 4> path{Vec2(0, 0), Vec2(37, 0), Vec2(45, 10), Vec2(100, 10)};
    struct Case {
        float f;
        Vec2 expected;
    };
    const Case cases[] = {{0.0f, {0, 0}},    {0.185f, {18.5f, 0}}, {0.37f, {37, 0}}, {0.41f, {41, 5}},
                          {0.45f, {45, 10}}, {0.5f, {50, 10}},     {1.0f, {100, 10}}};
    for (const Case& c : cases) {
        const Vec2 at = PersistentUI::ExpParticlePosition(c.f, path);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.f;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.f;
    }
    // Half full sits 1/11 of the way from p2 to p3.
    EXPECT_NEAR(PersistentUI::ExpParticlePosition(0.5f, path).x, 45 + 55.0f / 11.0f, 1e-3f);
}

TEST_F(HudTest, APayoutCreditsTheWalletAtOnceAndTheCountersCountUpAsItsCoinsLand) {
    flights->PlayMany(Currency(10, 0, 5, 20), Vec2(270, 480));
    EXPECT_EQ(wallet->Currency, Currency(10, 0, 5, 20)) << "the wallet is paid before any coin flies";
    // The saved amount is checked before any frame is stepped, so quitting during the flight would
    // not lose the coins.
    EXPECT_EQ(SaveManager::instance->saveData->player_currency, Currency(10, 0, 5, 20));
    EXPECT_EQ(Shown(3), "0");
    // Universal first, then green, then red; record when each counter first moves.
    int firstMove[4] = {-1, -1, -1, -1};
    int maxInFlight = 0;
    // Two seconds are enough for all 35 coins, which leave one per frame. A counter that does not
    // move keeps its -1.
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        maxInFlight = std::max(maxInFlight, flights->inFlight());
        for (int c = 0; c < 4; ++c)
            if (firstMove[c] < 0 && Shown(c) != "0") firstMove[c] = frame;
    }
    EXPECT_EQ(Shown(3), "20");
    EXPECT_EQ(Shown(0), "10");
    EXPECT_EQ(Shown(2), "5");
    EXPECT_EQ(Shown(1), "0") << "a colour without coins flies nothing";
    EXPECT_EQ(flights->inFlight(), 0);
    EXPECT_GT(maxInFlight, 1) << "coins leave one per frame and overlap in the air";
    ASSERT_GE(firstMove[3], 0);
    EXPECT_LT(firstMove[3], firstMove[0]);
    EXPECT_LT(firstMove[0], firstMove[2]);
    // All flights take equally long, so the landings keep the spacing of the starts: ten green
    // coins put red's first landing ten frames after green's first.
    EXPECT_EQ(firstMove[2] - firstMove[0], 10) << "red leaves the frame after green's tenth coin";
}

TEST_F(HudTest, ALargePayoutLandsOnTheExactAmount) {
    flights->PlayMany(Currency(0, 0, 0, 130), Vec2(100, 100));
    // Stops at the first landing, while the rest are still on their way, to catch the counter at
    // an intermediate value.
    for (int frame = 0; frame < 40 && Shown(3) == "0"; ++frame) Step();
    const int first = std::stoi(Shown(3));
    EXPECT_GT(first, 0);
    EXPECT_EQ(first % 2, 0) << "each of the first 51 coins adds 130 / 51";
    StepSeconds(2.0f);
    // The 51 coins of 2 and the last of 28 have to add up to 130, with nothing lost to the
    // rounding.
    EXPECT_EQ(Shown(3), "130");
    EXPECT_EQ(wallet->Currency.universal(), 130);
}

TEST_F(HudTest, ARunCoinLandsOnItsCounterAndItsCallbackPays) {
    int landed = 0;
    flights->Play(Vec2(270, 300), BatteryState::Yellow, [&] {
        ++landed;
        // Unlike a payout, a single coin leaves the wallet alone; the payment happens in this
        // callback on landing. That is why the wallet and the counter both change after the
        // flight.
        wallet->AddCurrency(Currency(0, 1, 0, 0), false, true);
    });
    StepSeconds(0.2f);
    EXPECT_EQ(landed, 0) << "the coin is still flying";
    EXPECT_EQ(Shown(1), "0");
    StepSeconds(0.3f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(Shown(1), "1");
    EXPECT_EQ(wallet->Currency.yellow(), 1);
}

TEST_F(HudTest, ScoreBestAndTheLevelMeter) {
    SaveData& save = *SaveManager::instance->saveData;
    save.player_highScore = 100;
    hud->ChangeScore(42);
    EXPECT_EQ(hud->scoreText->text(), "42");
    EXPECT_FALSE(hud->bestText->gameObject().activeSelf());
    // Shows the better of the saved best and the current score, and saves the score if it is
    // higher: 42 leaves 100 in place, while 120 replaces it.
    hud->ShowHighScore();
    EXPECT_EQ(hud->scoreText->text(), "100") << "a lower score leaves the best";
    EXPECT_TRUE(hud->bestText->gameObject().activeSelf());
    hud->ChangeScore(120);
    hud->ShowHighScore();
    EXPECT_EQ(save.player_highScore, 120);
    EXPECT_EQ(hud->scoreText->text(), "120");
    hud->ShowGameScore();
    EXPECT_FALSE(hud->bestText->gameObject().activeSelf());

    // The first level takes 50 experience and the second 100, so 75 is level 2 with 25 of 100
    // done, a quarter of the meter.
    levels->currentExp = 75;
    hud->UpdateExpBar();
    EXPECT_FLOAT_EQ(hud->levelMeter->fillAmount, 0.25f);
    EXPECT_EQ(hud->expPercentage->text(), "25/100");
    // Only the end of the text is compared, because the word before the number depends on the
    // language.
    EXPECT_EQ(hud->levelText->text().substr(hud->levelText->text().size() - 2), " 2");
}

TEST_F(HudTest, AnAwardCountsTheMeterFlashesOncePerLevelAndPaysTheLevelCoins) {
    int flashes = 0;
    // The callback refers to a local variable and the event is static, so it has to be removed
    // under the same owner before the test ends.
    LevelManager::OnLevelledUp.Add([&](int) { ++flashes; }, this);
    hud->ChangeScore(600);
    levels->StartCoroutine(levels->GiveExpRoutine(600));
    Step();
    EXPECT_TRUE(hud->expPercentage->gameObject().activeSelf());
    EXPECT_EQ(hud->expScore->text(), "+600 XP") << "the English experience word while no language is loaded";
    StepSeconds(1.4f);
    EXPECT_EQ(levels->currentExp, 600);
    EXPECT_EQ(SaveManager::instance->saveData->currentExp, 600);
    // The levels cost 50, 100, 150 and 200, together 500. An award of 600 therefore ends in level
    // 5 with 100 of the next 250.
    EXPECT_EQ(levels->GetCurrentLevel(), 5);
    EXPECT_EQ(flashes, 4) << "levels 2, 3, 4 and 5";
    EXPECT_EQ(hud->expPercentage->text(), "100/250");
    // Four levels of 100 coins in the battery's colour (green at a full charge), flown into the counter.
    EXPECT_EQ(wallet->Currency.green(), 400);
    StepSeconds(1.5f);
    EXPECT_EQ(Shown(0), "400");
    LevelManager::OnLevelledUp.RemoveOwner(this);
}

TEST_F(HudTest, TheMetersHeadShedsSparksWhileExperienceFillsAndTheyDieOutAfter) {
    ParticleSystem* sparks = hud->expParticle;
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(hud->expParticleHead, nullptr);
    EXPECT_FALSE(sparks->enabled()) << "drawn by the interface, not by the world's cameras";
    StepSeconds(0.5f);
    EXPECT_EQ(sparks->particleCount(), 0) << "quiet at rest";
    // Thirty experience stay below the 50 of the first level, so no level-up disturbs the sparks.
    hud->ChangeScore(30);
    levels->StartCoroutine(levels->GiveExpRoutine(30));
    StepSeconds(0.3f);
    EXPECT_TRUE(sparks->isEmitting());
    ASSERT_GT(sparks->particleCount(), 0);
    EXPECT_EQ(sparks->transform().parent(), &hud->expParticleHead->transform()) << "riding the meter's head";
    // The particle positions are used as they are, without a conversion to the world, because they
    // count from the head the system is attached to.
    for (const ParticleSystem::Particle& p : sparks->particles())
        EXPECT_LT(glm::length(Vec2(p.position)), 60.0f) << "about the head, in canvas units";
    StepSeconds(1.5f);
    EXPECT_FALSE(sparks->isEmitting());
    EXPECT_EQ(sparks->particleCount(), 0);
}

TEST_F(HudTest, TheExpPanelShowsTheRunsScoreAndLevelCoinsTakeTheRealChargeNotTheForcedOne) {
    struct Case {
        float realCharge;
        float forcedCharge;
        Currency paid;
    };
    // The two charges point to different colours in both cases. A real charge of 1.0 with a forced
    // 0.1 has to pay green, and 0.2 with a forced 0.9 has to pay red.
    const Case cases[] = {{1.0f, 0.1f, Currency(100, 0, 0, 0)}, {0.2f, 0.9f, Currency(0, 0, 100, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realCharge);
        Device::ForceBatteryLevel(c.realCharge);
        hud->BatteryLevelCheat(c.forcedCharge);
        // Back to zero for every case, so that the 60 experience cross the limit of 50 again and
        // pay for exactly one level.
        levels->currentExp = 0;
        const Currency before = wallet->Currency;
        // A run of 260 whose last life, after a continue, earned 60.
        hud->ChangeScore(260);
        levels->StartCoroutine(levels->GiveExpRoutine(60));
        Step();
        EXPECT_EQ(hud->expScore->text(), "+260 XP") << "the run's score with the English word for experience";
        StepSeconds(1.0f);
        EXPECT_EQ(levels->GetCurrentLevel(), 2);
        EXPECT_EQ(wallet->Currency - before, c.paid);
    }
    // A value outside 0 to 1 switches the forced charge off.
    hud->BatteryLevelCheat(-1.0f);
}

}  // namespace
}  // namespace zk

/*
 * Places prizes on the table's bumpers, hits the bumpers and checks which prize is shown, how
 * progress fills and when a prize is won. The fixture owns the reward objects, while the table and
 * its bumpers work with plain pointers to them, so tests identify a prize by its address. The
 * usual order is Build, MakePrizes, PlacePrizes and a Step before bumpers are looked up. Most hits
 * are made by calling Hit directly, and the last test lets a falling ball do it.
 */
#include "economy/RewardObject.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/table/Bumper.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "tests/pinball/table/TableTest.h"

#include <algorithm>
#include <set>

namespace zk::testing {
namespace {

class BumperTest : public TableTest {
protected:
    // Destroys the previous set, so bumpers placed from it must be replaced before their rewards
    // are read again. Each prize gets its own id and amount: index 2 becomes Prize_2 with 30.
    void MakePrizes(int count) {
        prizes.clear();
        for (int i = 0; i < count; ++i) {
            auto coin = std::make_unique<CoinRewardObject>();
            coin->unlockId = "Prize_" + std::to_string(i);
            coin->amount = 10 * (i + 1);
            coin->tier = RewardTier::Rare;
            prizes.push_back(std::move(coin));
        }
    }
    std::vector<const RewardObject*> PrizeList() const {
        std::vector<const RewardObject*> out;
        for (const auto& p : prizes) out.push_back(p.get());
        return out;
    }
    // Compares addresses, not ids. A null reward or one from outside the fixture gives -1.
    int PrizeIndex(const RewardObject* reward) const {
        for (size_t i = 0; i < prizes.size(); ++i)
            if (prizes[i].get() == reward) return static_cast<int>(i);
        return -1;
    }
    /// The table with five coin prizes placed on its bumpers.
    void BuildWithFivePrizes() {
        Build();
        MakePrizes(5);
        table->PlacePrizes(CaseType::Green, PrizeList());
        Step();
    }
    // Searches by the bumper's own index, so the order of the table's list does not matter.
    // Returns null when no bumper has that index.
    Bumper* BumperAt(int index) {
        for (Bumper* b : table->bumpers())
            if (b->index == index) return b;
        return nullptr;
    }

    std::vector<std::unique_ptr<CoinRewardObject>> prizes;
};

struct PlacementCase {
    int prizeCount;
    int smallPrizes;
    int bigPrizes;
};

class PlacementTest : public BumperTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, SmallSlotsShowTheFirstPrizesAndBigSlotsTheRestEachRotated) {
    Build();
    MakePrizes(GetParam().prizeCount);
    // The first h prizes belong to the small slots and the remaining n - h to the big ones: 5
    // splits into 3 and 2, 6 into 4 and 2, and 2 into 2 and 0.
    const int n = GetParam().prizeCount, h = n / 2 + 1;
    // Rotation is random, so several seeds are tried; fixed seeds make a failure repeatable.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Random::Seed(seed);
        table->PlacePrizes(CaseType::Yellow, PrizeList());
        Step();
        const int smallSlots = static_cast<int>(table->config.smallBumper.slots.size());
        // Slot 0 reveals the rotation, and the other slots are predicted from it. With h = 3 and r
        // = 2, successive slots show prizes 2, 0, 1 and then wrap round.
        const int r = PrizeIndex(BumperAt(0)->reward);
        ASSERT_GE(r, 0);
        for (int c = 0; c < smallSlots; ++c) {
            Bumper* b = BumperAt(c);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->type, CaseType::Yellow);
            EXPECT_EQ(PrizeIndex(b->reward), (c + r) % h) << "seed " << seed << " slot " << c;
        }
        const int bigSlots = static_cast<int>(table->config.bigBumper.slots.size());
        // Without big prizes only small bumpers may exist. Leaving here also avoids the modulo
        // below, where n - h would be zero.
        if (GetParam().bigPrizes == 0) {
            EXPECT_EQ(static_cast<int>(table->bumpers().size()), smallSlots);
            continue;
        }
        // The big slots have a rotation of their own, counted from h. With n = 6, h = 4 and r2 =
        // 1, they show prize 5, then 4.
        const int r2 = PrizeIndex(BumperAt(smallSlots)->reward) - h;
        for (int i = 0; i < bigSlots; ++i)
            EXPECT_EQ(PrizeIndex(BumperAt(smallSlots + i)->reward), h + (i + r2) % (n - h)) << "seed " << seed;
    }
    EXPECT_EQ(table->currentCase, CaseType::Yellow);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest,
                         ::testing::Values(PlacementCase{5, 3, 2}, PlacementCase{6, 4, 2}, PlacementCase{2, 2, 0}),
                         [](const auto& tc) { return std::to_string(tc.param.prizeCount) + "Prizes"; });

TEST_F(BumperTest, AnEmptyPrizeShowsTheRewardItsSavedIdNamesAndAnUnknownIdShowsNone) {
    Create("SaveManager")->AddComponent<SaveManager>();
    UnlocksManager* unlocks = Create("UnlocksManager")->AddComponent<UnlocksManager>();
    Build();
    // Asserted, not expected, because skins 0 to 2 and the first accessory are read below.
    ASSERT_GE(unlocks->skins.size(), 3u);
    ASSERT_FALSE(unlocks->accessories.empty());
    const RewardObject* given = unlocks->accessories[0];
    const std::vector<std::string> ids = {unlocks->skins[1]->unlockId, given->unlockId, "NO_SUCH_ID", unlocks->skins[2]->unlockId,
                                          unlocks->skins[0]->unlockId};
    // The second entry has both a prize and an id; the null entries must be looked up by id, and
    // NO_SUCH_ID must leave its bumper without a reward.
    table->PlacePrizes(CaseType::Red, {nullptr, given, nullptr, nullptr, nullptr}, ids);
    Step();
    // Slots are rotated at random, so contents are compared without regard to order. A multiset
    // also checks how often each reward, or null, occurs.
    std::multiset<const RewardObject*> shown;
    for (Bumper* b : table->bumpers()) shown.insert(b->reward);
    const std::multiset<const RewardObject*> expected = {unlocks->skins[1], given, nullptr, unlocks->skins[2], unlocks->skins[0]};
    EXPECT_EQ(shown, expected);
}

TEST_F(BumperTest, PlacingAgainReplacesTheBumpers) {
    Build();
    MakePrizes(5);
    table->PlacePrizes(CaseType::Green, PrizeList());
    Step();
    table->PlacePrizes(CaseType::Red, PrizeList());
    Step(2);
    EXPECT_EQ(table->bumpers().size(), 5u);
    // Counts the scene children as well as the bumper list, so old bumpers left under the parent
    // would show up here.
    EXPECT_EQ(table->caseParent->childCount(), 5u);
}

struct HitCase {
    uint32_t maxTimesHit;
    // Expected fill after each hit; the length also sets how many hits are made.
    std::vector<float> fills;
    bool wins;
};

class HitCountTest : public BumperTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitCountTest, FillsShowProgressAndTheLastHitWinsThePrize) {
    Build();
    MakePrizes(5);
    table->PlacePrizes(CaseType::Green, PrizeList());
    Step();
    Bumper* bumper = BumperAt(0);
    bumper->maxTimesHit = GetParam().maxTimesHit;
    int won = 0;
    const RewardObject* wonPrize = nullptr;
    table->OnPrizeWon.Add([&](Bumper&, const RewardObject& prize) {
        ++won;
        wonPrize = &prize;
    });
    for (size_t i = 0; i < GetParam().fills.size(); ++i) {
        bumper->Hit();
        EXPECT_FLOAT_EQ(bumper->progressFill[0], GetParam().fills[i]) << "after hit " << i + 1;
    }
    EXPECT_EQ(won, GetParam().wins ? 1 : 0);
    if (GetParam().wins) {
        EXPECT_EQ(wonPrize, bumper->reward);
        // Only requested at this point: no step has run since the last hit, so the bumper can
        // still be read.
        EXPECT_TRUE(bumper->gameObject().destroyRequested());
    }
}

// The fill is full one hit before the prize when the maximum is above one: with 3, the hits give
// 1/2, 2/2 and then stay at 1. The case with two hits stops there and must not win.
INSTANTIATE_TEST_SUITE_P(Counts, HitCountTest,
                         ::testing::Values(HitCase{3, {0.5f, 1.0f, 1.0f}, true}, HitCase{1, {1.0f}, true},
                                           HitCase{3, {0.5f, 1.0f}, false},
                                           // A count of zero never completes.
                                           HitCase{0, {0.0f, 0.0f, 0.0f, 0.0f}, false}),
                         [](const auto& tc) {
                             // Both numbers are needed, because test names must be unique and two
                             // cases share a maximum of 3.
                             return "Max" + std::to_string(tc.param.maxTimesHit) + "Hits" + std::to_string(tc.param.fills.size());
                         });

TEST_F(BumperTest, OnlyTheFirstCompletedBumperOfARoundGivesAPrize) {
    Build();
    MakePrizes(5);
    table->PlacePrizes(CaseType::Green, PrizeList());
    Step();
    int won = 0;
    table->OnPrizeWon.Add([&](Bumper&, const RewardObject&) { ++won; });
    // Every bumper is completed within the same frame, yet only one win may be reported.
    for (Bumper* b : table->bumpers()) {
        b->maxTimesHit = 1;
        b->Hit();
    }
    EXPECT_EQ(won, 1);
    EXPECT_TRUE(table->prizeReceived());
    Step();
    // Starts the next round, which must make a prize available again.
    table->Reset();
    EXPECT_FALSE(table->prizeReceived());
}

TEST_F(BumperTest, EveryHitBurstsSparksAndTheLastHitBurstsTheFinishWhereTheBumperStood) {
    BuildWithFivePrizes();
    Bumper* bumper = BumperAt(0);
    ASSERT_NE(bumper->particles, nullptr);
    ASSERT_NE(bumper->finishParticles, nullptr);
    // Both systems are held separately, since the bumper is on its way out after the second hit.
    ParticleSystem* sparks = bumper->particles;
    ParticleSystem* finish = bumper->finishParticles;
    ASSERT_FALSE(sparks->bursts.empty());
    ASSERT_FALSE(finish->bursts.empty());
    Step(10);
    EXPECT_EQ(sparks->particleCount(), 0) << "quiet until hit";
    EXPECT_EQ(finish->particleCount(), 0);
    bumper->maxTimesHit = 2;
    bumper->Hit();
    // No step has run since the hit, so the particles must come from Hit itself and not from a
    // later update.
    EXPECT_EQ(sparks->particleCount(), sparks->bursts.front().count) << "a burst at the hit itself";
    EXPECT_EQ(finish->particleCount(), 0);
    // Saved before the final hit because the bumper may no longer be readable after the steps that
    // follow.
    const Vec3 stood = bumper->transform().position();
    bumper->Hit();
    EXPECT_EQ(finish->particleCount(), finish->bursts.front().count);
    // Left as a child, the finish effect would be destroyed together with the bumper.
    EXPECT_NE(finish->gameObject().parent(), &bumper->gameObject()) << "it outlives the bumper";
    Step(2);
    EXPECT_GT(finish->particleCount(), 0);
    EXPECT_LT(glm::length(finish->transform().position() - stood), 1e-3f);
}

TEST_F(BumperTest, ABumperWithoutAPrizeKeepsCounting) {
    Build();
    // Five null prizes and no saved ids leave the bumpers with nothing to award, so hits add to
    // the count without a win or a destroy request.
    table->PlacePrizes(CaseType::Green, {nullptr, nullptr, nullptr, nullptr, nullptr});
    Step();
    Bumper* bumper = BumperAt(0);
    int won = 0;
    table->OnPrizeWon.Add([&](Bumper&, const RewardObject&) { ++won; });
    for (int i = 0; i < 5; ++i) bumper->Hit();
    EXPECT_EQ(won, 0);
    EXPECT_FALSE(bumper->gameObject().destroyRequested());
    EXPECT_EQ(bumper->timesHit, 5u);
}

TEST_F(BumperTest, TheBallHittingABumperCountsAndBouncesOff) {
    Build();
    MakePrizes(5);
    table->PlacePrizes(CaseType::Green, PrizeList());
    Step();
    Bumper* bumper = BumperAt(0);
    const Vec3 at = Local(bumper->gameObject());
    // Dropped from two units above and slightly off centre, so gravity brings it down onto the
    // bumper.
    GameObject* ball = table->CreateBall("Test Ball", at + Vec3(0.1f, 2.0f, 0), false);
    int hits = 0;
    // Counts contacts with this bumper only; the ball may touch others.
    table->OnBumperHit.Add([&](Bumper& b) { hits += &b == bumper ? 1 : 0; });
    float fastestUp = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Step();
        fastestUp = std::max(fastestUp, ball->GetComponent<Rigidbody>()->velocity().y);
        if (hits > 0) break;
    }
    ASSERT_EQ(hits, 1);
    // The speed is read two steps after the contact, and must still be upward at more than half
    // the bumper's kick.
    Step(2);
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().y, 0.5f * bumper->kick);
}

}  // namespace
}  // namespace zk::testing

/*
 * Drives the case manager through a whole round trip: drawing prizes, writing their ids to the
 * save, restoring them and turning owned ones into coins. Most tests put ids or template indices
 * into data() and then call PullFromSave, or call GenerateNewCases and compare the save with the
 * prizes in memory. The prize lists and the saved id lists run slot by slot in parallel, but they
 * part on purpose once VerifyOwned has replaced a prize. Ids shows an empty slot as "-", so
 * positions can be compared as well as contents.
 */
#include "tests/pinball/cases/CaseTestFixture.h"

#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "pinball/CaseHandler.h"
#include "platform/core/Log.h"
#include "shell/SettingsUI.h"

#include <gtest/gtest.h>

#include <set>

namespace zk::testing {
namespace {

using PinballCaseManagerTest = CaseTest;

TEST_F(PinballCaseManagerTest, EasyCasesTakeTheThreeTemplatesInRotationWithTheirFixedPrices) {
    struct Case {
        int32_t start;
        int32_t green, yellow, red;
    };
    // Green takes the start index s, yellow s + 1 and red s + 2, each wrapped at three. With s = 2
    // that gives 2, 0 and 1.
    for (const Case c : {Case{0, 0, 1, 2}, Case{1, 1, 2, 0}, Case{2, 2, 0, 1}}) {
        data().startEasyCaseIndex = c.start;
        data().multiCaseIndex = 0;
        cases->PullFromSave();
        ASSERT_NE(cases->currentGreenCase, nullptr);
        EXPECT_EQ(cases->currentGreenCase->templateIndex, c.green) << "s = " << c.start;
        EXPECT_EQ(cases->currentYellowCase->templateIndex, c.yellow) << "s = " << c.start;
        EXPECT_EQ(cases->currentRedCase->templateIndex, c.red) << "s = " << c.start;
    }
    struct Expected {
        CaseHandler* handler;
        CaseType type;
        Currency cost;
        const char* name;
    };
    // The handlers are those left by the last round, s = 2, where green uses template 2 and red
    // template 1. The easy prices and names therefore follow the colour and not the template,
    // while the multi case takes both from its template.
    for (const Expected& e : {Expected{cases->currentGreenCase, CaseType::Green, Currency(100, 0, 0, 0), "Current Green Case"},
                              Expected{cases->currentYellowCase, CaseType::Yellow, Currency(0, 100, 0, 0), "Current Yellow Case"},
                              Expected{cases->currentRedCase, CaseType::Red, Currency(0, 0, 50, 0), "Current Red Case"},
                              Expected{cases->currentMultiCase, CaseType::Multi, cases->templates.hardCases[0].cost,
                                       cases->templates.hardCases[0].name.c_str()}}) {
        EXPECT_EQ(e.handler->type, e.type);
        EXPECT_EQ(e.handler->cost, e.cost) << e.name;
        EXPECT_EQ(e.handler->gameObject().name(), e.name);
        EXPECT_FALSE(e.handler->gameObject().activeSelf()) << "current cases are inactive templates";
        EXPECT_EQ(e.handler->gameObject().parent(), &cases->gameObject());
    }
}

TEST_F(PinballCaseManagerTest, NewCasesDrawFiveDistinctPrizesPerColourAndSixStrongerOnesForTheMultiCase) {
    // Six rewards are pooled in total, so five distinct prizes leave out just one of them. The
    // multi case has two candidates for six slots and must be able to repeat a prize.
    const std::set<std::string> everyPool{"C_000001", "T_1", "S_1", "A_0", "A_1", "C_000002"};
    // One draw could meet these rules by luck, so the draw is repeated. The fixture seeds the
    // generator, which keeps the twenty rounds the same on every run.
    for (int round = 0; round < 20; ++round) {
        cases->GenerateNewCases();
        EXPECT_EQ(data().startEasyCaseIndex, cases->currentGreenCase->templateIndex);
        EXPECT_EQ(data().multiCaseIndex, cases->currentMultiCase->templateIndex);
        for (CaseType type : {CaseType::Green, CaseType::Yellow, CaseType::Red}) {
            const std::vector<std::string> ids = Ids(cases->PrizesOf(type));
            ASSERT_EQ(ids.size(), 5u);
            EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u) << "prizes of one case are distinct";
            for (const std::string& id : ids) EXPECT_TRUE(everyPool.contains(id)) << id;
            EXPECT_EQ(SavedIds(type), ids) << "the save lists the prizes in slot order";
        }
        const std::vector<std::string> multi = Ids(cases->PrizesOf(CaseType::Multi));
        ASSERT_EQ(multi.size(), 6u);
        // Only Rare, Epic and Legendary tiers: A_1 (Rare) and C_000002 (Legendary); the last two Epic or Legendary.
        for (size_t i = 0; i < multi.size(); ++i)
            EXPECT_TRUE(multi[i] == "C_000002" || (i < 4 && multi[i] == "A_1")) << i << ": " << multi[i];
        EXPECT_EQ(SavedIds(CaseType::Multi), multi);
    }
}

TEST_F(PinballCaseManagerTest, PoolsWithFewerThanFiveRewardsFillTheEasyCasesWithAllOfThemAndEmptyPoolsGiveNoMultiPrize) {
    // The first two tiers hold one reward each and the last two none. An easy case then gets 2
    // prizes instead of 5. The multi case keeps its first four draws, all A_1, and a draw that
    // finds nothing adds no slot, so the list has 4 entries and not 6 with two empty ones.
    rewards->prizes = {PinballRewards{{&Reward("T_1")}}, PinballRewards{{&Reward("A_1")}}, PinballRewards{}, PinballRewards{}};
    cases->GenerateNewCases();
    const std::vector<std::string> green = Ids(cases->PrizesOf(CaseType::Green));
    EXPECT_EQ(std::set<std::string>(green.begin(), green.end()), (std::set<std::string>{"T_1", "A_1"}));
    EXPECT_EQ(green.size(), 2u);
    EXPECT_EQ(Ids(cases->PrizesOf(CaseType::Multi)), (std::vector<std::string>{"A_1", "A_1", "A_1", "A_1"}))
        << "the two Epic-or-Legendary draws find nothing";

    rewards->prizes = {PinballRewards{}, PinballRewards{}, PinballRewards{}, PinballRewards{}};
    cases->PopulateCasePrizes();
    EXPECT_TRUE(cases->PrizesOf(CaseType::Red).empty());
    EXPECT_TRUE(cases->PrizesOf(CaseType::Multi).empty());
}

TEST_F(PinballCaseManagerTest, SavedIdsRestoreInOrderWithClaimedAndUnknownIdsAsEmptySlots) {
    // The lists cover the ways a slot can come back empty: a claimed marker, an id that matches no
    // reward and a null entry. Each keeps its place, so A_1 stays in slot 2 of green instead of
    // moving up to slot 1.
    data().greenCaseRewards = List({"A_0", "CLAIMED", "A_1"});
    data().yellowCaseRewards = List({"NO_SUCH_REWARD", std::nullopt, "T_1"});
    data().redCaseRewards = List({"C_000002"});
    data().multiCaseRewards = List({});
    LogCapture log;
    cases->PullFromSave();
    EXPECT_EQ(Ids(cases->PrizesOf(CaseType::Green)), (std::vector<std::string>{"A_0", "-", "A_1"}));
    EXPECT_EQ(Ids(cases->PrizesOf(CaseType::Yellow)), (std::vector<std::string>{"-", "-", "T_1"}));
    EXPECT_EQ(Ids(cases->PrizesOf(CaseType::Red)), (std::vector<std::string>{"C_000002"}));
    EXPECT_TRUE(cases->PrizesOf(CaseType::Multi).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NO_SUCH_REWARD"));
    // Empty slots are not counted: green has three slots, one of them claimed, which leaves 2.
    EXPECT_EQ(cases->GetPrizesLeft(CaseType::Green), 2);
}

TEST_F(PinballCaseManagerTest, DamagedSavedTemplateIndicesFallBackToTheFirstTemplates) {
    // One index lies above the valid range and one below it. Both are read as 0, and yellow then
    // follows from the corrected start as 0 + 1 = 1.
    data().startEasyCaseIndex = 7;
    data().multiCaseIndex = -2;
    LogCapture log;
    cases->PullFromSave();
    EXPECT_EQ(cases->currentGreenCase->templateIndex, 0);
    EXPECT_EQ(cases->currentYellowCase->templateIndex, 1);
    EXPECT_EQ(cases->currentMultiCase->templateIndex, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "out of range"));
}

TEST_F(PinballCaseManagerTest, RestartingTheAppRestoresTheSameCasesAndPrizes) {
    cases->GenerateNewCases();
    const int32_t start = data().startEasyCaseIndex;
    std::vector<std::vector<std::string>> before;
    for (CaseType type : {CaseType::Green, CaseType::Yellow, CaseType::Red, CaseType::Multi})
        before.push_back(Ids(cases->PrizesOf(type)));
    ASSERT_TRUE(save->Save());
    save->Load();  // what the next launch reads from "data.dat"

    // Emptying one list in memory imitates what a restart loses. With all the lists still filled,
    // EnsureCases would keep them and the comparison below would prove nothing about the save.
    cases->currentGreenPrizes.clear();
    cases->EnsureCases();  // the start screen's first visit
    EXPECT_EQ(cases->currentGreenCase->templateIndex, start);
    std::vector<std::vector<std::string>> after;
    for (CaseType type : {CaseType::Green, CaseType::Yellow, CaseType::Red, CaseType::Multi})
        after.push_back(Ids(cases->PrizesOf(type)));
    EXPECT_EQ(after, before);
}

TEST_F(PinballCaseManagerTest, AFirstStartGeneratesCasesAndLaterVisitsKeepThem) {
    ASSERT_TRUE(SavedIds(CaseType::Green).empty());
    cases->EnsureCases();
    ASSERT_EQ(cases->PrizesOf(CaseType::Green).size(), 5u);
    const std::vector<std::string> first = Ids(cases->PrizesOf(CaseType::Green));
    // Comparing the handler's address catches a rebuild that happens to end with the same prizes,
    // which the id comparison alone would miss.
    CaseHandler* green = cases->currentGreenCase;
    cases->EnsureCases();
    EXPECT_EQ(Ids(cases->PrizesOf(CaseType::Green)), first);
    EXPECT_EQ(cases->currentGreenCase, green) << "nothing is rebuilt while every list is there";
    // One saved list emptied (a damaged save) makes new cases.
    data().multiCaseRewards = List({});
    cases->EnsureCases();
    EXPECT_EQ(SavedIds(CaseType::Multi).size(), 6u);
}

TEST_F(PinballCaseManagerTest, OwnedPrizesTurnIntoUniversalCoinsOfTheirTierWhileTheSaveKeepsTheirIds) {
    // Common A_0, Rare A_1, Legendary C_000002, T_1 not owned, an empty slot; the Free tier pays nothing.
    data().redCaseRewards = List({"A_0", "A_1", "C_000002", "T_1", "CLAIMED", "A_2"});
    cases->PullFromSave();
    // Unlocking comes after the restore, so the slots first hold the real rewards and VerifyOwned
    // has something to convert.
    for (const char* id : {"A_0", "A_1", "C_000002", "A_2"}) unlocks->Unlock(Reward(id));
    cases->VerifyOwned();
    const CasePrizes& red = cases->PrizesOf(CaseType::Red);
    struct Expected {
        size_t slot;
        int32_t amount;
    };
    for (const Expected e : {Expected{0, 25}, Expected{1, 50}, Expected{2, 150}, Expected{5, 0}}) {
        // The cast gives null if the slot still holds the original reward, so the check before the
        // reads also proves that the conversion took place.
        const auto* coins = dynamic_cast<const CoinRewardObject*>(red[e.slot].get());
        ASSERT_NE(coins, nullptr) << "slot " << e.slot;
        EXPECT_EQ(coins->amount, e.amount);
        EXPECT_EQ(coins->color, BatteryState::Universal);
        EXPECT_EQ(coins->tier, RewardTier::Free);
        EXPECT_EQ(coins->rewardLabel, "universal");
        EXPECT_EQ(coins->unlockId, "Universal_" + std::to_string(e.amount));
    }
    ASSERT_NE(red[3], nullptr);
    EXPECT_EQ(red[3]->unlockId, "T_1");
    EXPECT_EQ(red[4], nullptr);
    // The saved ids must stay those of the original rewards. If they became coin ids, a later
    // restore could not find the reward again and decide anew whether it is owned.
    EXPECT_EQ(SavedIds(CaseType::Red), (std::vector<std::string>{"A_0", "A_1", "C_000002", "T_1", "CLAIMED", "A_2"}));

    // A coin prize (the tutorial's or an earlier conversion) is never owned and stays as it is.
    cases->ForceGeneratePrizes(BatteryState::Red, {PinballCaseManager::UniversalCoins(RewardTier::Rare)});
    cases->VerifyOwned();
    EXPECT_EQ(cases->PrizesOf(CaseType::Red)[0]->unlockId, "Universal_50");

    // After a restart the owned prizes are restored and converted again.
    data().redCaseRewards = List({"A_0"});
    cases->PullFromSave();
    EXPECT_EQ(cases->PrizesOf(CaseType::Red)[0]->unlockId, "A_0");
    cases->VerifyOwned();
    EXPECT_EQ(cases->PrizesOf(CaseType::Red)[0]->unlockId, "Universal_25");
}

TEST_F(PinballCaseManagerTest, AnEpicPrizeOwnedAsTheRentalPaysOneHundredUniversalCoins) {
    // S_3 is Epic; its character has to be owned for the skin to count.
    data().redCaseRewards = List({"S_3", "T_1"});
    cases->PullFromSave();
    // Nothing is unlocked here: being the current rental is enough for the prize to count as
    // owned. T_1 in the next slot is neither rented nor unlocked and stays unchanged.
    unlocks->currentRental = &Reward("S_3");
    cases->VerifyOwned();
    EXPECT_EQ(cases->PrizesOf(CaseType::Red)[0]->unlockId, "Universal_100");
    EXPECT_EQ(cases->PrizesOf(CaseType::Red)[1]->unlockId, "T_1");
}

TEST_F(PinballCaseManagerTest, ForcedPrizesReplaceOneColourCaseAndItsSavedIds) {
    cases->GenerateNewCases();
    const std::vector<std::string> yellow = SavedIds(CaseType::Yellow);
    // The second entry uses the aliasing constructor with an empty owner: the pointer leads to the
    // catalogue's reward but shares no ownership, so dropping the list does not delete it.
    const CasePrizes forced{PinballCaseManager::UniversalCoins(RewardTier::Rare),
                            std::shared_ptr<const RewardObject>(std::shared_ptr<const RewardObject>(), &Reward("T_1"))};
    cases->ForceGeneratePrizes(BatteryState::Green, forced);
    EXPECT_EQ(Ids(cases->PrizesOf(CaseType::Green)), (std::vector<std::string>{"Universal_50", "T_1"}));
    EXPECT_EQ(SavedIds(CaseType::Green), (std::vector<std::string>{"Universal_50", "T_1"}));
    // Universal names no colour case, so this call must change nothing; the yellow ids and the six
    // multi prizes are checked for that.
    cases->ForceGeneratePrizes(BatteryState::Universal, forced);
    EXPECT_EQ(SavedIds(CaseType::Yellow), yellow);
    EXPECT_EQ(cases->PrizesOf(CaseType::Multi).size(), 6u);
}

TEST_F(PinballCaseManagerTest, TheDailyBonusIsDueOnceTheLocalDateChanges) {
    struct Case {
        const char* name;
        DateTime last;
        DateTime now;
        bool due;
    };
    // What counts is the calendar date and not the time passed. Almost 24 hours within one day are
    // not enough, while a single second across midnight is. The year is part of the comparison,
    // and a date that moved backwards also counts as changed.
    const Case table[] = {
        {"same day, later", DateTime::Local(2026, 12, 22, 0, 0, 1), DateTime::Local(2026, 12, 22, 23, 59, 59), false},
        {"one second past midnight", DateTime::Local(2026, 12, 22, 23, 59, 59), DateTime::Local(2026, 12, 23, 0, 0, 0), true},
        {"a year later on the same day", DateTime::Local(2025, 12, 22, 12), DateTime::Local(2026, 12, 22, 12), true},
        {"a clock set back a day", DateTime::Local(2026, 12, 23, 8), DateTime::Local(2026, 12, 22, 8), true},
        {"never closed", DateTime(), DateTime::Local(2026, 12, 22, 8), true},
    };
    for (const Case& c : table) {
        data().lastCaseGeneration = c.last;
        // The lambda holds its own copy of the time. The clock is static and would outlast this
        // test, which is why the fixture sets it back to null in TearDown.
        PinballCaseManager::clock = [now = c.now] { return now; };
        EXPECT_EQ(cases->IsDailyBonusAvailable(), c.due) << c.name;
    }
}

TEST_F(PinballCaseManagerTest, AResetOfTheSaveBringsNewCasesAndAGoneManagerNoLongerListens) {
    cases->GenerateNewCases();
    const auto before = cases->SavedIdsOf(CaseType::Green);
    SettingsUI::OnSaveReset.Invoke();
    EXPECT_NE(cases->SavedIdsOf(CaseType::Green), before);
    EXPECT_EQ(cases->SavedIdsOf(CaseType::Green)->Count(), 5);

    GameObject::Destroy(&cases->gameObject());
    // The step lets the destruction run its course, so that the instance is cleared and the
    // listener removed before the reset is raised again.
    Step();
    EXPECT_EQ(PinballCaseManager::instance, nullptr);
    SettingsUI::OnSaveReset.Invoke();  // must not reach the destroyed manager
    EXPECT_EQ(SettingsUI::OnSaveReset.listenerCount(), 0u);
}

TEST_F(PinballCaseManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsCases) {
    cases->GenerateNewCases();
    GameObject* second = Create("Second Case Manager");
    second->AddComponent<PinballCaseManager>();
    // The newcomer goes away during this step. Its removal must neither clear the shared instance
    // nor touch the first manager's prizes.
    Step();
    EXPECT_EQ(PinballCaseManager::instance, cases);
    EXPECT_EQ(cases->PrizesOf(CaseType::Green).size(), 5u);
}

}  // namespace
}  // namespace zk::testing

/*
 * Checks who owns what: the first start, unlocking, the one rental, bundles, reward names and what
 * the save keeps of it. Most tests run on RewardTest, which supplies the catalogue, a save and an
 * UnlocksManager that works directly on the save's collections. A test usually changes the save or
 * the manager, calls the method in question, and reads the result from both sides. Reset is the
 * step that fits the save to the catalogue and ties the manager to the collections of the current
 * save, so it follows every reload.
 */
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zk::testing {
namespace {

std::vector<std::string> Ids(const std::vector<const RewardObject*>& rewards) {
    std::vector<std::string> ids;
    for (const RewardObject* reward : rewards) ids.push_back(reward->unlockId);
    return ids;
}

// Looks up by id and ignores position, for listings where only the presence of one reward matters.
bool Has(const std::vector<const RewardObject*>& rewards, std::string_view id) {
    return std::any_of(rewards.begin(), rewards.end(), [id](const RewardObject* r) { return r->unlockId == id; });
}

using UnlocksManagerTest = RewardTest;

TEST_F(UnlocksManagerTest, AFirstStartOwnsFreeAndPremiumRewardsAndKnowsEveryOther) {
    struct Case {
        const char* id;
        bool owned;
    };
    const Case cases[] = {
        {"C_000000", true}, {"C_000001", false}, {"C_000002", false}, {"T_0", true},  {"T_1", false}, {"T_2", true},  {"S_0", true},
        {"S_1", false},     {"S_2", true},       {"S_4", true},       {"S_5", false}, {"A_0", false}, {"A_1", false}, {"A_2", true},
    };
    for (const Case& c : cases) {
        // This has to stop the test on failure, because the next line dereferences what Find
        // returns.
        ASSERT_TRUE(data().player_unlocks->ContainsKey(c.id)) << c.id;
        EXPECT_EQ(*data().player_unlocks->Find(c.id), c.owned) << c.id;
        EXPECT_EQ(unlocks->CheckUnlocked(c.id), c.owned) << c.id;
    }
    // The managers share the save's collections, so a change is the save's change.
    EXPECT_EQ(unlocks->unlocksDictionary, data().player_unlocks);
    EXPECT_EQ(unlocks->newItems, data().player_newItems);
    // Every character gets what it wears when new.
    const auto* worn = data().player_characters->Find("C_000001");
    // C_000001 is still locked at this point, so the entry shows that locked characters get their
    // outfit as well.
    ASSERT_TRUE(worn && *worn);
    EXPECT_EQ((*worn)->character_skin, std::optional<std::string>("S_2"));
    EXPECT_EQ((*worn)->character_track, std::optional<std::string>("T_0"));
    EXPECT_EQ((*worn)->character_accessory, std::nullopt);
}

TEST_F(UnlocksManagerTest, IdsTheCatalogueLacksAreKeptAndNamedOnce) {
    data().player_unlocks->Add("S_from_a_later_version", true);
    // The length is given so that all five characters are kept, the last being the control
    // character 1. The log must show it as a question mark, while the key in the save stays
    // unchanged.
    data().player_unlocks->Add(std::string("C_00\x01", 5), false);
    LogCapture log;
    // Both ids have to appear in a single warning, which is why the count is one although two ids
    // are unknown.
    unlocks->Reset();
    EXPECT_EQ(log.Count("unlock ids the catalogue does not have"), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "2 unlock ids the catalogue does not have, kept as they are: \"S_from_a_later_version\", \"C_00?\""));
    EXPECT_TRUE(*data().player_unlocks->Find("S_from_a_later_version"));
    EXPECT_TRUE(data().player_unlocks->ContainsKey(std::string("C_00\x01", 5)));

    data().player_unlocks->Remove("S_from_a_later_version");
    data().player_unlocks->Remove(std::string("C_00\x01", 5));
    // Without this the warning from the first Reset would still be in the capture and the last
    // check would fail.
    log.Clear();
    unlocks->Reset();
    EXPECT_FALSE(log.Contains("catalogue does not have"));
}

TEST_F(UnlocksManagerTest, TheRentalCountsAsOwnedUnlessExcluded) {
    const RewardObject& accessory = Reward("A_0");
    // The rental is set directly, without any unlock, so the save still says A_0 is not owned. The
    // second argument of CheckUnlocked decides whether the rental is left out of the answer.
    unlocks->currentRental = &accessory;
    EXPECT_TRUE(unlocks->CheckUnlocked(accessory, false));
    EXPECT_FALSE(unlocks->CheckUnlocked(accessory, true));
    EXPECT_TRUE(unlocks->CheckUnlocked("A_0", false));
    EXPECT_FALSE(unlocks->CheckUnlocked("A_0", true));
    // Listings that leave the rental out, and those that count it.
    EXPECT_TRUE(Has(unlocks->GetAllLocked(), "A_0"));
    EXPECT_FALSE(Has(unlocks->GetAllUnlocked(), "A_0"));
    // True leaves the rental out in both of these listings, with opposite effects: A_0 then drops
    // out of the owned rewards of its tier, but turns up among the possible prizes, because those
    // are what the player does not own yet.
    EXPECT_FALSE(Has(unlocks->GetRewardsOfTier(RewardTier::Common, true), "A_0"));
    EXPECT_TRUE(Has(unlocks->GetRewardsOfTier(RewardTier::Common, false), "A_0"));
    EXPECT_FALSE(Has(unlocks->GetPossibleNewPrizes(false), "A_0"));
    EXPECT_TRUE(Has(unlocks->GetPossibleNewPrizes(true), "A_0"));
    // Not owned for good: nothing about it was saved.
    EXPECT_FALSE(*data().player_unlocks->Find("A_0"));
}

TEST_F(UnlocksManagerTest, ARentedCharacterMakesItsSkinsPossiblePrizesOnlyWhileRentalsCount) {
    // With no rental the list lacks S_3, since its character C_000001 is not owned. This is the
    // baseline for the two checks that follow.
    EXPECT_EQ(Ids(unlocks->GetPossibleNewPrizes(false)),
              (std::vector<std::string>{"C_000001", "C_000002", "T_1", "S_1", "A_0", "A_1"}));
    unlocks->currentRental = &Reward("C_000001");
    // Counting the rental makes C_000001 owned for the moment, which lets its skin in. Passing
    // true ignores the rental and closes that way again.
    EXPECT_TRUE(Has(unlocks->GetPossibleNewPrizes(false), "S_3"));
    EXPECT_FALSE(Has(unlocks->GetPossibleNewPrizes(true), "S_3"));
}

TEST_F(UnlocksManagerTest, UnlockingOwnsForGoodListsAsNewAndEndsTheRentalOfThatReward) {
    unlocks->currentRental = &Reward("A_0");
    unlocks->Unlock(Reward("A_1"));
    // The comparison is by address, so it relies on Reward returning the same catalogue object for
    // the same id.
    EXPECT_EQ(unlocks->currentRental, &Reward("A_0")) << "another reward's unlock leaves the rental";
    unlocks->Unlock(Reward("A_0"));
    EXPECT_EQ(unlocks->currentRental, nullptr);
    EXPECT_TRUE(unlocks->CheckUnlocked("A_0", true));
    // New items are listed in the order of the unlocks, A_1 before A_0, and ending the rental does
    // not keep A_0 off the list.
    EXPECT_EQ(data().player_newItems->items(), (std::vector<std::optional<std::string>>{"A_1", "A_0"}));
}

TEST_F(UnlocksManagerTest, AnUnlockSurvivesTheAppEndingAndStartingAgain) {
    std::vector<std::string> reported;
    unlocks->OnUnlocked.Add([&](const RewardObject& reward, const std::string&) { reported.push_back(reward.unlockId); });
    unlocks->Unlock(Reward("C_000001"));
    EXPECT_EQ(reported, std::vector<std::string>{"C_000001"});

    save->Load();  // reads the file written by the unlock
    // After loading, the manager must be tied to the loaded collections before it is asked
    // anything. The pointer comparison at the end confirms that it no longer uses those from
    // before.
    unlocks->Reset();
    EXPECT_TRUE(unlocks->CheckUnlocked("C_000001", true));
    EXPECT_FALSE(unlocks->CheckUnlocked("C_000002", true));
    EXPECT_TRUE(data().player_newItems->Contains("C_000001"));
    EXPECT_EQ(unlocks->unlocksDictionary, data().player_unlocks);
}

TEST_F(UnlocksManagerTest, UnlockAllOwnsEveryRewardAndSavesIt) {
    unlocks->UnlockAll();
    EXPECT_TRUE(unlocks->GetAllLocked().empty());
    // Reading the file back makes the second check depend on what UnlockAll wrote, not on what is
    // still in memory.
    save->Load();
    unlocks->Reset();
    EXPECT_TRUE(unlocks->GetAllLocked().empty());
}

TEST_F(UnlocksManagerTest, CoinsAndUnknownIdsAreNeverOwned) {
    LogCapture log;
    ASSERT_FALSE(unlocks->coins.empty());
    const CoinRewardObject& coins = *unlocks->coins.front();
    // Even as the current rental, which makes other rewards count as owned, a coin reward has to
    // be reported as not owned.
    unlocks->currentRental = &coins;
    EXPECT_FALSE(unlocks->CheckUnlocked(coins, false));
    // Unlocking coins must leave no trace: no entry among the unlocks and nothing in the list of
    // new items.
    unlocks->Unlock(coins);
    EXPECT_FALSE(data().player_unlocks->ContainsKey("COIN_0"));
    EXPECT_TRUE(data().player_newItems->empty());

    EXPECT_FALSE(unlocks->CheckUnlocked("X_404"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unlockable with id 'X_404' does not have any save data."));
    // This is a different case from X_404: the reward is in the catalogue but its entry in the
    // save is gone. The answer is again false, with an error of its own wording.
    data().player_unlocks->Remove("A_0");
    EXPECT_FALSE(unlocks->CheckUnlocked(Reward("A_0")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unlockable '"));
}

TEST_F(UnlocksManagerTest, ASaveFromBeforeARewardExistedGetsItsEntryWithoutLosingWhatIsOwned) {
    // These three lines shape the save of an older catalogue: one reward owned, one without an
    // entry, and one id the catalogue does not know. Reset may only fill the gap, so A_1 comes
    // back as false and the other two stay true.
    data().player_unlocks->Set("C_000001", true);
    data().player_unlocks->Remove("A_1");
    data().player_unlocks->Set("RETIRED_ITEM", true);
    unlocks->Reset();
    EXPECT_TRUE(unlocks->CheckUnlocked("C_000001"));
    ASSERT_TRUE(data().player_unlocks->ContainsKey("A_1"));
    EXPECT_FALSE(unlocks->CheckUnlocked("A_1"));
    EXPECT_TRUE(unlocks->CheckUnlocked("RETIRED_ITEM")) << "an entry the catalogue no longer has is kept";
}

TEST_F(UnlocksManagerTest, EndingARentalTakesOffWhatIsNoLongerOwned) {
    // The rented cube was selected and dressed in its rented skin.
    unlocks->currentRental = &Reward("C_000001");
    data().player_characterSelected = "C_000001";
    (*data().player_characters->Find("C_000001"))->character_skin = "S_3";
    // The default character wears an accessory and a track it does not own.
    auto& spark = **data().player_characters->Find("C_000000");
    spark.character_accessory = "A_1";
    spark.character_track = "T_1";
    int characterResets = 0;
    unlocks->OnCharacterReset.Add([&] { ++characterResets; });

    // Once A_1 is the rental, the cube is neither owned nor rented. ClearRental must then put its
    // skin back to S_2, which it wears when new, and select C_000000 in its place, which is the
    // single reset counted below.
    unlocks->currentRental = &Reward("A_1");  // a new rental replaces the cube
    unlocks->ClearRental();
    const auto& cube = **data().player_characters->Find("C_000001");
    EXPECT_EQ(cube.character_skin, std::optional<std::string>("S_2"));
    EXPECT_EQ(data().player_characterSelected, std::optional<std::string>("C_000000"));
    EXPECT_EQ(characterResets, 1);
    // The rented accessory stays on; the unowned track goes back to the default.
    EXPECT_EQ(spark.character_accessory, std::optional<std::string>("A_1"));
    EXPECT_EQ(spark.character_track, std::optional<std::string>("T_0"));

    // With no rental left, A_1 has no claim to stay on. There is no default accessory to go back
    // to, so the slot becomes empty, unlike the track, which returned to T_0.
    unlocks->currentRental = nullptr;
    unlocks->ClearRental();
    EXPECT_EQ(spark.character_accessory, std::nullopt);
    EXPECT_EQ(characterResets, 1) << "the default character is owned";
}

// Builds on EngineTest instead of RewardTest, so no save is set up before the manager starts.
class UnlocksWithoutSaveTest : public EngineTest {};

TEST_F(UnlocksWithoutSaveTest, EverythingIsLockedAndNothingBreaksWhenThereIsNoSave) {
    LogCapture log;
    auto* unlocks = Create("UnlocksManager")->AddComponent<UnlocksManager>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no save data"));
    ASSERT_FALSE(unlocks->characters.empty());
    const RewardObject& spark = *unlocks->characters.front();
    EXPECT_FALSE(unlocks->CheckUnlocked(spark));
    // Each of these calls would normally write to the save. Here they have to return without
    // effect, which the following checks confirm: the character is still locked, and the locked
    // list is as long as the whole catalogue.
    unlocks->Unlock(spark);
    unlocks->UnlockAll();
    unlocks->ClearRental();
    EXPECT_FALSE(unlocks->CheckUnlocked(spark));
    EXPECT_EQ(unlocks->GetAllLocked().size(), unlocks->GetAllRewards().size());
}

class UnlocksShippedCatalogueTest : public RewardTest {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which is where the choice of catalogue takes effect.
        useShippedCatalogue = true;
        RewardTest::SetUp();
    }
};

TEST_F(UnlocksShippedCatalogueTest, CollectorProgressFollowsTheOwnedCharacters) {
    ASSERT_EQ(unlocks->characters.size(), 12u);
    std::vector<float> progress;
    unlocks->OnCollectorProgress.Add([&](float percent) { progress.push_back(percent); });
    unlocks->Unlock(*unlocks->characters[1]);
    unlocks->Unlock(*unlocks->characters[2]);
    // Each character adds 10 points, so the percentage is not a plain share of the twelve
    // characters: that would grow by about 8.3 each time and give 16.7 for two of them.
    EXPECT_EQ(progress, (std::vector<float>{20.0f, 30.0f}));
    unlocks->Unlock(*unlocks->tracks[1]);
    EXPECT_EQ(progress.size(), 2u) << "only characters count";
    unlocks->UnlockAll();
    // Only the last report is checked, so it does not matter how many reports UnlockAll sends on
    // the way to 100.
    EXPECT_FLOAT_EQ(progress.back(), 100.0f);
}

// Sets up four bundles and a fresh save, in that order, before Reset. The base SetUp has already
// run a first start without these bundles, so the save is replaced to make Reset treat this as a
// new one. The bundles are members because the manager holds plain pointers to them throughout the
// test.
class UnlocksBundleTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        starter = {"B_0", "flightBundle", false, {&Reward("T_1")}};
        premium = {"B_1", "characterBundle", true, {&Reward("C_000002"), &Reward("S_5")}};
        halloween = {"B_2", "halloweenBundle", false, {&Reward("A_0"), &Reward("A_1")}};
        fruity = {"B_3", "fruityBundle", false, {&Reward("C_000001")}};
        unlocks->bundles = {&starter, &premium, &halloween, &fruity};
        save->saveData = std::make_unique<SaveData>();  // a first start with these bundles
        // A pick that lies years back means the week is over, so Reset has to choose a bundle.
        data().lastBundlePicked = DateTime::Local(2000, 1, 1);
        unlocks->Reset();
    }
    RewardBundle starter, premium, halloween, fruity;
};

TEST_F(UnlocksBundleTest, APremiumBundleIsOwnedFromTheFirstStartAndTheNextIncompleteBundleIsOffered) {
    EXPECT_TRUE(unlocks->CheckUnlocked("C_000002"));
    EXPECT_TRUE(unlocks->CheckUnlocked("S_5"));
    // B_0 is passed over although T_1 is not owned, and B_1 is complete because its premium
    // rewards came with the first start. That leaves B_2, whose two accessories are both missing.
    EXPECT_EQ(unlocks->currentBundle, &halloween);
    EXPECT_EQ(data().currentBundleID, std::optional<std::string>("B_2"));
    ASSERT_TRUE(data().player_bundles->ContainsKey("B_2"));
    EXPECT_FALSE(*data().player_bundles->Find("B_2"));
    ASSERT_TRUE(data().player_bundles->ContainsKey("B_1"));
    EXPECT_TRUE(*data().player_bundles->Find("B_1")) << "the premium bundle is complete";
    EXPECT_EQ(unlocks->bundlesDictionary, data().player_bundles);

    // Within the week the offer stays, read back from the save.
    unlocks->currentBundle = nullptr;
    unlocks->BundlesSetup();
    EXPECT_EQ(unlocks->currentBundle, &halloween);
}

TEST_F(UnlocksBundleTest, AfterAWeekThePartlyOwnedBundleWithTheMostMissingIsOfferedAgain) {
    unlocks->Unlock(Reward("A_0"));
    // Gives B_3 an entry marked incomplete, so that it competes with B_2. Owning A_0 leaves B_2
    // with one of its two rewards missing, the same number as B_3.
    data().player_bundles->Set("B_3", false);
    // The pick made in SetUp would hold for a week, so the date is moved back again to force a new
    // choice.
    data().lastBundlePicked = DateTime::Local(2000, 1, 1);
    unlocks->BundlesSetup();
    // B_2 misses one reward, B_3 misses one: the first wins the tie.
    EXPECT_EQ(unlocks->currentBundle, &halloween);
    unlocks->Unlock(halloween);
    EXPECT_TRUE(*data().player_bundles->Find("B_2"));
    // For a bundle CheckUnlocked returns a number. It is 1 here although the bundle has two
    // rewards, so it does not count the rewards owned.
    EXPECT_EQ(unlocks->CheckUnlocked(halloween), 1);
    EXPECT_EQ(unlocks->CheckUnlocked(starter), 0) << "a bundle that was never listed counts nothing";
}

TEST_F(UnlocksManagerTest, ARewardNameIsTheCurrentLanguagesTextOrElseTheEnglishOne) {
    // Only bowtie has a text in the current language; any other label gives an empty string. That
    // is what sends wizard to the English text and logs it as missing.
    RewardLabels::current = [](std::string_view label) { return label == "bowtie" ? std::string("Noeud papillon") : std::string(); };
    RewardLabels::english = [](std::string_view label) { return "EN:" + std::string(label); };
    LogCapture log;
    EXPECT_EQ(Reward("A_0").RewardName(), "Noeud papillon");
    EXPECT_EQ(Reward("A_0").GetEnglishRewardName(), "EN:bowtie");
    EXPECT_EQ(Reward("A_1").RewardName(), "EN:wizard");
    EXPECT_TRUE(log.Contains("Missing : wizard"));
    // Both hooks are static and would carry over into later tests. The checks above use EXPECT, so
    // a failed one still lets the test get here.
    RewardLabels::current = nullptr;
    RewardLabels::english = nullptr;
}

}  // namespace
}  // namespace zk::testing

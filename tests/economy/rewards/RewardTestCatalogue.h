/*
 * Gives the reward tests a fixed catalogue and a fixture that starts the managers on it. SetUp
 * writes the JSON texts as files below the test's data directory, points the unlocks manager's
 * static directory there, and only then creates the save manager and the unlocks manager. Tests
 * look rewards up by id with Reward and change the live save through data.
 */
#pragma once
#include "economy/RewardsManager.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/FileUtil.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <string>

namespace zk::testing {

// A small catalogue: C_000000 (Free) with a Free and a Common skin; C_000001 (Common) and C_000002 (Legendary),
// each with a Free default skin and one more; a Free, a Common and a Premium track; three accessories.
inline const char* TEST_TRACKS = R"([
 {"id": "T_0", "label": "chargeUp", "tier": "Free", "bgm": "Main_Theme", "shieldBgm": "Shielded_Main_Theme"},
 {"id": "T_1", "label": "factory", "tier": "Common", "price": [10, 0, 0, 0], "bgm": "Factory"},
 {"id": "T_2", "label": "collaboration", "tier": "Premium", "bgm": "Collaboration"}
])";
inline const char* TEST_ACCESSORIES = R"([
 {"id": "A_0", "label": "bowtie", "tier": "Common", "themes": ["All", "Face"]},
 {"id": "A_1", "label": "wizard", "tier": "Rare", "themes": ["All", "Hats"]},
 {"id": "A_2", "label": "tie", "tier": "Free"}
])";
inline const char* TEST_CHARACTERS = R"([
 {"id": "C_000000", "label": "spark", "tier": "Free", "defaultTrack": "T_0", "skins": [
   {"id": "S_0", "label": "spark", "tier": "Free"}, {"id": "S_1", "label": "ice_spark", "tier": "Common"}]},
 {"id": "C_000001", "label": "cube", "tier": "Common", "defaultTrack": "T_0", "skins": [
   {"id": "S_2", "label": "cube", "tier": "Free"}, {"id": "S_3", "label": "dice_cube", "tier": "Epic"}]},
 {"id": "C_000002", "label": "pig", "tier": "Legendary", "defaultTrack": "T_0", "skins": [
   {"id": "S_4", "label": "pig", "tier": "Free"}, {"id": "S_5", "label": "roasted_pig", "tier": "Legendary"}]}
])";
inline const char* TEST_COINS = R"([{"id": "COIN_0", "label": "coinRewardLow", "tier": "Common", "color": "Green", "amount": 100}])";

/// A save manager and an unlocks manager on a fresh save, reading the small catalogue (or the shipped one).
class RewardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string dir = JoinPath(dataDir(), "catalogue");
        std::filesystem::create_directories(dir);
        WriteFileAtomic(JoinPath(dir, "tracks.json"), TEST_TRACKS);
        WriteFileAtomic(JoinPath(dir, "accessories.json"), TEST_ACCESSORIES);
        WriteFileAtomic(JoinPath(dir, "characters.json"), TEST_CHARACTERS);
        WriteFileAtomic(JoinPath(dir, "coins.json"), TEST_COINS);
        // An empty path selects the shipped catalogue. The directory must be set before the
        // unlocks manager is added, because tests use its rewards right after AddComponent,
        // without a Step.
        UnlocksManager::catalogueDirectory = useShippedCatalogue ? std::string() : dir;
        // The save manager comes first: the unlocks manager works on the collections of its save
        // and logs an error when there is none.
        save = Create("SaveManager")->AddComponent<SaveManager>();
        unlocks = Create("UnlocksManager")->AddComponent<UnlocksManager>();
    }
    void TearDown() override {
        // The directory is static and would otherwise carry over into the next test.
        UnlocksManager::catalogueDirectory.clear();
        EngineTest::TearDown();
    }

    const RewardObject& Reward(std::string_view id) const {
        const RewardObject* reward = unlocks->GetUnlockWithID(id);
        // A mistyped id ends the test with its name instead of a null dereference.
        if (!reward) throw std::runtime_error("no reward " + std::string(id));
        return *reward;
    }
    // Follows the pointer anew on each call, since a test may put another SaveData in its place
    // and a kept reference would then dangle.
    SaveData& data() const { return *save->saveData; }

    // SetUp reads this, so a derived fixture has to set it in its constructor or before calling
    // the base SetUp.
    bool useShippedCatalogue = false;
    SaveManager* save = nullptr;
    UnlocksManager* unlocks = nullptr;
};

}  // namespace zk::testing

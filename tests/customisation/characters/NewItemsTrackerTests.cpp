/*
 * Checks how NewItemsTracker turns the list of new ids into five markers and a list of reward
 * kinds. The fixture gives each marker an object of its own; a test fills unlocks->newItems, picks
 * the character on show and calls UpdateNewItemsList before reading the markers. Markers for skins
 * and for the character itself depend on who is on show, while those for music and accessories do
 * not.
 */
#include "customisation/CharacterManager.h"
#include "customisation/NewItemsTracker.h"
#include "platform/core/GameObject.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <gtest/gtest.h>

#include <array>

namespace zk::testing {
namespace {

class NewItemsTrackerTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // The roster is not handed to the tracker. The tests steer it only through
        // SetCurrentCharacter.
        roster = Create("CharacterManager")->AddComponent<CharacterManager>();
        tracker = Create("CharacterScreen")->AddComponent<NewItemsTracker>();
        tracker->musicTab = Create("MusicMarker");
        tracker->accessoriesTab = Create("AccessoriesMarker");
        tracker->characterSelectButton = Create("SelectMarker");
        tracker->skins = Create("SkinsMarker");
        tracker->accessories = Create("AccessoryMarker");
    }
    NewItemsTracker* tracker = nullptr;
    CharacterManager* roster = nullptr;
};

TEST_F(NewItemsTrackerTest, MarkersShowWhatIsNewForTheCurrentCharacter) {
    struct Case {
        const char* name;
        const char* current;
        std::vector<std::string> newItems;
        // music, accessories tab, character select, skins, accessories
        std::array<bool, 5> shown;
        // Each kind is expected once, even when two new accessories share it, and the comparison
        // depends on the order.
        std::vector<RewardType> kinds;
    };
    // The skin S_3 belongs to C_000001, so it lights the accessories tab and the skins marker
    // there, and gives neither marker nor kind for C_000000. A new character differs: with
    // C_000002 new and C_000000 on show no marker lights, yet the kind Character is listed. Ids
    // that match no reward in the list are ignored.
    const Case cases[] = {
        {"nothing new", "C_000000", {}, {false, false, false, false, false}, {}},
        {"a skin of another character", "C_000000", {"S_3"}, {false, false, false, false, false}, {}},
        {"a skin of the current character", "C_000001", {"S_3"}, {false, true, false, true, false}, {RewardType::Skin}},
        {"an accessory and a track",
         "C_000000",
         {"A_0", "T_1", "A_1"},
         {true, true, false, false, true},
         {RewardType::Accessory, RewardType::Track}},
        {"another character", "C_000000", {"C_000002"}, {false, false, false, false, false}, {RewardType::Character}},
        {"the current character", "C_000002", {"C_000001", "C_000002"}, {false, false, true, false, false}, {RewardType::Character}},
        {"ids no reward has", "C_000000", {"GONE", "COIN_0"}, {false, false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        // All markers are switched on first, so an expected false shows that the update turned the
        // marker off and did not merely leave it alone.
        for (GameObject* marker :
             {tracker->musicTab, tracker->accessoriesTab, tracker->characterSelectButton, tracker->skins, tracker->accessories})
            marker->SetActive(true);
        roster->SetCurrentCharacter(c.current, false);
        // The cases share one tracker and one list, so ids from the case before must go first.
        unlocks->newItems->Clear();
        for (const std::string& id : c.newItems) unlocks->newItems->Add(id);
        tracker->UpdateNewItemsList();
        const std::array<bool, 5> shown{tracker->musicTab->activeSelf(), tracker->accessoriesTab->activeSelf(),
                                        tracker->characterSelectButton->activeSelf(), tracker->skins->activeSelf(),
                                        tracker->accessories->activeSelf()};
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(tracker->newRewardTypes, c.kinds) << c.name;
    }
}

TEST_F(NewItemsTrackerTest, TheMarkersFollowTheCharacterOnShowNotTheSavedChoice) {
    for (const char* id : {"C_000001", "C_000002"}) unlocks->Unlock(Reward(id));
    // Unlocking puts an id on the list of new items by itself, so the list is emptied before the
    // two ids under test are added.
    unlocks->newItems->Clear();
    unlocks->newItems->Add("S_3");
    unlocks->newItems->Add("C_000002");
    // The second argument decides whether the choice is saved: C_000000 is stored here, while the
    // later calls with false only browse. The last check of this test finds C_000000 still in the
    // save.
    roster->SetCurrentCharacter("C_000000", true);
    roster->SetCurrentCharacter("C_000001", false);
    tracker->UpdateNewItemsList();
    EXPECT_TRUE(tracker->skins->activeSelf()) << "the new skin belongs to the character browsed to";
    EXPECT_FALSE(tracker->characterSelectButton->activeSelf());
    roster->SetCurrentCharacter("C_000002", false);
    tracker->UpdateNewItemsList();
    EXPECT_FALSE(tracker->skins->activeSelf());
    EXPECT_TRUE(tracker->characterSelectButton->activeSelf()) << "the character on show is itself new";
    EXPECT_EQ(data().player_characterSelected, std::optional<std::string>("C_000000"));
}

// The test adds nothing to the list by hand: Unlock alone must make T_1 new. Removing the id
// changes the marker at the next update, hence the second call.
TEST_F(NewItemsTrackerTest, AnUnlockMarksItsKindUntilTheIdLeavesTheList) {
    unlocks->Unlock(Reward("T_1"));
    tracker->UpdateNewItemsList();
    EXPECT_TRUE(tracker->musicTab->activeSelf());
    unlocks->newItems->Remove("T_1");
    tracker->UpdateNewItemsList();
    EXPECT_FALSE(tracker->musicTab->activeSelf());
}

}  // namespace
}  // namespace zk::testing

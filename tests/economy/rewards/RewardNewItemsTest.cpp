/*
 * Drives the new item tracker against the small catalogue and checks which of its five marker
 * objects are switched on, and how a reward chooses its display name. The fixture gives the
 * tracker plain objects as markers, so a test can read their activeSelf directly. A test changes
 * the new item list or the selected character first and then calls UpdateNewItemsList by hand,
 * since that call brings the markers and newRewardTypes up to date.
 */
#include "economy/NewItemsTracker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <gtest/gtest.h>

#include <array>

namespace zk::testing {
namespace {

class RewardNewItemsTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // The base set-up has already run here, so the save and unlocks managers exist before the
        // tracker is added.
        tracker = Create("CharacterScreen")->AddComponent<NewItemsTracker>();
        tracker->musicTab = Create("MusicMarker");
        tracker->accessoriesTab = Create("AccessoriesMarker");
        tracker->characterSelectButton = Create("SelectMarker");
        tracker->skins = Create("SkinsMarker");
        tracker->accessories = Create("AccessoryMarker");
    }
    NewItemsTracker* tracker = nullptr;
};

TEST_F(RewardNewItemsTest, MarkersShowWhatIsNewForTheCurrentCharacter) {
    struct Case {
        const char* name;
        const char* selected;
        std::vector<std::string> newItems;
        // music, accessories tab, character select, skins, accessories
        std::array<bool, 5> shown;
        std::vector<RewardType> kinds;
    };
    // S_3 belongs to C_000001: with that character selected it lights the accessories tab and the
    // skins marker, with C_000000 it lights nothing and adds no kind. The ids A_0, T_1, A_1 give
    // Accessory and Track once each, in order of first appearance.
    const Case cases[] = {
        {"nothing new", "C_000000", {}, {false, false, false, false, false}, {}},
        {"a skin of another character", "C_000000", {"S_3"}, {false, false, false, false, false}, {}},
        {"a skin of the current character", "C_000001", {"S_3"}, {false, true, false, true, false}, {RewardType::Skin}},
        {"an accessory and a track", "C_000000", {"A_0", "T_1", "A_1"}, {true, true, false, false, true},
         {RewardType::Accessory, RewardType::Track}},
        {"another character", "C_000000", {"C_000002"}, {false, false, false, false, false}, {RewardType::Character}},
        {"the current character", "C_000002", {"C_000001", "C_000002"}, {false, false, true, false, false}, {RewardType::Character}},
        {"ids no reward has", "C_000000", {"GONE", "COIN_0"}, {false, false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        // Each marker starts switched on, so an expected false shows that the tracker turned it
        // off.
        for (GameObject* marker : {tracker->musicTab, tracker->accessoriesTab, tracker->characterSelectButton, tracker->skins, tracker->accessories})
            marker->SetActive(true);
        data().player_characterSelected = c.selected;
        // The list lives as long as the fixture, so ids of the previous row would otherwise count
        // in this one.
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

TEST_F(RewardNewItemsTest, AnUnlockMarksItsKindUntilTheIdLeavesTheList) {
    // Unlock puts T_1 in newItems itself, so the test doesn't add it.
    unlocks->Unlock(Reward("T_1"));
    tracker->UpdateNewItemsList();
    EXPECT_TRUE(tracker->musicTab->activeSelf());
    unlocks->newItems->Remove("T_1");
    tracker->UpdateNewItemsList();
    EXPECT_FALSE(tracker->musicTab->activeSelf());
}

TEST_F(RewardNewItemsTest, ARewardNameIsTheCurrentLanguagesTextOrElseTheEnglishOne) {
    // The current language knows only bowtie. For wizard it returns an empty text, which makes
    // RewardName fall back to the English lookup and log the missing label.
    RewardLabels::current = [](std::string_view label) { return label == "bowtie" ? std::string("Noeud papillon") : std::string(); };
    RewardLabels::english = [](std::string_view label) { return "EN:" + std::string(label); };
    LogCapture log;
    EXPECT_EQ(Reward("A_0").RewardName(), "Noeud papillon");
    EXPECT_EQ(Reward("A_0").GetEnglishRewardName(), "EN:bowtie");
    EXPECT_EQ(Reward("A_1").RewardName(), "EN:wizard");
    EXPECT_TRUE(log.Contains("Missing : wizard"));
    // These hooks are shared by the whole test program, so they are cleared before another test
    // can reach them.
    RewardLabels::current = nullptr;
    RewardLabels::english = nullptr;
}

}  // namespace
}  // namespace zk::testing

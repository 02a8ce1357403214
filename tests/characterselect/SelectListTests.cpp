/*
 * Drives the character select screen by opening tabs, changing themes and switching toggles, then
 * checks what is listed, locked, worn, saved and pointed at. Each test calls Boot with a tutorial
 * step before anything else, and the lists and entries can be read once a tab is open. A pick goes
 * from the entry's toggle to the selected character data, the rig and the save. The expected ids
 * and counts come from the game's item data, so adding or moving an item there changes them.
 */
#include "characterselect/ItemTogglePrefab.h"
#include "characterselect/PurchasePopup.h"
#include "characterselect/ThemeButtonPrefab.h"
#include "customisation/CharacterRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "shell/TutorialPointer.h"
#include "tests/characterselect/SelectTestSupport.h"

#include <algorithm>

namespace zk {
namespace {

using testing::SelectTest;

class SelectLists : public SelectTest {
protected:
    // Gives the ids in list order, so tests can compare the sorting too. The list index is
    // checked, and one out of range throws.
    std::vector<std::string> IdsOf(size_t list) const {
        std::vector<std::string> ids;
        for (const RewardObject* r : screen->themedRewardsList.at(list)) ids.push_back(r->unlockId);
        return ids;
    }
    // Looks among the items first and then among the tracks, and gives null for an id that is not
    // listed. Tests look an entry up again after opening a tab or theme and do not keep the old
    // pointer.
    ItemTogglePrefab* Entry(const std::string& id) const {
        for (ItemTogglePrefab* e : screen->ItemEntries())
            if (e->unlockId == id) return e;
        for (ItemTogglePrefab* e : screen->TrackEntries())
            if (e->unlockId == id) return e;
        return nullptr;
    }
    bool Scrolls() const { return screen->itemSelectScroll->vertical; }
    /// Records where the tutorial pointer was sent.
    void WatchPointer() {
        // The hook is static and holds this fixture's address, so it may be called only while the
        // fixture lives. The delay is ignored, and a call is recorded at once.
        CharacterSelect::pointAtRect = [this](RectTransform& rect, bool positiveSlope, float) {
            pointed.emplace_back(&rect, positiveSlope);
        };
    }
    // Targets in the order of the calls, each with its slope flag. Tests read the last one, and
    // clear the list to tell a new call from earlier ones.
    std::vector<std::pair<RectTransform*, bool>> pointed;
};

TEST_F(SelectLists, ThemedListsKeepThemesWithItemsSortedByTierThenFirstLetter) {
    Boot(TutorialStep::Complete, {});
    screen->OnTabSelected(CustomSelectState::Accessory);
    // Themes All, Face, Hats, Eyewear, Footwear, Halloween: no accessory is for feet or Halloween.
    ASSERT_EQ(screen->themedRewardsList.size(), 4u);
    // One button for each list that was kept. Empty themes are dropped and the rest move up, so
    // here 0 is All, 1 Face, 2 Hats and 3 Eyewear.
    EXPECT_EQ(screen->ThemeButtons().size(), 4u);
    // Not the plain sum of the 4, 9 and 8 below: the disguise is in both Face and Eyewear, and the
    // full list also has the entry for wearing nothing.
    EXPECT_EQ(IdsOf(0).size(), 21u);
    EXPECT_EQ(IdsOf(0).front(), "A_NONE") << "the free entry that wears nothing leads the list";
    // The highest id comes first here, which shows that ids do not decide the order.
    EXPECT_EQ(IdsOf(1), (std::vector<std::string>{"A_000003", "A_000000", "A_000001", "A_000002"}))
        << "Common apron, bowtie, zigzag, then the Rare disguise";
    EXPECT_EQ(IdsOf(2).size(), 9u);
    const auto eyewear = IdsOf(3);
    EXPECT_EQ(eyewear.size(), 8u);
    EXPECT_NE(std::find(eyewear.begin(), eyewear.end(), "A_000002"), eyewear.end()) << "the two-theme disguise is listed under both";
    EXPECT_EQ(screen->ItemEntries().size(), 21u) << "the first theme is shown";
}

TEST_F(SelectLists, TheGridScrollsOnlyAfterTheTutorialAndOverEightItems) {
    struct Case {
        TutorialStep step;
        int theme;
        bool scrolls;
    };
    // Eight items stay still and nine scroll, which pins the limit from both sides. The last case
    // shows the same list as the one before it, so only the tutorial step can make the difference.
    const Case cases[] = {{TutorialStep::Complete, 2, true},   // nine hats
                          {TutorialStep::Complete, 3, false},  // eight eyewear
                          {TutorialStep::Complete, 0, true},
                          {TutorialStep::CharacterSelectEnd, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "theme " << c.theme << " step " << static_cast<int>(c.step));
        // Each case needs its own boot, because the tutorial step is given there.
        TearDown();
        SetUp();
        Boot(c.step, {});
        screen->OnTabSelected(CustomSelectState::Accessory);
        screen->OnChangeTheme(c.theme);
        EXPECT_EQ(Scrolls(), c.scrolls);
        EXPECT_EQ(screen->itemSelectScrollBar->activeSelf(), c.scrolls);
    }
}

TEST_F(SelectLists, DuringTheTutorialOnlyTheFirstThemeButtonExists) {
    Boot(TutorialStep::CharacterSelectStart, {});
    screen->OnTabSelected(CustomSelectState::Accessory);
    // The tutorial holds back only the buttons. All four lists are still built, so the number of
    // lists and the number of buttons may differ.
    EXPECT_EQ(screen->themedRewardsList.size(), 4u);
    EXPECT_EQ(screen->ThemeButtons().size(), 1u);
}

TEST_F(SelectLists, SkinsListOnlyTheCharacterOnShowAndATheThemeButtonSwitchesTheGrid) {
    Boot(TutorialStep::Complete, {});
    screen->OnTabSelected(CustomSelectState::Skins);
    std::vector<std::string> shown;
    for (ItemTogglePrefab* e : screen->ItemEntries()) shown.push_back(e->unlockId);
    EXPECT_EQ(shown, (std::vector<std::string>{"S_000000", "S_000001", "S_000002"}));
    ASSERT_EQ(screen->ThemeButtons().size(), 2u) << "All and Halloween";
    // Index 1 is Halloween on this tab, while on the accessory tab it is Face. The index counts
    // the themes that have items in the open tab.
    ThemeButtonPrefab* halloween = screen->ThemeButtons()[1];
    halloween->toggle->SetIsOn(true);
    shown.clear();
    // Read again, because switching the theme changes which entries the grid holds.
    for (ItemTogglePrefab* e : screen->ItemEntries()) shown.push_back(e->unlockId);
    EXPECT_EQ(shown, (std::vector<std::string>{"S_000001"})) << "the cube's Halloween skin is left out";
    EXPECT_EQ(screen->currentThemeIndex, 1);
    // The theme buttons exclude each other: switching one on switches the first one off.
    EXPECT_FALSE(screen->ThemeButtons()[0]->toggle->isOn());
}

TEST_F(SelectLists, TappingAnOwnedItemWearsAndRecordsItWhileALockedOneOnlyOffersItself) {
    Boot(TutorialStep::Complete, {});
    // Unlocked before the tab opens, so the list already shows the item as owned and new.
    unlocks().Unlock(*unlocks().GetUnlockWithID("A_000001"));
    screen->OnTabSelected(CustomSelectState::Accessory);
    screen->OnChangeTheme(1);
    ItemTogglePrefab* owned = Entry("A_000001");
    ItemTogglePrefab* locked = Entry("A_000000");
    ASSERT_TRUE(owned && locked);
    EXPECT_TRUE(owned->newIndicator->activeSelf());
    EXPECT_FALSE(owned->isLocked);
    EXPECT_TRUE(locked->isLocked);
    EXPECT_TRUE(locked->locked->activeSelf());

    // Switching the toggle on stands for the player's tap. The checks after it follow the pick
    // through the selected data, the rig, the save and the new mark.
    owned->toggle->SetIsOn(true);
    EXPECT_EQ(screen->selectedCharData.character_accessory, std::optional<std::string>("A_000001"));
    EXPECT_EQ(screen->CurrentRig()->EquippedAccessory()->unlockId, "A_000001");
    const auto* worn = save().player_characters->Find("C_000000");
    // The lookup can give null and so can the value it points to, so both are tested before the
    // accessory is read.
    ASSERT_TRUE(worn && *worn);
    EXPECT_EQ((*worn)->character_accessory, std::optional<std::string>("A_000001")) << "recorded in the save at once";
    EXPECT_FALSE(unlocks().newItems->Contains("A_000001"));
    EXPECT_FALSE(owned->newIndicator->activeSelf());
    // Despite their name these are colours, and entry 1 is the one for a picked item. Only the
    // green channel is compared.
    EXPECT_EQ(screen->closeButtons[0]->color.g, screen->closeButtonSprites[1].g) << "the close button says an item was picked";

    locked->buyButton->Press();
    ASSERT_TRUE(PurchasePopup::instance->IsOpen());
    EXPECT_EQ(PurchasePopup::instance->targetReward->unlockId, "A_000000");
    // The popup is still open here, so the locked item is on offer while the selection keeps the
    // owned one.
    EXPECT_EQ(screen->selectedCharData.character_accessory, std::optional<std::string>("A_000001")) << "trying on records nothing";
}

// Wearing nothing is an entry with an id of its own. Taking an accessory off therefore records
// A_NONE and does not leave the field empty.
TEST_F(SelectLists, TheNoneEntryIsWornWhenNothingIsAndTakesTheAccessoryOff) {
    Boot(TutorialStep::Complete, {});
    unlocks().Unlock(*unlocks().GetUnlockWithID("A_000001"));
    screen->OnTabSelected(CustomSelectState::Accessory);
    ASSERT_TRUE(Entry("A_NONE"));
    EXPECT_FALSE(Entry("A_NONE")->isLocked) << "owned from the first start";
    EXPECT_TRUE(Entry("A_NONE")->toggle->isOn()) << "the character wears nothing yet";

    Entry("A_000001")->toggle->SetIsOn(true);
    // Shows that something was worn. Without it the check for an empty rig further down would pass
    // even if no accessory had ever been put on.
    ASSERT_FALSE(screen->CurrentRig()->spawnedAccessories.empty());
    EXPECT_FALSE(Entry("A_NONE")->toggle->isOn());

    Entry("A_NONE")->toggle->SetIsOn(true);
    Step();
    EXPECT_TRUE(screen->CurrentRig()->spawnedAccessories.empty()) << "the accessory is taken off";
    EXPECT_EQ(screen->selectedCharData.character_accessory, std::optional<std::string>("A_NONE"));
    EXPECT_EQ((*save().player_characters->Find("C_000000"))->character_accessory, std::optional<std::string>("A_NONE"));
    EXPECT_FALSE(Entry("A_000001")->toggle->isOn());

    // Opening the tab again has to find the choice from the selected character, not from the
    // toggles of the earlier list.
    screen->OnTabSelected(CustomSelectState::Accessory);
    EXPECT_TRUE(Entry("A_NONE")->toggle->isOn()) << "the list opens on what is worn";
}

TEST_F(SelectLists, TheTrackListMarksTheWornTrackAndPreviewsALockedOneWithoutRecordingIt) {
    Boot(TutorialStep::Complete, {});
    screen->OnTabSelected(CustomSelectState::Track);
    ASSERT_EQ(screen->TrackEntries().size(), 2u);
    EXPECT_TRUE(Entry("T_000000")->toggle->isOn());
    EXPECT_FALSE(Entry("T_000001")->toggle->isOn());
    EXPECT_TRUE(Entry("T_000001")->isLocked);
    // Calls the screen's handler directly for a track that is locked. The selected data must keep
    // T_000000, the track worn before.
    screen->OnChangeItem("T_000001");
    EXPECT_EQ(screen->selectedCharData.character_track, std::optional<std::string>("T_000000"));
}

TEST_F(SelectLists, PickingANewAccessoryMovesTheTutorialOnAndPointsAtTheCloseButton) {
    Boot(TutorialStep::CharacterSelectStart, {});
    WatchPointer();
    // The tutorial points at a new item when the tab opens, so the unlock has to come first.
    unlocks().Unlock(*unlocks().GetUnlockWithID("A_000001"));
    screen->OnTabSelected(CustomSelectState::Accessory);
    ASSERT_FALSE(pointed.empty());
    EXPECT_EQ(pointed.back().first, &RectOf(Entry("A_000001")->gameObject())) << "the new item is pointed at";
    // Drops the calls made on opening, so what is recorded next comes from the pick.
    pointed.clear();
    Entry("A_000001")->toggle->SetIsOn(true);
    EXPECT_EQ(save().tutorialStep, TutorialStep::CharacterSelectEnd);
    ASSERT_FALSE(pointed.empty());
    EXPECT_EQ(pointed.back().first, screen->accessoriesCloseButton);
    EXPECT_TRUE(pointed.back().second);
}

// Uses the real pointer where the test before it only records calls, because the delay and the
// final position show only as time passes.
TEST_F(SelectLists, TheTutorialsHandSettlesOnTheNewItemOnceTheListHasOpenedAndOnTheCloseButtonWithoutOne) {
    Boot(TutorialStep::CharacterSelectStart, {});
    // The hook the tutorial sets: the real pointing hand.
    CharacterSelect::pointAtRect = [](RectTransform& target, bool positiveSlope, float delaySec) {
        if (TutorialPointer* pointer = TutorialPointer::Ensure(target.gameObject().scene()))
            pointer->PointAtRect(target, positiveSlope, delaySec);
    };
    // Corners 0 and 2 lie opposite each other, so their mean is the centre wherever the pivot is.
    auto centre = [](RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    };
    unlocks().Unlock(*unlocks().GetUnlockWithID("A_000001"));
    screen->OnTabSelected(CustomSelectState::Accessory);
    RectTransform& entry = RectOf(Entry("A_000001")->gameObject());
    // A tenth of a second past the delay, so the hand has had time to appear.
    StepSeconds(CharacterSelect::NEW_ENTRY_POINT_DELAY + 0.1f);
    TutorialPointer* pointer = TutorialPointer::instance;
    ASSERT_TRUE(pointer && pointer->IsPointing());
    EXPECT_EQ(pointer->pointedTarget.get(), &entry) << "the new item, not the close button";
    // Gives the list time to finish opening. The hand must then be within half a unit of where the
    // entry came to rest, not where it was when the pointing began.
    StepSeconds(1.0f);
    EXPECT_NEAR(glm::length(Vec2(pointer->pointedAt) - Vec2(centre(entry))), 0.0f, 0.5f) << "where the entry settled";

    // The pick uses up the only new item. When the tab is opened again no entry is left to point
    // at, and the hand goes to the close button.
    Entry("A_000001")->toggle->SetIsOn(true);
    screen->OnClosePopup();
    StepSeconds(0.5f);
    screen->OnTabSelected(CustomSelectState::Accessory);
    StepSeconds(1.0f);
    ASSERT_TRUE(pointer->IsPointing());
    EXPECT_EQ(pointer->pointedTarget.get(), screen->accessoriesCloseButton) << "nothing new is left to try on";
    EXPECT_NEAR(glm::length(Vec2(pointer->pointedAt) - Vec2(centre(*screen->accessoriesCloseButton))), 0.0f, 0.5f);
}

}  // namespace
}  // namespace zk

/*
 * Checks the character select screen as a whole: which tabs and buttons it shows for a given
 * ownership and tutorial step, what the play button does, and how the rental ad, the help window
 * and the back key fit in. Each test boots the scene through SelectTest, presses buttons or calls
 * the screen's handlers, and steps time so that slides and scene changes can happen. Several tests
 * follow the current back button, because lists and the help window take it over and have to hand
 * it back.
 */
#include "characterselect/PurchasePopup.h"
#include "customisation/PlatformDrag.h"
#include "pinball/PinballCaseManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdNetwork.h"
#include "services/AdsManager.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/BackButtonHandler.h"
#include "shell/ExtraInstructions.h"
#include "shell/HelpButton.h"
#include "tests/characterselect/SelectTestSupport.h"
#include "wheel/BonusManager.h"

namespace zk {
namespace {

using testing::SelectTest;

class SelectScreen : public SelectTest {
protected:
    // Registers a scene with a single object under the name that play leaves for, so that leaving
    // the screen has something to load.
    void SetUp() override {
        SelectTest::SetUp();
        SceneManager::RegisterScene("Main", [](Scene& scene) { scene.CreateGameObject("Main Root"); });
    }
    // Both conditions are needed: the panel must count itself as slid in, and its object must be
    // active.
    static bool Shown(AnimatedUIMovement* panel) { return panel->isShown() && panel->gameObject().activeSelf(); }
};

TEST_F(SelectScreen, EntryAfterTheTutorialSlidesInEveryTabAndThePlayButton) {
    Boot(TutorialStep::Complete, {});
    StepSeconds(0.5f);
    for (AnimatedUIMovement* panel : {screen->skinsTab, screen->accessoriesTab, screen->musicTab, screen->playButton})
        EXPECT_TRUE(Shown(panel)) << panel->name();
    EXPECT_FALSE(screen->rentalAdButton->activeSelf()) << "no video is ready";
    EXPECT_TRUE(screen->characterName->gameObject().activeSelf());
    EXPECT_EQ(BackButtonHandler::instance->currentBackButton(), screen->playButtonButton);
}

TEST_F(SelectScreen, OwnedRentedAndLockedCharactersShowTheirButtonsAndTabs) {
    struct Case {
        const char* name;
        bool rented;
        bool owned;
        bool play;
        bool skins;
        bool others;
    };
    // A rental is enough to play and to open accessories and music, but not skins. A locked
    // character loses all three tabs, and the back button appears for returning from it.
    const Case cases[] = {{"owned", false, true, true, true, true},
                          {"rented", true, false, true, false, true},
                          {"locked", false, false, false, false, false}};
    Boot(TutorialStep::Complete, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before ShowCharacter, which ends by setting the screen up again and so picks the
        // rental up. The rented and locked cases show the same C_000001, so this value is all that
        // separates them.
        unlocks().currentRental = c.rented ? unlocks().GetUnlockWithID("C_000001") : nullptr;
        ShowCharacter(c.owned ? "C_000000" : "C_000001");
        EXPECT_EQ(screen->playText->activeSelf(), c.play);
        EXPECT_EQ(screen->buyText->activeSelf(), !c.play);
        EXPECT_EQ(screen->skinsTab->gameObject().activeSelf(), c.skins);
        EXPECT_EQ(screen->accessoriesTab->gameObject().activeSelf(), c.others);
        EXPECT_EQ(screen->musicTab->gameObject().activeSelf(), c.others);
        EXPECT_EQ(screen->backButton->gameObject().activeSelf(), !c.play);
        EXPECT_EQ(BackButtonHandler::instance->currentBackButton(), c.play ? screen->playButtonButton : screen->backButton);
    }
}

TEST_F(SelectScreen, PlayWithALockedCharacterOffersItInsteadOfLeaving) {
    Boot(TutorialStep::Complete, {});
    ShowCharacter("C_000001");
    screen->OnPlayButton();
    // The test that does leave for "Main" waits the same three steps, so finding the screen still
    // here means that no scene change was under way.
    Step(3);
    ASSERT_NE(CharacterSelect::instance, nullptr) << "the screen stays";
    EXPECT_TRUE(PurchasePopup::instance->IsOpen());
    EXPECT_EQ(PurchasePopup::instance->targetReward->unlockId, "C_000001");
    EXPECT_FALSE(CharacterPlatformHolder::canSpin) << "the carousel waits while the popup is open";
    PurchasePopup::instance->closeButton->Press();
    // No time is stepped after the press, so the carousel has to be released by the closing itself
    // and not by the end of an animation.
    EXPECT_TRUE(CharacterPlatformHolder::canSpin);
    screen->backButton->Press();
    StepSeconds(0.3f);
    EXPECT_EQ(CharacterManager::instance->currentCharacter.charId, "C_000000") << "back turns to the saved choice";
}

TEST_F(SelectScreen, PressesDuringACarouselDragAreDropped) {
    Boot(TutorialStep::Complete, {});
    ShowCharacter("C_000001");
    // The flag is set by hand in place of a real drag. The same OnPlayButton call fails with it
    // and works without it, which shows that the flag is what blocks the press.
    screen->platformDrag->isDragging = true;
    screen->OnPlayButton();
    screen->OnTabSelected(CustomSelectState::Track);
    EXPECT_FALSE(PurchasePopup::instance->IsOpen());
    EXPECT_EQ(screen->currentState, CustomSelectState::None);
    screen->platformDrag->isDragging = false;
    screen->OnPlayButton();
    EXPECT_TRUE(PurchasePopup::instance->IsOpen());
}

TEST_F(SelectScreen, PlaySavesWhatTheCharacterWearsAndLeavesForTheRun) {
    Boot(TutorialStep::Complete, {});
    // The character has to be owned, otherwise play would open the purchase popup instead of
    // leaving. The skin unlocked next is one of this character's own.
    unlocks().Unlock(*unlocks().GetUnlockWithID("C_000001"));
    unlocks().Unlock(*unlocks().GetUnlockWithID("S_000006"));
    ShowCharacter("C_000001");
    screen->OnTabSelected(CustomSelectState::Skins);
    screen->OnChangeItem("S_000006");
    screen->OnClosePopup();
    // Puts a different character in the save, so that finding C_000001 there afterwards proves
    // that the play press wrote it. The save is read before any step, so the writing has to happen
    // within the press.
    save().player_characterSelected = "C_000000";
    screen->OnPlayButton();
    EXPECT_EQ(save().player_characterSelected, std::optional<std::string>("C_000001"));
    const auto* worn = save().player_characters->Find("C_000001");
    ASSERT_TRUE(worn && *worn);
    EXPECT_EQ((*worn)->character_skin, std::optional<std::string>("S_000006"));
    EXPECT_EQ(CharacterManager::instance->currentCharacter.skin->unlockId, "S_000006");
    // The scene change completes in later steps. From here on the fixture's screen pointer is out
    // of date and must not be used.
    Step(3);
    EXPECT_EQ(CharacterSelect::instance, nullptr) << "\"Main\" replaced the screen";
}

TEST_F(SelectScreen, TheTutorialShowsOnlyTheAccessoriesTabUntilAnItemIsPickedAndCompletesOnPlay) {
    Boot(TutorialStep::CharacterSelectStart, {});
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(screen->accessoriesTab));
    EXPECT_FALSE(Shown(screen->playButton));
    EXPECT_FALSE(Shown(screen->skinsTab));
    screen->OnTabSelected(CustomSelectState::Accessory);
    screen->OnClosePopup();
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(screen->accessoriesTab)) << "closing at the first step brings back only the accessories tab";
    EXPECT_FALSE(Shown(screen->playButton));
    EXPECT_FALSE(screen->rentalAdButton->activeSelf());

    // Moves the tutorial on directly in the save, as if an item had been picked. Opening and
    // closing the list then makes the screen choose its panels by the new step.
    save().tutorialStep = TutorialStep::CharacterSelectEnd;
    screen->OnTabSelected(CustomSelectState::Accessory);
    screen->OnClosePopup();
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(screen->playButton));
    EXPECT_FALSE(Shown(screen->musicTab));

    // The cases the tutorial's pinball emptied are filled again when the tutorial completes here.
    PinballCaseManager& cases = *PinballCaseManager::instance;
    cases.GenerateNewCases();
    const auto green = cases.SavedIdsOf(CaseType::Green);
    ASSERT_TRUE(green);
    // Overwrites the saved ids in place, so the case counts as emptied. The assert below confirms
    // a start from 0, without which the refill check after play would prove nothing.
    for (int32_t i = 0; i < green->Count(); ++i) green->Set(i, std::string(PinballCaseManager::CLAIMED));
    ASSERT_EQ(cases.GetPrizesLeft(CaseType::Green), 0);
    int hidden = 0;
    // The hook is static and refers to a local counter; SelectTest::TearDown clears it before the
    // engine goes down, so it is not called once the counter is gone.
    CharacterSelect::hidePointer = [&] { ++hidden; };
    screen->OnPlayButton();
    EXPECT_EQ(save().tutorialStep, TutorialStep::Complete);
    EXPECT_EQ(cases.GetPrizesLeft(CaseType::Green), PinballCaseManager::EASY_CASE_PRIZES);
    EXPECT_EQ(hidden, 1);
}

TEST_F(SelectScreen, ARewardedVideoOpensTheRentalWheelAndAFailedOneSaysSo) {
    Boot(TutorialStep::Complete, {}, AdFill::Always);
    StepSeconds(0.8f);
    // The wait gives the video time to load. Closing then makes the screen decide again which
    // buttons to show, and the ad button can appear.
    screen->OnClosePopup();
    ASSERT_TRUE(screen->rentalAdButton->activeSelf()) << "a video is ready and prizes remain";
    // Reports a failed video straight to the screen; the successful path below goes through the
    // real button and ad instead.
    screen->WheelAdCallback(false);
    EXPECT_EQ(screen->adButtonText->text(), "Failed Load");
    EXPECT_FALSE(BonusManager::instance->IsOpen());

    screen->rentalAdButton->GetComponent<Button>()->Press();
    // Boot sets the watch time to 1 second, so this steps 1.5 seconds: the whole video and some
    // room for the wheel to open.
    StepSeconds(AdSettings::Current().watchSeconds + 0.5f);
    ASSERT_NE(BonusManager::instance, nullptr);
    EXPECT_TRUE(BonusManager::instance->IsOpen());
    EXPECT_EQ(BonusManager::instance->wheelType, WheelType::Rentals);
}

TEST_F(SelectScreen, WithEverythingOwnedNoRentalIsOffered) {
    Boot(TutorialStep::Complete, {}, AdFill::Always);
    // The ad fill and the wait match the test above, so ownership is the only reason left for the
    // button to stay hidden.
    unlocks().UnlockAll();
    StepSeconds(0.8f);
    screen->OnClosePopup();
    EXPECT_FALSE(screen->rentalAdButton->activeSelf());
}

TEST_F(SelectScreen, TheHelpWindowGrowsOutOfItsButtonClosesByTapOrBackKeyAndGoesWithAnOpenedList) {
    Boot(TutorialStep::Complete, {});
    HelpButton* help = screen->helpButton;
    ASSERT_NE(help, nullptr);
    RectTransform& window = *help->instructions->helpWindow;
    const CanvasGroup* group = help->instructions->group;
    BackButtonHandler* back = BackButtonHandler::instance;
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->currentBackButton(), screen->playButtonButton);
    auto centre = [](RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return Vec2((corners[0] + corners[2]) * 0.5f);
    };

    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {{"second tap", [&] { help->button->Press(); }},
                          {"tap on the window", [&] { help->windowButton->Press(); }},
                          {"back key", [&] { EXPECT_TRUE(back->PressBack()); }}};
    // The same window is opened and closed three times, so anything one way of closing leaves
    // behind would show in the next round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        help->button->Press();
        Step();
        // After a single step the window must still be near the button; 0.3 seconds later it has
        // to rest at its own place at full scale.
        EXPECT_LT(glm::length(centre(window) - centre(RectOf(help->button->gameObject()))), 60.0f) << "out of the button";
        StepSeconds(0.3f);
        EXPECT_NEAR(glm::length(window.anchoredPosition() - help->instructions->startWindowPos), 0.0f, 0.01f);
        EXPECT_NEAR(window.transform().localScale().x, 1.0f, 1e-4f);
        EXPECT_TRUE(group->blocksRaycasts);
        c.close();
        StepSeconds(0.3f);
        EXPECT_FALSE(help->isOpen());
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
        // Being invisible is not enough: a window that still blocked raycasts would swallow
        // touches meant for the screen under it.
        EXPECT_FALSE(group->blocksRaycasts);
        EXPECT_EQ(back->currentBackButton(), screen->playButtonButton) << "the back key goes back to the play button";
    }

    help->button->Press();
    // No time passes between the two calls, so the window is closed while it is still growing. The
    // back key must end up with the list's close button and not return to play as it does after a
    // plain close.
    screen->OnTabSelected(CustomSelectState::Accessory);
    StepSeconds(0.3f);
    EXPECT_FALSE(help->isOpen()) << "an opened list closes the window";
    EXPECT_EQ(back->currentBackButton(), screen->generalPopupCloseButton);
}

}  // namespace
}  // namespace zk

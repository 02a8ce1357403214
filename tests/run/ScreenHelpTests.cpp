/*
 * Drives the menu's help window with taps, the back key, a starting run, an opening panel and
 * tutorial steps, and checks after each that the window and the back key's target agree. SetUp
 * boots the menu and keeps pointers into it, which the tests share. OpenByTap brings the window to
 * its fully open state, and ExpectClosed checks the reverse after time has been stepped for the
 * closing.
 */
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/BackButtonHandler.h"
#include "shell/DataManager.h"
#include "shell/ExtraInstructions.h"
#include "shell/HelpButton.h"
#include "shell/SettingsUI.h"
#include "store/BundleBannerUI.h"
#include "tests/run/ScreenSupport.h"

#include <functional>

namespace zk {
namespace {

class ScreenHelp : public testing::ScreenTest {
protected:
    // The order matters: the base fixture loads the scene, the language tables exist before the
    // menu boots, and the pointers are read only after Boot. The group comes last because it is
    // reached through the help button, which must first be known not to be null.
    void SetUp() override {
        ScreenTest::SetUp();
        // The language tables, which the boot scenes would have loaded.
        Create("DataManager")->AddComponent<DataManager>();
        Boot(AdFill::Always, 0);
        menu = StartScreen::instance;
        help = menu->helpButton;
        back = BackButtonHandler::instance;
        ASSERT_NE(help, nullptr);
        ASSERT_NE(back, nullptr);
        group = help->instructions->group;
    }
    /// Opens the window by a real tap on the "?" and lets it grow.
    void OpenByTap() {
        Tap(2, CentreOf(help->button->gameObject()));
        StepSeconds(0.3f);
        ASSERT_TRUE(help->isOpen());
        ASSERT_FLOAT_EQ(group->alpha, 1.0f);
        ASSERT_TRUE(group->blocksRaycasts);
    }
    // Raycasts are checked apart from alpha, since a window that is invisible but still blocks
    // them would swallow taps meant for the menu beneath.
    void ExpectClosed() {
        EXPECT_FALSE(help->isOpen());
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->blocksRaycasts);
    }

    StartScreen* menu = nullptr;
    HelpButton* help = nullptr;
    BackButtonHandler* back = nullptr;
    const CanvasGroup* group = nullptr;
};

TEST_F(ScreenHelp, TheMenuExplainsItsRulesAndTheWindowClosesByTapOrBackKeyLeavingTheMenuAsItWas) {
    GameObject* text = help->instructions->helpWindow->gameObject().Find("Help Text");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(DataManager::instance->Table(Language::English), nullptr);
    EXPECT_EQ(text->GetComponent<Text>()->text(), DataManager::instance->Table(Language::English)->startScreenHelp);
    // Remembered before the window first opens, as the target to which every way of closing must
    // return. It may be null, and the last back press allows for that.
    Button* menuBack = back->currentBackButton();

    struct Case {
        const char* how;
        std::function<void()> close;
    };
    const Case cases[] = {{"second tap", [&] { Tap(2, CentreOf(help->button->gameObject())); }},
                          // The window lies over the play button: a tap on it closes it and starts nothing.
                          {"tap on the window", [&] { Tap(2, CentreOf(help->instructions->helpWindow->gameObject())); }},
                          {"back key", [&] { EXPECT_TRUE(back->PressBack()); }}};
    // Each round opens the window again, so the loop also proves that no way of closing it
    // prevents the next opening.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        OpenByTap();
        EXPECT_EQ(back->currentBackButton(), help->windowButton) << "the back key closes the window first";
        c.close();
        StepSeconds(0.3f);
        ExpectClosed();
        EXPECT_TRUE(menu->shown);
        EXPECT_FALSE(player->gameStarted);
        EXPECT_EQ(back->currentBackButton(), menuBack) << "the back key does for the menu what it did before";
    }
    // With the window closed, the press must report true exactly when the menu had a back button
    // of its own; a null menuBack expects false.
    EXPECT_EQ(back->PressBack(), menuBack != nullptr);
    Step();
    EXPECT_TRUE(menu->shown) << "the back key on the menu starts no run";
    EXPECT_FALSE(help->isOpen());
}

TEST_F(ScreenHelp, TheQuestionMarkOverlapsNoOtherControlOfTheMenu) {
    // Reduces a control to two opposite world corners, 0 as the low one and 2 as the high one, and
    // drops the depth.
    auto box = [](GameObject& o) {
        const auto c = RectOf(o).GetWorldCorners();
        return std::pair<Vec2, Vec2>(Vec2(c[0]), Vec2(c[2]));
    };
    const auto [lo, hi] = box(help->button->gameObject());
    PersistentUI* hud = PersistentUI::instance;
    std::vector<GameObject*> others = {hud->batteryParent,
                                       hud->levelMeter->gameObject().parent(),
                                       &hud->scoreText->gameObject(),
                                       &menu->playButton->gameObject(),
                                       menu->wheelSpinAd,
                                       &menu->customizeButton->gameObject(),
                                       &menu->facebookButton->gameObject(),
                                       &menu->pinballButton->gameObject()};
    // The parent is measured rather than the text, so the test covers the whole currency display
    // and not just its digits.
    for (Text* t : {hud->greenCurrency, hud->yellowCurrency, hud->redCurrency, hud->universalCurrency})
        others.push_back(t->gameObject().parent());
    // The banner is optional and joins the list only when present, because a null entry fails the
    // assertion in the loop below.
    if (BundleBannerUI::instance && BundleBannerUI::instance->bundleGroup) others.push_back(BundleBannerUI::instance->bundleGroup);
    for (GameObject* o : others) {
        ASSERT_NE(o, nullptr);
        const auto [l, h] = box(*o);
        // Boxes overlap only if their spans cross on both axes. The comparisons are strict, so
        // touching edges pass: x spans 0 to 10 and 10 to 20 give 10 < 10, which is false.
        EXPECT_FALSE(lo.x < h.x && l.x < hi.x && lo.y < h.y && l.y < hi.y) << "the help button overlaps " << o->name();
    }
}

TEST_F(ScreenHelp, TheWindowIsGoneWhenARunStarts) {
    OpenByTap();
    PlayFromMenu();
    StepSeconds(0.3f);
    ExpectClosed();
    EXPECT_FLOAT_EQ(menu->canvasGroup->alpha, 0.0f) << "the \"?\" hides with the menu";
    // A closed window must also give up the back key, or a press during the run would still go to
    // its button.
    EXPECT_NE(back->currentBackButton(), help->windowButton);
}

TEST_F(ScreenHelp, APanelOpeningOverTheMenuClosesTheWindowAndKeepsTheBackKey) {
    ASSERT_NE(SettingsUI::instance, nullptr);
    OpenByTap();
    SettingsUI::instance->ShowSettings(nullptr);
    StepSeconds(0.6f);
    ExpectClosed();
    // The panel opened last must own the back key; the closing help window must not hand it back
    // to the menu's earlier target.
    EXPECT_EQ(back->currentBackButton(), SettingsUI::instance->closeButton) << "the back key closes the settings";
}

TEST_F(ScreenHelp, TheQuestionMarkWaitsForTheEndOfTheTutorialsSteps) {
    struct Case {
        TutorialStep step;
        bool shown;
    };
    const Case cases[] = {{TutorialStep::CharacterSelectStart, false},
                          {TutorialStep::Pinball, false},
                          {TutorialStep::Game, false},
                          {TutorialStep::Complete, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // Opens the window while the mark is still active, so the first case proves that hiding
        // the mark also closes an open window. The next cases start with the mark hidden and skip
        // this.
        if (help->gameObject().activeSelf()) OpenByTap();
        // The step is written straight into the save data, so SetStartScreen has to run afterwards
        // for the menu to take it up.
        SaveManager::instance->saveData->tutorialStep = c.step;
        menu->SetStartScreen();
        StepSeconds(0.3f);
        EXPECT_EQ(help->gameObject().activeInHierarchy(), c.shown);
        if (!c.shown) ExpectClosed();
    }
}

}  // namespace
}  // namespace zk

/*
 * Checks which close button the back key clicks when several screens have registered theirs. Each
 * test puts buttons on one shared canvas, hands them to the handler with SetButton, presses the
 * key through the feed and reads plain int counters. Registrations act like a stack: a press
 * clicks the topmost usable button and uses it up, so the next press reaches the one below. A
 * frame has to run for each press, because the feed delivers the key in BeforeUpdate.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "shell/BackButtonHandler.h"
#include "tests/shell/popups/BackKeyFeed.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class BackKey : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        feed = testing::BackKeyFeed::Install(engine());
        handler = Create("BackButtonHandler")->AddComponent<BackButtonHandler>();
        canvas = &Ui::CreateCanvas(scene(), "Canvas")->gameObject();
        Step();
    }
    /// A close button that counts its clicks.
    Button* Screen(const std::string& name, int* clicks) {
        Button* button = Ui::CreateButton(*canvas, name, "X", {80, 80}, Color::White());
        // The listener keeps the raw pointer, so the counter must outlive every press; the tests
        // pass locals of their own body and press only there.
        button->onClick.Add([clicks] { ++*clicks; });
        return button;
    }
    void PressBackKey() {
        // The feed clears the flag when it delivers the key, so one call makes exactly one press.
        feed->pending = true;
        Step();
    }
    testing::BackKeyFeed* feed = nullptr;
    BackButtonHandler* handler = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(BackKey, PressesTheTopScreenOnlyAndThenTheOneBelow) {
    int below = 0, top = 0;
    handler->SetButton(Screen("Select Back", &below));
    handler->SetButton(Screen("Popup Close", &top));

    PressBackKey();
    EXPECT_EQ(top, 1);
    EXPECT_EQ(below, 0);
    PressBackKey();
    EXPECT_EQ(top, 1);
    EXPECT_EQ(below, 1);
    PressBackKey();
    EXPECT_EQ(top, 1) << "used targets are cleared: a further press does nothing";
    EXPECT_EQ(below, 1);
}

TEST_F(BackKey, DoesNothingWithoutATargetAndUntilTheScreenRegistersAgain) {
    int clicks = 0;
    Button* close = Screen("Settings Close", &clicks);
    PressBackKey();
    EXPECT_EQ(clicks, 0);

    handler->SetButton(close);
    PressBackKey();
    PressBackKey();
    EXPECT_EQ(clicks, 1);
    handler->SetButton(close);
    PressBackKey();
    EXPECT_EQ(clicks, 2);
}

TEST_F(BackKey, RegisteringTwiceMovesTheButtonToTheTopWithoutDoublingIt) {
    int a = 0, b = 0;
    Button* first = Screen("A", &a);
    handler->SetButton(first);
    handler->SetButton(Screen("B", &b));
    // The order is now B, A: the presses click A, then B, then nothing. Had A been kept twice, a
    // would end at 2.
    handler->SetButton(first);
    PressBackKey();
    PressBackKey();
    PressBackKey();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(BackKey, SkipsScreensThatClosedOrDiedWithoutUnregistering) {
    int below = 0, removed = 0, destroyed = 0, hidden = 0;
    handler->SetButton(Screen("Below", &below));
    Button* gone = Screen("Destroyed", &destroyed);
    handler->SetButton(gone);
    Button* faded = Screen("Faded Out", &hidden);
    handler->SetButton(faded);
    Button* unregistered = Screen("Removed", &removed);
    handler->SetButton(unregistered);

    // Only this button is unregistered. The faded and the destroyed one stay registered, and the
    // handler has to pass over them by itself.
    handler->RemoveButton(unregistered);
    faded->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    GameObject::Destroy(&gone->gameObject());
    Step();

    EXPECT_EQ(handler->currentBackButton()->name(), "Below");
    PressBackKey();
    EXPECT_EQ(below, 1);
    // The counters only go up, so a sum of 0 means that none of the three was clicked.
    EXPECT_EQ(removed + destroyed + hidden, 0);
    EXPECT_EQ(handler->currentBackButton(), nullptr);
}

TEST_F(BackKey, AHandlerThatReRegistersItselfStaysTheTarget) {
    int clicks = 0;
    Button* back = Screen("Pinball Back", &clicks);
    // This registration is made in the middle of the click. If clearing the used target wiped it
    // too, the second press would leave clicks at 1.
    back->onClick.Add([this, back] { handler->SetButton(back); });
    handler->SetButton(back);
    PressBackKey();
    PressBackKey();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(handler->currentBackButton(), back);
}

}  // namespace
}  // namespace zk

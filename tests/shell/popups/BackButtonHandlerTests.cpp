/*
 * Checks that the back key presses the close button registered last, once per registration, and
 * leaves alone a button that was removed, made non-interactable or destroyed. A feed installed in
 * the engine strokes the key at the start of a frame, and the handler reacts within that same
 * step. Tests register buttons through SetButton, press the key and compare click counters.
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

#include <functional>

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
        // The listener keeps the pointer, so the counter has to live for as long as the button can
        // still be pressed.
        Button* button = Ui::CreateButton(*canvas, name, "X", {80, 80}, Color::White());
        button->OnClick.Add([clicks] { ++*clicks; });
        return button;
    }
    void PressBackKey() {
        // The feed clears its flags once it has used them, so each call is exactly one stroke.
        feed->pending = true;
        Step();
    }
    // Owned by the engine, as AddSystem takes over the feed; this pointer only sets its flags.
    testing::BackKeyFeed* feed = nullptr;
    BackButtonHandler* handler = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(BackKey, PressesTheLastRegisteredScreenOnlyAndThenNothing) {
    int below = 0, top = 0;
    handler->SetButton(Screen("Select Back", &below));
    handler->SetButton(Screen("Popup Close", &top));

    PressBackKey();
    EXPECT_EQ(top, 1);
    EXPECT_EQ(below, 0);
    PressBackKey();
    EXPECT_EQ(top, 1) << "the target is cleared on use and the one before was replaced: a further press does nothing";
    EXPECT_EQ(below, 0);
}

TEST_F(BackKey, ActsWhenTheKeyIsReleasedNotWhenItGoesDown) {
    int clicks = 0;
    handler->SetButton(Screen("Settings Close", &clicks));
    // Feeds the press without a release, so the key stays held through both steps until `up` is
    // set.
    feed->down = true;
    Step();
    Step();
    EXPECT_EQ(clicks, 0) << "held down";
    feed->up = true;
    Step();
    EXPECT_EQ(clicks, 1);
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

TEST_F(BackKey, RegisteringTheSameButtonTwicePressesItOnce) {
    int clicks = 0;
    Button* close = Screen("A", &clicks);
    handler->SetButton(close);
    handler->SetButton(close);
    PressBackKey();
    PressBackKey();
    EXPECT_EQ(clicks, 1);
}

TEST_F(BackKey, NeverPressesAScreenThatClosedOrDied) {
    struct Case {
        const char* name;
        std::function<void(Button*)> close;
    } cases[] = {
        {"Removed", [this](Button* b) { handler->RemoveButton(b); }},
        {"Faded Out", [](Button* b) { b->gameObject().AddComponent<CanvasGroup>()->interactable = false; }},
        {"Destroyed", [](Button* b) { GameObject::Destroy(&b->gameObject()); }},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        Button* button = Screen(c.name, &clicks);
        handler->SetButton(button);
        c.close(button);
        // A destroyed object and a faded group need a frame to take effect. The target must be
        // gone even before the key is pressed.
        Step();
        EXPECT_EQ(handler->currentBackButton(), nullptr) << c.name;
        PressBackKey();
        EXPECT_EQ(clicks, 0) << c.name;
    }
}

TEST_F(BackKey, RemovingAButtonThatIsNotTheTargetKeepsTheTarget) {
    int target = 0, other = 0;
    Button* close = Screen("Popup Close", &target);
    handler->SetButton(close);
    handler->RemoveButton(Screen("Other", &other));
    PressBackKey();
    EXPECT_EQ(target, 1);
}

TEST_F(BackKey, AHandlerThatReRegistersItselfStaysTheTarget) {
    int clicks = 0;
    Button* back = Screen("Pinball Back", &clicks);
    // This runs inside the press. The handler has to drop its target before it raises the click:
    // clearing it afterwards would wipe the new registration, and the second press would find
    // nothing.
    back->OnClick.Add([this, back] { handler->SetButton(back); });
    handler->SetButton(back);
    PressBackKey();
    PressBackKey();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(handler->currentBackButton(), back);
}

}  // namespace
}  // namespace zk

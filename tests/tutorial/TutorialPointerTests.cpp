/*
 * Drives the pointing hand of the tutorial, and a help window, on a headless canvas and checks
 * them frame by frame. The fixture places one button and fetches the shared pointer; the tests
 * then call PointAtRect or Hide, let time pass and compare the hand's world position with the
 * button's centre. Delays matter most: a pointing may wait, be cancelled, or lose to another one
 * that wakes earlier. The last test leaves the pointer aside and uses the button only as the place
 * its help window grows from.
 */
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "shell/ExtraInstructions.h"
#include "shell/TutorialPointer.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace zk::testing {
namespace {

class Pointer : public UiTest {
protected:
    // The base set-up must run first because the button is created under root(). The closing Step
    // gives the new objects one frame before a test looks at them.
    void SetUp() override {
        UiTest::SetUp();
        button = Ui::CreateImage(root(), "Button", Color::White(), {120, 60});
        RectOf(button->gameObject()).Place({0.5f, 0.5f}, {60, -200}, {120, 60});
        target = &RectOf(button->gameObject());
        pointer = TutorialPointer::Ensure();
        ASSERT_NE(pointer, nullptr);
        Step();
    }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre whatever the
    // rectangle's pivot or rotation.
    Vec3 Centre(RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    // The slide moves the parent of the pointer's image, so position and tween checks have to look
    // at the parent.
    GameObject& Hand() { return *pointer->pointer->gameObject().parent(); }
    bool DotShown() { return pointer->tapDot->gameObject().activeSelf(); }

    Image* button = nullptr;
    RectTransform* target = nullptr;
    TutorialPointer* pointer = nullptr;
};

TEST_F(Pointer, StartsHiddenAndIsOneInstance) {
    EXPECT_FALSE(pointer->IsPointing());
    EXPECT_FALSE(DotShown());
    EXPECT_EQ(TutorialPointer::Ensure(), pointer);
}

TEST_F(Pointer, WithoutADelayTheSlideStartsInTheSameFrameFromTheChosenSide) {
    struct Case {
        bool positiveSlope;
        float tiltZ;
        float fromSideX;  // sign of the slide's start relative to the target
    };
    // A positive slope brings the hand in from the left with a tilt of -45 degrees, a negative one
    // from the right with +45.
    for (const Case c : {Case{true, -45.0f, -1.0f}, Case{false, 45.0f, 1.0f}}) {
        SCOPED_TRACE(c.positiveSlope);
        pointer->PointAtRect(*target, c.positiveSlope, 0.0f);
        // No Step runs between the call and these checks, so with a delay of 0 the pointing and
        // its tween must start inside PointAtRect itself.
        EXPECT_TRUE(pointer->IsPointing());
        EXPECT_TRUE(Tween::IsTweening(Hand()));
        const Vec3 centre = Centre(*target);
        EXPECT_EQ(pointer->pointedAt, centre);
        const Vec3 start = Hand().transform().position();
        // Multiplying by the expected sign lets one check serve both sides: a start 80 to the left
        // gives -80 * -1 = 80, which is above 0.
        EXPECT_GT((start.x - centre.x) * c.fromSideX, 0.0f);
        EXPECT_LT(start.y, centre.y) << "the hand comes from below";
        float z = pointer->transform().eulerAngles().z;
        // Euler angles are read as 0 to 360 here, so a tilt of -45 arrives as 315 and is brought
        // back by 315 - 360 = -45.
        if (z > 180.0f) z -= 360.0f;
        EXPECT_NEAR(z, c.tiltZ, 0.01f);
        StepSeconds(TutorialPointer::DURATION);
        EXPECT_NEAR(glm::length(Hand().transform().position() - centre), 0.0f, 1.0f) << "at the target after one slide";
    }
}

TEST_F(Pointer, ADelayedPointingReadsTheTargetAgainAfterTheWait) {
    pointer->PointAtRect(*target, false, 0.4f);
    StepSeconds(0.3f);
    EXPECT_FALSE(pointer->IsPointing());
    // Moved while the pointing still waits: 0.3 s of the 0.4 s have passed. The next 0.15 s reach
    // 0.45 s, and the hand must then aim at the new place, not at the one known when PointAtRect
    // was called.
    RectOf(button->gameObject()).SetAnchoredPosition({-100, 150});
    StepSeconds(0.15f);
    EXPECT_TRUE(pointer->IsPointing());
    EXPECT_EQ(pointer->pointedAt, Centre(*target)) << "where the control is now";
}

TEST_F(Pointer, HideDropsAPendingPointingAndStopsTheSlide) {
    pointer->PointAtRect(*target, true, 0.4f);
    StepSeconds(0.2f);
    pointer->Hide();
    // 0.2 + 0.5 = 0.7 s is well past the delay of 0.4 s, so a wait that survived Hide would have
    // started pointing by now.
    StepSeconds(0.5f);
    EXPECT_FALSE(pointer->IsPointing());

    pointer->PointAtRect(*target, true, 0.0f);
    StepSeconds(0.2f);
    pointer->Hide();
    EXPECT_FALSE(pointer->IsPointing());
    EXPECT_FALSE(Tween::IsTweening(Hand()));
    // Hide came in the middle of a slide, and the loop flag must be back at its starting value so
    // that the next pointing does not begin half way through a round.
    EXPECT_FALSE(pointer->isEveryOtherLoop);
}

TEST_F(Pointer, OfTwoDelayedPointingsTheFirstToWakePointsAndDropsTheOther) {
    Image* other = Ui::CreateImage(root(), "Other", Color::White(), {80, 80});
    RectOf(other->gameObject()).Place({0.5f, 0.5f}, {-150, 300}, {80, 80});
    // The longer wait is started first, so the order of the calls and the order of waking differ.
    // At 0.35 s only the 0.3 s wait is over; at 0.65 s the 0.5 s wait would have ended too, had it
    // not been dropped.
    pointer->PointAtRect(RectOf(other->gameObject()), false, 0.5f);
    pointer->PointAtRect(*target, false, 0.3f);
    StepSeconds(0.35f);
    EXPECT_EQ(pointer->pointedAt, Centre(*target));
    StepSeconds(0.3f);
    EXPECT_EQ(pointer->pointedAt, Centre(*target)) << "the later one was dropped";
}

TEST_F(Pointer, TheDotFlashesOncePerBackAndForthWhenTheHandArrives) {
    pointer->PointAtRect(*target, true, 0.0f);
    int flashes = 0;
    bool shown = false;
    // Four back-and-forths of 0.5 s each way.
    for (int frame = 0; frame < 4 * 60 + 5; ++frame) {
        Step();
        // Counts only the change from hidden to shown, so a flash that lasts several frames is one
        // flash.
        if (DotShown() && !shown) {
            ++flashes;
            EXPECT_NEAR(glm::length(Hand().transform().position() - pointer->pointedAt), 0.0f, 20.0f) << "at the target";
        }
        shown = DotShown();
    }
    EXPECT_EQ(flashes, 4);
}

TEST_F(Pointer, AHelpWindowGrowsOutOfItsButtonAndSettlesAtItsPlace) {
    GameObject* panel = Ui::CreateElement(root(), "Help");
    RectOf(*panel).Stretch();
    auto* group = panel->AddComponent<CanvasGroup>();
    Image* window = Ui::CreateImage(*panel, "Window", Color::White(), {300, 200});
    RectOf(window->gameObject()).Place({0.5f, 0.5f}, {0, 100}, {300, 200});
    auto* help = panel->AddComponent<ExtraInstructions>();
    // Set before the first Step, after which the window is expected to be shrunk to nothing and
    // its home position stored.
    help->helpWindow = &RectOf(window->gameObject());
    Step();
    EXPECT_EQ(help->group, group);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_EQ(window->transform().localScale(), Vec3(0));
    const Vec2 home = help->startWindowPos;

    help->Show(target);
    EXPECT_TRUE(group->interactable) << "touches are taken from the start of the fade";
    Step();
    // One frame of growth has already passed, so the window may have left the button a little; 40
    // units allow for that. Only x and y are compared.
    EXPECT_NEAR(glm::length(Vec2(window->transform().position()) - Vec2(Centre(*target))), 0.0f, 40.0f) << "from the button";
    StepSeconds(0.25f);
    EXPECT_NEAR(glm::length(help->helpWindow->anchoredPosition() - home), 0.0f, 0.01f);
    EXPECT_NEAR(window->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    help->Hide();
    // The fade out is sampled twice: at 0.05 s the panel must still take touches, and at 0.05 +
    // 0.2 = 0.25 s it must have let go of them.
    StepSeconds(0.05f);
    EXPECT_TRUE(group->blocksRaycasts) << "until the fade ends";
    StepSeconds(0.2f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_NEAR(window->transform().localScale().x, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace zk::testing

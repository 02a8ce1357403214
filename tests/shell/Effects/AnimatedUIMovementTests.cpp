/*
 * Checks how a panel travels between a shown and a hidden placement, at once or over time, and how
 * the small helpers for canvas groups and child objects behave. The movement tests share a fixture
 * whose panel starts hidden, and they read positions back from the transform after stepping time.
 * The last test builds its panels from layout rectangles instead and compares both ends with
 * worked-out centres and sizes.
 */
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/Extensions.h"
#include "tests/support/EngineTest.h"

namespace zk::testing {
namespace {

class PanelMovement : public EngineTest {
protected:
    // The canvas is 540 by 960, so its centre is at (270, 480). The shown spot sits there, and the
    // hidden one 700 lower at y = 480 - 700 = -220, smaller and at half scale, so position, size
    // and scale can each be told apart. Both spots are assigned before Hide, which needs the
    // hidden one.
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        GameObject& root = Ui::CreateCanvas(scene(), "Canvas")->gameObject();
        GameObject* shownSpot = Ui::CreateElement(root, "Shown");
        RectOf(*shownSpot).Place({0.5f, 0.5f}, {0, 0}, {300, 200});
        GameObject* hiddenSpot = Ui::CreateElement(root, "Hidden");
        RectOf(*hiddenSpot).Place({0.5f, 0.5f}, {0, -700}, {100, 50});
        hiddenSpot->transform().SetLocalScale({0.5f, 0.5f, 1});
        panel = Ui::CreateElement(root, "Panel")->AddComponent<AnimatedUIMovement>();
        panel->shown = &RectOf(*shownSpot);
        panel->hidden = &RectOf(*hiddenSpot);
        panel->delay = 0.5f;
        panel->Hide(true);
    }
    Vec3 Position() const { return panel->transform().position(); }

    AnimatedUIMovement* panel = nullptr;
};

TEST_F(PanelMovement, InstantMovesCopyThePlacementAtOnce) {
    // These first three checks cover the instant Hide done in SetUp, before the test makes a move
    // of its own.
    EXPECT_NEAR(Position().y, 480 - 700, 1e-3f);
    EXPECT_NEAR(RectOf(panel->gameObject()).size().x, 100, 1e-3f);
    EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 1e-5f);
    panel->Show(true);
    EXPECT_NEAR(Position().y, 480, 1e-3f);
    EXPECT_NEAR(RectOf(panel->gameObject()).size().x, 300, 1e-3f);
    EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(PanelMovement, ShowWaitsItsDelayWhileHideMovesAtOnce) {
    panel->Show(false);
    // The delay is 0.5 s, so nothing may have moved after 0.4 s. At 0.9 s the panel must have
    // arrived, which leaves the movement itself at most 0.4 s.
    StepSeconds(0.4f);
    EXPECT_NEAR(Position().y, 480 - 700, 1e-3f) << "still waiting for the delay";
    StepSeconds(0.5f);
    EXPECT_NEAR(Position().y, 480, 1e-2f);
    EXPECT_NEAR(RectOf(panel->gameObject()).size().y, 200, 1e-2f);

    panel->Hide(false);
    // Hide is checked after 0.1 s, well inside the delay that Show would have waited, and must
    // have left the centre by then.
    StepSeconds(0.1f);
    EXPECT_LT(Position().y, 480 - 1) << "moving without a delay";
    StepSeconds(0.3f);
    EXPECT_NEAR(Position().y, 480 - 700, 1e-2f);
    EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 1e-4f);
}

TEST_F(PanelMovement, ANewMoveCancelsTheOneUnderWay) {
    panel->Show(false);
    // At 0.6 s the delay of 0.5 s is over and the panel is on its way. After the instant Hide
    // another 0.5 s passes, long enough for a Show that was not cancelled to carry the panel back
    // to the centre.
    StepSeconds(0.6f);
    panel->Hide(true);
    StepSeconds(0.5f);
    EXPECT_NEAR(Position().y, 480 - 700, 1e-3f);
    EXPECT_FALSE(panel->isShown());
}

using GroupHelpers = EngineTest;

TEST_F(GroupHelpers, ShowAndHideSetAllThreeSettings) {
    auto* group = Create("Group")->AddComponent<CanvasGroup>();
    Extensions::Hide(group);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    Extensions::Show(group);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    Extensions::Show(nullptr);  // logged, harmless
}

TEST_F(GroupHelpers, ChildHelpersReachEveryChildButNotTheParent) {
    GameObject* parent = Create("List");
    for (int i = 0; i < 3; ++i) parent->AddChild("Item");
    Extensions::DeactivateTheChildren(parent);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(parent->GetChild(i)->activeSelf());
    EXPECT_TRUE(parent->activeSelf());
    Extensions::ActivateTheChildren(parent);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(parent->GetChild(i)->activeSelf());
    Extensions::KillTheChildren(parent);
    // The count is read only after a frame, so the children need not be gone the moment the call
    // returns.
    Step();
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_TRUE(parent->activeSelf());
}

// A panel made from two layout placements starts at the hidden one and travels to and from the shown one, for both
// kinds of placement a layout file gives: anchored with a size, and stretched over the parent with insets.
TEST_F(PanelMovement, APanelBetweenTwoPlacementsStartsHiddenAndReachesEach) {
    struct Case {
        const char* name;
        LayoutRect shown;
        LayoutRect hidden;
        Vec2 shownCentre;
        Vec2 hiddenCentre;
        Vec2 shownSize;
    };
    // The anchored panel hangs from the middle of the bottom edge: x is 540 / 2 = 270, and y is
    // the given position, 90 or -160. The stretched one fills the canvas. Moving both its insets
    // by -520 shifts it without resizing, so its centre goes from 270 to 270 - 520 = -250.
    const Case cases[] = {
        {"anchored",
         {.anchor = {0.5f, 0}, .position = {0, 90}, .size = {260, 100}},
         {.anchor = {0.5f, 0}, .position = {0, -160}, .size = {260, 100}},
         {270, 90},
         {270, -160},
         {260, 100}},
        {"stretched",
         {.stretch = true},
         {.stretch = true, .offsetMin = {-520, 0}, .offsetMax = {-520, 0}},
         {270, 480},
         {-250, 480},
         {540, 960}},
    };
    GameObject& root = *panel->gameObject().parent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = Ui::CreateElement(root, c.name);
        // Between has to leave the panel at its hidden placement, since the next checks run before
        // any Show or Hide. The hidden scale is 0 in x alone, which flattens the panel sideways.
        AnimatedUIMovement* move = AnimatedUIMovement::Between(root, *object, c.shown, c.hidden, {.hiddenScale = Vec3(0, 1, 1)});
        // Reads the transform anew at each call, so the same helper follows the panel through the
        // moves.
        const auto centre = [object] { return Vec2(object->transform().position()); };
        EXPECT_NEAR(centre().x, c.hiddenCentre.x, 1e-3f);
        EXPECT_NEAR(centre().y, c.hiddenCentre.y, 1e-3f);
        ASSERT_NE(root.Find(std::string(c.name) + " Shown"), nullptr) << "the placements are siblings named after the panel";
        move->Show(true);
        EXPECT_NEAR(centre().x, c.shownCentre.x, 1e-3f);
        EXPECT_NEAR(centre().y, c.shownCentre.y, 1e-3f);
        EXPECT_NEAR(RectOf(*object).size().x, c.shownSize.x, 1e-3f);
        EXPECT_NEAR(RectOf(*object).size().y, c.shownSize.y, 1e-3f);
        move->Hide(true);
        EXPECT_NEAR(centre().x, c.hiddenCentre.x, 1e-3f);
        EXPECT_NEAR(object->transform().localScale().x, 0.0f, 1e-6f) << "hidden, it shrinks to the style's scale";
    }
}

}  // namespace
}  // namespace zk::testing

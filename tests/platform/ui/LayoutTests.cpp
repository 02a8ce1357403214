/*
 * Places elements by anchors, pivot and size, reads their corners back in screen pixels, and then
 * checks that they follow window changes, tweens, the safe area and their parents. The last tests
 * check how group settings combine down the tree and reach the drawn colours. Window size and safe
 * area are set through Application and not on the fixture, so a test that changes them puts back
 * 540 × 960 and the full area at its end. Tweens advance only while frames are stepped, so those
 * tests step past the tween's duration before reading its final value.
 */
#include "platform/core/Application.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace zk::testing {
namespace {

using RectLayout = UiTest;

// The size delta is added to the span between the anchors. It is the full size when the anchors
// meet in a point and an inset, usually negative, when they are apart.
struct PlacementCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 expectedMin, expectedMax;  // screen pixels
};

TEST_F(RectLayout, AnchorsPivotAndSizePlaceTheRectangleOnScreen) {
    // In the stretched case the anchors span 540 × 960, and the delta leaves 500 × 860 around
    // (270, 480), so x runs 20..520 and y 50..910. In the corner case the pivot lands at (530,
    // 940), and the box extends 80 left and 40 down from it.
    const PlacementCase cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {220, 455}, {320, 505}},
        {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-10, -20}, {450, 900}, {530, 940}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 0}, {20, 50}, {520, 910}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 10}, {0, 10}, {540, 130}},
    };
    for (const auto& c : cases) {
        GameObject* o = Ui::CreateElement(root(), c.what);
        RectTransform& r = RectOf(*o);
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.anchoredPosition);
        // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole
        // upright rectangle.
        const auto corners = r.GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.expectedMin.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[0].y, c.expectedMin.y, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].x, c.expectedMax.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].y, c.expectedMax.y, 1e-3f) << c.what;
        // Reading the position back checks that placing the rectangle did not alter the value that
        // was set.
        EXPECT_NEAR(r.anchoredPosition().x, c.anchoredPosition.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.anchoredPosition().y, c.anchoredPosition.y, 1e-3f) << c.what;
    }
}

TEST_F(RectLayout, AWiderWindowKeepsCornerAnchoredElementsInTheirCorners) {
    GameObject* o = Ui::CreateElement(root(), "Score");
    RectOf(*o).Place({1, 1}, {-10, -10}, {100, 40}, {1, 1});
    Step();
    // At twice the reference size in both directions, the 10 unit inset becomes 20 pixels.
    Application::SetScreenSize(1080, 1920);
    Step();
    // Twice the reference size: canvas units are two pixels and the element stays in the top-right corner.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    auto corners = RectOf(*o).GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 1080 - 20, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1920 - 20, 1e-3f);

    // The height ratio is 960 / 960 = 1 and the width ratio about 2.37, yet the scale stays 1. The
    // extra width makes the canvas wider instead of enlarging its elements, so the right edge is
    // 1280 - 10 = 1270.
    Application::SetScreenSize(1280, 960);
    Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    corners = RectOf(*o).GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 1270, 1e-3f);
    EXPECT_NEAR(corners[0].x, 1170, 1e-3f);
    EXPECT_NEAR(RectOf(*o).anchoredPosition().x, -10, 1e-3f);
    Application::SetScreenSize(540, 960);
}

TEST_F(RectLayout, MovingTheTransformMovesTheRectangleAndItsAnchoredPosition) {
    GameObject* o = Ui::CreateElement(root(), "Panel");
    RectOf(*o).Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    // The tween's target is a position on the screen, not an offset from the anchor: x 370 less
    // the anchor's 270 gives an anchored x of 100.
    Tween::Move(*o, {370, 480, 0}, 0.25f);
    StepSeconds(0.4f);
    EXPECT_NEAR(RectOf(*o).anchoredPosition().x, 100, 1e-2f);
    EXPECT_TRUE(RectOf(*o).ContainsScreenPoint({400, 480}));
    // The panel has moved from x 220..320 to 320..420, so a point it used to cover must now miss.
    EXPECT_FALSE(RectOf(*o).ContainsScreenPoint({280, 480}));
}

TEST_F(RectLayout, SizeTweensChangeTheSizeDelta) {
    GameObject* o = Ui::CreateElement(root(), "Bar");
    RectOf(*o).SetSizeDelta({10, 10});
    Tween::Size(*o, {200, 30}, 0.2f);
    // 0.3 seconds is longer than the 0.2 second tween, so the size has arrived and is not caught
    // midway.
    StepSeconds(0.3f);
    EXPECT_NEAR(RectOf(*o).size().x, 200, 1e-3f);
    EXPECT_NEAR(RectOf(*o).size().y, 30, 1e-3f);
}

TEST_F(RectLayout, TheSafeAreaKeepsAPanelOutOfTheNotch) {
    // The area is given as x, y, width and height: 40 + 860 puts its top at 900, which leaves 60
    // pixels free above and 40 below.
    Application::SetSafeArea({0, 40, 540, 860});
    GameObject* o = Ui::CreateElement(root(), "Safe");
    RectOf(*o).FitToSafeArea();
    const auto corners = RectOf(*o).GetWorldCorners();
    EXPECT_NEAR(corners[0].y, 40, 1e-3f);
    EXPECT_NEAR(corners[2].y, 900, 1e-3f);
    EXPECT_NEAR(corners[2].x, 540, 1e-3f);
    Application::SetSafeArea({0, 0, 540, 960});
}

TEST_F(RectLayout, NestedRectanglesFollowTheirParent) {
    Image* panel = Ui::CreateImage(root(), "Panel", Color::White(), {200, 100});
    // The panel's centre moves to (370, 480), so its bottom left corner, where the child is
    // anchored, is at (270, 430).
    RectOf(panel->gameObject()).SetAnchoredPosition({100, 0});
    GameObject* child = Ui::CreateElement(panel->gameObject(), "Child");
    RectOf(*child).Place({0, 0}, {0, 0}, {20, 20}, {0, 0});
    auto corners = RectOf(*child).GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 270, 1e-3f);  // panel spans 270..470
    EXPECT_NEAR(corners[0].y, 430, 1e-3f);
    // Growing the parent moves a child anchored to its bottom-left corner with that corner.
    RectOf(panel->gameObject()).SetSizeDelta({300, 200});
    Step();
    // The panel grows about its centre to 300 × 200, which moves its bottom left corner to (370 -
    // 150, 480 - 100) = (220, 380).
    corners = RectOf(*child).GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 220, 1e-3f);
    EXPECT_NEAR(corners[0].y, 380, 1e-3f);
}

using CanvasGroups = UiTest;

TEST_F(CanvasGroups, SettingsCascadeToEveryChild) {
    GameObject* outer = Ui::CreateElement(root(), "Outer");
    GameObject* inner = Ui::CreateElement(*outer, "Inner");
    GameObject* leaf = Ui::CreateElement(*inner, "Leaf");
    auto* a = outer->AddComponent<CanvasGroup>();
    auto* b = inner->AddComponent<CanvasGroup>();
    a->alpha = 0.5f;
    b->alpha = 0.5f;
    // The leaf has no group of its own, so its result comes from the groups above it, with the
    // alphas multiplied: 0.5 × 0.5 = 0.25. The result is a value taken at the time of the call, so
    // it is fetched again after each change.
    CanvasGroup::Effective e = CanvasGroup::For(*leaf);
    EXPECT_FLOAT_EQ(e.alpha, 0.25f);
    EXPECT_TRUE(e.interactable);

    a->interactable = false;
    a->blocksRaycasts = false;
    e = CanvasGroup::For(*leaf);
    EXPECT_FALSE(e.interactable);
    EXPECT_FALSE(e.blocksRaycasts);

    // This cuts off the outer group for the inner one and everything under it. Only the inner
    // alpha of 0.5 remains, and the outer group's two blocked flags no longer count.
    b->ignoreParentGroups = true;
    e = CanvasGroup::For(*leaf);
    EXPECT_FLOAT_EQ(e.alpha, 0.5f);
    EXPECT_TRUE(e.interactable);
    EXPECT_TRUE(e.blocksRaycasts);
}

TEST_F(CanvasGroups, AlphaTweensFadeTheGroupAndItsDrawing) {
    Image* panel = Ui::CreatePanel(root(), "Panel", Color(1, 0, 0, 1));
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    Step();
    EXPECT_EQ(ui->drawList().triangleCount(), 0u) << "an invisible group draws nothing";
    Tween::Alpha(panel->gameObject(), 1.0f, 0.2f);
    StepSeconds(0.1f);
    ASSERT_GT(ui->drawList().vertices().size(), 0u);
    // The panel's own alpha is 1, so the vertex alpha equals the group's. Halfway through the
    // tween the wide bounds accept any reasonable easing and frame rounding.
    const float midAlpha = ui->drawList().vertices()[0].color.a;
    EXPECT_GT(midAlpha, 0.1f);
    EXPECT_LT(midAlpha, 0.9f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(ui->drawList().vertices()[0].color.a, 1.0f);
}

}  // namespace
}  // namespace zk::testing

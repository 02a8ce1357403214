/*
 * Checks where rectangles land on screen, how group settings pass down the tree, and how a JSON
 * layout is parsed and applied. The geometry tests set anchors, pivot, size or position, let a
 * frame pass where the change needs one, and compare world corners in screen pixels, with corner 0
 * at the bottom left and corner 2 at the top right. The group tests query the combined settings of
 * an element, or watch a button react within running frames. The layout tests feed one JSON text
 * through `Layout::Parse` and look at its values, errors and fallbacks. Screen size and safe area
 * are set on `Application`, so tests that change them put them back at the end.
 */
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <functional>

namespace zk::testing {
namespace {

using RectLayout = UiTest;

struct PlacementCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 expectedMin, expectedMax;  // screen pixels
};

// Size is the anchored span plus `sizeDelta`, and the pivot point sits at its anchor reference
// plus `anchoredPosition`. The stretched case is 540 − 40 = 500 wide, so it runs from 20 to 520.
// The corner case has its pivot at (540 − 10, 960 − 20), which makes (530, 940) its top-right
// corner.
TEST_F(RectLayout, AnchorsPivotAndSizePlaceTheRectangleOnScreen) {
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
        const auto corners = r.GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.expectedMin.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[0].y, c.expectedMin.y, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].x, c.expectedMax.x, 1e-3f) << c.what;
        EXPECT_NEAR(corners[2].y, c.expectedMax.y, 1e-3f) << c.what;
        // Reading the position back guards the round trip, since the rectangle must report what
        // was set whatever its anchors and pivot.
        EXPECT_NEAR(r.anchoredPosition().x, c.anchoredPosition.x, 1e-3f) << c.what;
        EXPECT_NEAR(r.anchoredPosition().y, c.anchoredPosition.y, 1e-3f) << c.what;
    }
}

TEST_F(RectLayout, AWiderWindowKeepsCornerAnchoredElementsInTheirCorners) {
    GameObject* o = Ui::CreateElement(root(), "Score");
    RectOf(*o).Place({1, 1}, {-10, -10}, {100, 40}, {1, 1});
    Step();
    // A new screen size takes effect in the canvas with the next frame, hence the step before
    // measuring.
    Application::SetScreenSize(1080, 1920);
    Step();
    // Twice the reference size: canvas units are two pixels and the element stays in the top-right corner.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    auto corners = RectOf(*o).GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 1080 - 20, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1920 - 20, 1e-3f);

    // The window is 2.37 times the reference width but exactly its height, and the scale stays 1,
    // so the extra width does not enlarge anything. The right edge is at 1280 − 10 and the left
    // one 100 further in.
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
    // The target is a transform position in screen pixels. The anchor is at (270, 480), so ending
    // at x = 370 gives an anchored x of 100. The rectangle then spans 320..420, and (280, 480),
    // inside it before the move, is now outside.
    Tween::Move(*o, {370, 480, 0}, 0.25f);
    StepSeconds(0.4f);
    EXPECT_NEAR(RectOf(*o).anchoredPosition().x, 100, 1e-2f);
    EXPECT_TRUE(RectOf(*o).ContainsScreenPoint({400, 480}));
    EXPECT_FALSE(RectOf(*o).ContainsScreenPoint({280, 480}));
}

TEST_F(RectLayout, SizeTweensChangeTheSizeDelta) {
    GameObject* o = Ui::CreateElement(root(), "Bar");
    RectOf(*o).SetSizeDelta({10, 10});
    Tween::Size(*o, {200, 30}, 0.2f);
    StepSeconds(0.3f);
    EXPECT_NEAR(RectOf(*o).size().x, 200, 1e-3f);
    EXPECT_NEAR(RectOf(*o).size().y, 30, 1e-3f);
}

TEST_F(RectLayout, TheSafeAreaKeepsAPanelOutOfTheNotch) {
    // The area is given as x, y, width and height, so its top edge is 40 + 860 = 900.
    Application::SetSafeArea({0, 40, 540, 860});
    GameObject* o = Ui::CreateElement(root(), "Safe");
    RectOf(*o).FitToSafeArea();
    const auto corners = RectOf(*o).GetWorldCorners();
    EXPECT_NEAR(corners[0].y, 40, 1e-3f);
    EXPECT_NEAR(corners[2].y, 900, 1e-3f);
    EXPECT_NEAR(corners[2].x, 540, 1e-3f);
    Application::SetSafeArea({0, 0, 540, 960});
}

// The panel is centred on (370, 480). At 300 × 200 it grows evenly about that point to 220..520 ×
// 380..580, which carries the child's corner from (270, 430) to (220, 380).
TEST_F(RectLayout, NestedRectanglesFollowTheirParent) {
    Image* panel = Ui::CreateImage(root(), "Panel", Color::White(), {200, 100});
    RectOf(panel->gameObject()).SetAnchoredPosition({100, 0});
    GameObject* child = Ui::CreateElement(panel->gameObject(), "Child");
    RectOf(*child).Place({0, 0}, {0, 0}, {20, 20}, {0, 0});
    auto corners = RectOf(*child).GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 270, 1e-3f);  // panel spans 270..470
    EXPECT_NEAR(corners[0].y, 430, 1e-3f);
    // Growing the parent moves a child anchored to its bottom-left corner with that corner.
    RectOf(panel->gameObject()).SetSizeDelta({300, 200});
    Step();
    corners = RectOf(*child).GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 220, 1e-3f);
    EXPECT_NEAR(corners[0].y, 380, 1e-3f);
}

using CanvasGroups = UiTest;

// Alphas multiply, 0.5 × 0.5 = 0.25, while a false flag in any group above the leaf wins. Once the
// inner group ignores its parents, the walk upwards ends there and only its own settings count.
TEST_F(CanvasGroups, SettingsCascadeToEveryChild) {
    GameObject* outer = Ui::CreateElement(root(), "Outer");
    GameObject* inner = Ui::CreateElement(*outer, "Inner");
    GameObject* leaf = Ui::CreateElement(*inner, "Leaf");
    auto* a = outer->AddComponent<CanvasGroup>();
    auto* b = inner->AddComponent<CanvasGroup>();
    a->alpha = 0.5f;
    b->alpha = 0.5f;
    // The result is a value taken at this moment, so it has to be fetched again after each change
    // below.
    CanvasGroup::Effective e = CanvasGroup::For(*leaf);
    EXPECT_FLOAT_EQ(e.alpha, 0.25f);
    EXPECT_TRUE(e.interactable);

    a->interactable = false;
    a->blocksRaycasts = false;
    e = CanvasGroup::For(*leaf);
    EXPECT_FALSE(e.interactable);
    EXPECT_FALSE(e.blocksRaycasts);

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
    // Half the tween's time has passed. The wide bounds ask only that the fade is under way,
    // without fixing its curve or the exact number of frames.
    const float midAlpha = ui->drawList().vertices()[0].color.a;
    EXPECT_GT(midAlpha, 0.1f);
    EXPECT_LT(midAlpha, 0.9f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(ui->drawList().vertices()[0].color.a, 1.0f);
}

/// Runs a change from inside the frame's Update, where game code changes panels.
class ChangeDuringUpdate : public Component {
public:
    // Runs once, in the next update, and is then cleared, so a case that waits several frames does
    // not repeat its change. Empty means there is nothing to do.
    std::function<void()> change;
    void Update() override {
        if (change) change();
        change = nullptr;
    }
};

// `before` sets the starting state and `change` is run during a later frame. The button must have
// the opposite state to `interactableAfter` in between, or the case would prove nothing.
struct GroupChange {
    const char* what;
    /// Applied before the button is first asked, so what it remembers is the state before the change.
    std::function<void(CanvasGroup& outer, CanvasGroup& inner, CanvasGroup& locked)> before;
    std::function<void(CanvasGroup& outer, CanvasGroup& inner, CanvasGroup& locked, Button& button)> change;
    bool interactableAfter;
    /// Frames until the change is whole (a destroyed group goes at the end of its frame).
    int frames = 1;
};

// The cases cover the ways a button's state can go stale: a flag changes, the button or one of its
// parents moves, or a group is added, disabled or destroyed. Each builds its own tree, because the
// changes alter it for good.
TEST_F(CanvasGroups, AButtonFollowsEveryChangeOfTheGroupsAboveIt) {
    const auto nothing = [](CanvasGroup&, CanvasGroup&, CanvasGroup&) {};
    const GroupChange cases[] = {
        {"the outer group stops being interactable", nothing,
         [](CanvasGroup& outer, CanvasGroup&, CanvasGroup&, Button&) { outer.interactable = false; }, false},
        {"the button moves under a locked panel", nothing,
         [](CanvasGroup&, CanvasGroup&, CanvasGroup& locked, Button& b) { b.gameObject().SetParent(&locked.gameObject()); }, false},
        {"a parent of the button moves under a locked panel", nothing,
         [](CanvasGroup&, CanvasGroup& inner, CanvasGroup& locked, Button&) { inner.gameObject().SetParent(&locked.gameObject()); },
         false},
        {"a locked group is added on the button itself", nothing,
         [](CanvasGroup&, CanvasGroup&, CanvasGroup&, Button& b) { b.gameObject().AddComponent<CanvasGroup>()->interactable = false; },
         false},
        {"the inner group starts ignoring a locked outer group",
         [](CanvasGroup& outer, CanvasGroup&, CanvasGroup&) { outer.interactable = false; },
         [](CanvasGroup&, CanvasGroup& inner, CanvasGroup&, Button&) { inner.ignoreParentGroups = true; }, true},
        {"a locked outer group is disabled", [](CanvasGroup& outer, CanvasGroup&, CanvasGroup&) { outer.interactable = false; },
         [](CanvasGroup& outer, CanvasGroup&, CanvasGroup&, Button&) { outer.SetEnabled(false); }, true},
        {"a locked outer group is destroyed", [](CanvasGroup& outer, CanvasGroup&, CanvasGroup&) { outer.interactable = false; },
         [](CanvasGroup& outer, CanvasGroup&, CanvasGroup&, Button&) { GameObject::Destroy(&outer); }, true, 2},
    };
    for (const GroupChange& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* outerObject = Ui::CreateElement(root(), "Outer");
        GameObject* innerObject = Ui::CreateElement(*outerObject, "Inner");
        GameObject* lockedObject = Ui::CreateElement(root(), "Locked");
        auto* outer = outerObject->AddComponent<CanvasGroup>();
        auto* inner = innerObject->AddComponent<CanvasGroup>();
        auto* locked = lockedObject->AddComponent<CanvasGroup>();
        locked->interactable = false;
        Button* button = Ui::CreateButton(*innerObject, "Button", "", {100, 50}, Color::White());
        auto* changer = root().AddComponent<ChangeDuringUpdate>();
        // The starting state has to be in place before this frame, since the button then takes it
        // in. The later change must replace what it remembers.
        c.before(*outer, *inner, *locked);
        Step();
        const bool interactableBefore = button->IsInteractable();
        // Stops a case whose starting state already equals the expected one.
        ASSERT_NE(interactableBefore, c.interactableAfter);

        // The lambda captures by reference, which holds because it runs in the steps just below,
        // while the case's locals still exist.
        changer->change = [&] { c.change(*outer, *inner, *locked, *button); };
        for (int i = 0; i < c.frames; ++i) Step();
        EXPECT_EQ(button->IsInteractable(), c.interactableAfter);
        // The button's own late update saw the change in the frame it was made: its tint shows the new state.
        EXPECT_FLOAT_EQ(button->targetGraphic->color.a, c.interactableAfter ? 1.0f : button->disabledColor.a);

        // Both trees are destroyed, since the button may have moved under the locked one.
        // `changer` is a component on the root, so it is removed separately while the root stays.
        // The step lets all of this finish before the next case.
        GameObject::Destroy(outerObject);
        GameObject::Destroy(lockedObject);
        GameObject::Destroy(changer);
        Step();
    }
}

// Three entries are damaged on purpose: the size of "broken" is text, "tooFar" is out of range and
// "bad" is not a hex colour. The tall shape replaces both title and gap, the wide one only the
// gap.
constexpr const char* SCREEN_LAYOUT = R"({
  "rects": {
    "title": {"anchor": [0.5, 1], "position": [0, -40], "size": [300, 60]},
    "panel": {"stretch": [10, 20, -10, -20]},
    "badge": {"anchor": [1, 1], "position": [-8, -8], "size": [24, 24], "pivot": [1, 1]},
    "broken": {"anchor": [0.5, 1], "size": "big"}
  },
  "numbers": {"rowGap": 12, "tooFar": 1e9},
  "points": {"arrow": [-200, 40]},
  "colours": {"panel": "#10203080", "bad": "red"},
  "tall": {"rects": {"title": {"anchor": [0.5, 1], "position": [0, -90], "size": [300, 60]}}, "numbers": {"rowGap": 20}},
  "wide": {"numbers": {"rowGap": 8}}
})";

// Values given for a shape replace the base ones entry by entry. Wide therefore reads its own gap
// of 8 but keeps the base title at −40, and entries named in neither block, such as "badge", are
// the same in all three shapes.
TEST(LayoutFile, ReadsEveryKindAndTheShapeOverridesOnlyItsOwnEntries) {
    struct ShapeCase {
        Layout::Shape shape;
        float titleY, rowGap;
    };
    for (const ShapeCase& c :
         {ShapeCase{Layout::Shape::Standard, -40, 12}, {Layout::Shape::Tall, -90, 20}, {Layout::Shape::Wide, -40, 8}}) {
        std::vector<std::string> errors;
        const Layout layout = Layout::Parse("layouts/test.json", SCREEN_LAYOUT, c.shape, errors);
        EXPECT_EQ(layout.Rect("title").position.y, c.titleY);
        EXPECT_EQ(layout.Number("rowGap"), c.rowGap);
        EXPECT_TRUE(layout.Rect("panel").stretch);
        EXPECT_EQ(layout.Rect("panel").offsetMax, Vec2(-10, -20));
        EXPECT_EQ(layout.Rect("badge").pivot, Vec2(1, 1));
        EXPECT_EQ(layout.Point("arrow"), Vec2(-200, 40));
        EXPECT_EQ(layout.Colour("panel"), Color::FromBytes(0x10, 0x20, 0x30, 0x80));
        // The three damaged entries are named with the file and left out.
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_NE(errors[0].find("layouts/test.json: rects.broken.size"), std::string::npos) << errors[0];
        EXPECT_FALSE(layout.Has("broken"));
    }
}

TEST(LayoutFile, AMissingOrDamagedEntryIsLoggedOnceAndFallsBack) {
    std::vector<std::string> errors;
    const Layout layout = Layout::Parse("layouts/test.json", SCREEN_LAYOUT, Layout::Shape::Standard, errors);
    // Created after parsing, so it captures messages caused by the lookups and none from `Parse`
    // itself.
    LogCapture log;
    // Asking three times shows that a fallback is returned on each call while its message is
    // logged once. The fallbacks are a 100 × 100 rectangle, 0 and white.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.Rect("gone").size, Vec2(100, 100));
        EXPECT_EQ(layout.Number("tooFar"), 0.0f);
        EXPECT_EQ(layout.Colour("bad"), Color::White());
    }
    EXPECT_EQ(log.Count("rects \"gone\" is missing"), 1u);
    EXPECT_EQ(log.Count("numbers \"tooFar\" is missing"), 1u);

    std::vector<std::string> brokenErrors;
    // Text that ends in the middle of an array still yields a usable, empty layout along with its
    // error, so the caller gets fallbacks and no crash.
    const Layout broken = Layout::Parse("layouts/broken.json", "{\"rects\": [", Layout::Shape::Standard, brokenErrors);
    EXPECT_FALSE(brokenErrors.empty());
    EXPECT_FALSE(broken.Has("title"));
}

// Height over width decides: 2340 / 1080 is about 2.17 and tall, 1024 / 768 is about 1.33 and
// wide, and both 16:9 sizes are standard. A window of 0 × 0 has no ratio and counts as standard.
TEST(LayoutFile, TheWindowShapeDecidesWhichOverridesApply) {
    const std::tuple<int, int, Layout::Shape> cases[] = {
        {540, 960, Layout::Shape::Standard},   {1080, 2340, Layout::Shape::Tall}, {768, 1024, Layout::Shape::Wide},
        {1080, 1920, Layout::Shape::Standard}, {0, 0, Layout::Shape::Standard},
    };
    for (const auto& [w, h, shape] : cases) EXPECT_EQ(Layout::ShapeOf(w, h), shape) << w << "x" << h;
}

// The title hangs from the top centre at (270, 960), so its centre is at (270, 920), its left edge
// at 270 − 150 = 120 and its top at 920 + 30. The panel's four stretch numbers are the offsets of
// its lower left and then its upper right corner, giving 10..530 × 20..940.
TEST_F(RectLayout, APlacedRectangleLandsWhereItsEntrySays) {
    std::vector<std::string> errors;
    const Layout layout = Layout::Parse("layouts/test.json", SCREEN_LAYOUT, Layout::Shape::Standard, errors);
    GameObject* title = Ui::CreateElement(root(), "title");
    GameObject* panel = Ui::CreateElement(root(), "panel");
    layout.Place(RectOf(*title), "title");
    layout.Place(RectOf(*panel), "panel");
    const auto t = RectOf(*title).GetWorldCorners();
    EXPECT_NEAR(t[0].x, 120, 0.01f);
    EXPECT_NEAR(t[1].y, 950, 0.01f);  // centred 40 below the top, 60 high
    const auto p = RectOf(*panel).GetWorldCorners();
    EXPECT_NEAR(p[0].x, 10, 0.01f);
    EXPECT_NEAR(p[0].y, 20, 0.01f);
    EXPECT_NEAR(p[2].x, 530, 0.01f);
    EXPECT_NEAR(p[2].y, 940, 0.01f);
}

}  // namespace
}  // namespace zk::testing

/*
 * Drives simulated fingers through the interface system and checks what they hit and what the
 * controls make of them. A test builds elements on a canvas, queues input with Down and Move and
 * Up, or with the Tap and Drag helpers, and advances frames with Step so that the system reads it.
 * It then checks Raycast results, values, or counts and strings that listeners filled in along the
 * way. Positions are in units of a 540 by 960 canvas with y pointing up, so an element without an
 * offset is centred on 270, 480. Scripted input and a world-space canvas take the same route to
 * the controls.
 */
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Density.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <string>

namespace zk::testing {
namespace {

/// Records which fingers reached game code as a hero would read them: only fingers the interface did not take.
class FingerReader : public Component {
public:
    void Update() override {
        // Each unclaimed finger adds one per frame, so two of them over three frames would count
        // six. A count of zero also shows that the claim was in place before this Update ran, even
        // in the frame of the press.
        for (const Touch& t : Input::touches())
            if (!Input::IsFingerClaimed(t.fingerId)) ++unclaimedFrames;
    }
    int unclaimedFrames = 0;
};

using HitTesting = UiTest;

TEST_F(HitTesting, TheFrontMostTargetTakesTheTouch) {
    Image* back = Ui::CreateImage(root(), "Back", Color::White(), {200, 200});
    Image* front = Ui::CreateImage(root(), "Front", Color::White(), {100, 100});
    Canvas* top = Ui::CreateCanvas(scene(), "Popup", 10);
    Image* popup = Ui::CreateImage(top->gameObject(), "PopupPanel", Color::White(), {40, 40});
    RectOf(popup->gameObject()).SetAnchoredPosition({-80, -80});
    Step();
    EXPECT_EQ(ui->Raycast({270, 480}), front) << "later siblings lie on top";
    EXPECT_EQ(ui->Raycast({250, 400}), back);
    EXPECT_EQ(ui->Raycast({190, 400}), popup) << "a canvas with a higher order lies on top of everything";
    EXPECT_EQ(ui->Raycast({10, 10}), nullptr);

    // There is no Step before the next check, so Raycast has to read this flag live rather than
    // from the last frame.
    front->raycastTarget = false;
    EXPECT_EQ(ui->Raycast({270, 480}), back);
    front->gameObject().SetActive(false);
    back->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Step();
    EXPECT_EQ(ui->Raycast({270, 480}), nullptr) << "a group that blocks nothing lets touches through";
}

TEST_F(HitTesting, TextsCatchNoTouchesUnlessAsked) {
    Text* label = Ui::CreateText(root(), "Score", "123", 40, {300, 100});
    Step();
    EXPECT_EQ(ui->Raycast({270, 480}), nullptr);
    label->raycastTarget = true;
    EXPECT_EQ(ui->Raycast({270, 480}), label);
}

TEST_F(HitTesting, TouchesOnAPanelNeverReachTheGameButOthersDo) {
    auto* reader = Create("Hero")->AddComponent<FingerReader>();
    Ui::CreateImage(root(), "Panel", Color::White(), {200, 200});
    Down(0, {270, 480});
    Step();
    Move(0, {500, 900});  // leaving the panel keeps the finger taken
    Step(3);
    Up(0, {500, 900});
    Step(2);
    EXPECT_EQ(reader->unclaimedFrames, 0);

    // A second finger that goes down outside the panel is judged on its own. This also guards the
    // zero above, since it proves the reader does count when nothing takes the finger.
    Down(1, {20, 20});
    Step(3);
    EXPECT_GT(reader->unclaimedFrames, 0);
}

TEST_F(HitTesting, AHiddenBlockingGroupStopsNothingWhileAShownOneStopsAll) {
    auto* reader = Create("Hero")->AddComponent<FingerReader>();
    Image* overlay = Ui::CreatePanel(root(), "GameOver", Color(0, 0, 0, 0.5f));
    auto* group = overlay->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    Tap({270, 100});
    EXPECT_GT(reader->unclaimedFrames, 0);
    // The first tap had to leave a count behind, so it is cleared to let the second tap be
    // measured from zero.
    reader->unclaimedFrames = 0;
    group->alpha = 1;
    group->blocksRaycasts = true;
    Tap({270, 100});
    EXPECT_EQ(reader->unclaimedFrames, 0);
}

TEST_F(HitTesting, SmallControlsTakeTouchesOver48DpAndATouchOnAControlNeverGoesToItsNeighbour) {
    // The canvas is the reference one, so 48 dp is about 60 pixels: a 40-pixel button takes touches 30 from its centre.
    ASSERT_NEAR(Density::MinTouchCanvas(), 60.07f, 0.01f);
    // The card fills the whole canvas, so a point that misses a button hits the card instead of
    // returning null. That makes a miss a definite answer in the table below.
    Image* card = Ui::CreateImage(root(), "Card", Color::White(), {540, 960});
    Button* small = Ui::CreateButton(root(), "Small", "", {40, 40}, Color::White(), 20);
    Button* neighbour = Ui::CreateButton(root(), "Neighbour", "", {40, 40}, Color::White(), 20);
    // The offset of 56 puts the neighbour at x 306..346 while the small button ends at 290, which
    // leaves a gap of 16 between them.
    RectOf(neighbour->gameObject()).SetAnchoredPosition({56, 0});
    Button* wide = Ui::CreateButton(root(), "Wide", "", {300, 100}, Color::White(), 20);
    // At 100 high this button already exceeds the 60.07 minimum, so it gets no extra margin. It
    // ends at y 330: 329 is a hit and 332 goes to the card.
    RectOf(wide->gameObject()).SetAnchoredPosition({0, -200});
    Image* cover = Ui::CreateImage(root(), "Cover", Color::White(), {16, 100});
    RectOf(cover->gameObject()).SetAnchoredPosition({-38, 0});
    Step();
    const struct {
        const char* what;
        Vec2 at;
        const Component* takes;
    } cases[] = {
        {"on the small button", {288, 480}, small},
        {"8 above its edge, inside its 48 dp", {270, 508}, small},
        {"beyond its 48 dp", {270, 511}, card},
        {"in the gap, nearer the small button", {294, 480}, small},
        {"in the gap, nearer the neighbour", {304, 480}, neighbour},
        {"on the neighbour, inside the small button's 48 dp", {307, 480}, neighbour},
        {"on a panel lying over the small button's margin", {236, 480}, cover},
        {"beside the wide button, which is tall enough already", {270, 280 + 52}, card},
        {"on the wide button", {270, 280 + 49}, wide},
    };
    // Raycast returns a graphic, but the table names the component that answers the press.
    // FindPressHandler reports that owner, and a graphic without a handler, such as the card,
    // counts as its own owner.
    for (const auto& c : cases) {
        Graphic* hit = ui->Raycast(c.at);
        Component* owner = nullptr;
        if (hit && !FindPressHandler(&hit->gameObject(), &owner)) owner = hit;
        EXPECT_EQ(owner, c.takes) << c.what;
    }
}

using Buttons = UiTest;

// The button covers x 170..370 and y 440..520. A click needs both the press and the lift inside
// it, so the count must stay at 1 through the drag out and the drag in.
TEST_F(Buttons, ClickOnlyWhenTheFingerLiftsOverTheButtonItPressed) {
    Button* button = Ui::CreateButton(root(), "Play", "Play", {200, 80}, Color::White());
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);

    Down(0, {270, 480});
    Step();
    Move(0, {270, 700});
    Step();
    Up(0, {270, 700});
    Step();
    EXPECT_EQ(clicks, 1) << "lifted elsewhere";

    Down(0, {20, 20});
    Step();
    Move(0, {270, 480});
    Step();
    Up(0, {270, 480});
    Step();
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";
}

TEST_F(Buttons, NonInteractableButtonsAndGroupsIgnoreTaps) {
    Button* button = Ui::CreateButton(root(), "Play", "Play", {200, 80}, Color::White());
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    button->interactable = false;
    Tap({270, 480});
    button->interactable = true;
    auto* group = button->gameObject().AddComponent<CanvasGroup>();
    // The button itself is interactable again here, so what stops the tap is the group alone.
    // Press called from code obeys the group too, which is why the count is still 0 after it.
    group->interactable = false;
    Tap({270, 480});
    button->Press();
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, APressedButtonEasesSmallerAndDarkerThenSpringsBack) {
    Button* button = Ui::CreateButton(root(), "Play", "Play", {200, 80}, Color::White());
    auto* image = button->GetComponent<Image>();
    auto scale = [&] { return button->transform().localScale().x; };
    Step();
    Down(0, {270, 480});
    Step();
    EXPECT_LT(scale(), 1.0f) << "the press shows in its first frame";
    EXPECT_GT(scale(), 0.95f) << "and eases in";
    // The Step after Down has already spent one frame of the press, so PRESS_SECONDS more is
    // enough to reach the full 0.95.
    StepSeconds(Selectable::PRESS_SECONDS);
    EXPECT_NEAR(scale(), 0.95f, 1e-5f);
    EXPECT_LT(image->color.r, 1.0f);
    Up(0, {270, 480});
    Step();
    EXPECT_LT(scale(), 1.0f);
    // A second press while it springs back shrinks from the resting size, not from where the spring had got to.
    Down(0, {270, 480});
    // If the half-sprung size were taken as the resting one, a press at 0.96 would shrink to about
    // 0.91 and miss 0.95. The extra 0.02 seconds leaves room for the ease to finish, as no
    // separate Step came before it.
    StepSeconds(Selectable::PRESS_SECONDS + 0.02f);
    EXPECT_NEAR(scale(), 0.95f, 1e-5f);
    Up(0, {270, 480});
    StepSeconds(Selectable::RELEASE_SECONDS + 0.02f);
    EXPECT_NEAR(scale(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
}

TEST_F(Buttons, AButtonHiddenWhilePressedComesBackAtItsRestingLook) {
    Button* button = Ui::CreateButton(root(), "Play", "Play", {200, 80}, Color::White());
    Down(0, {270, 480});
    StepSeconds(Selectable::PRESS_SECONDS + 0.02f);
    // The finger is never lifted in this test. Hiding has to drop the press and its easing
    // altogether, because the button must be back at full size and colour one frame after it is
    // shown again.
    button->gameObject().SetActive(false);
    Step();
    button->gameObject().SetActive(true);
    Step();
    EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->color.r, 1.0f);
}

// The popup's button lies exactly over the one that opens it. The first tap opens the popup on the
// lift, and a button that did not receive the press must not click. The second tap presses and
// lifts on the popup, whose canvas has the higher order.
TEST_F(Buttons, AButtonThatOpensAPanelUnderTheFingerDoesNotClickThePanel) {
    Button* open = Ui::CreateButton(root(), "Open", "Open", {200, 80}, Color::White());
    Canvas* popupCanvas = Ui::CreateCanvas(scene(), "Popup", 5);
    Button* popupButton = Ui::CreateButton(popupCanvas->gameObject(), "Ok", "Ok", {200, 80}, Color::White());
    popupCanvas->gameObject().SetActive(false);
    int popupClicks = 0;
    popupButton->OnClick.Add([&] { ++popupClicks; });
    open->OnClick.Add([&] { popupCanvas->gameObject().SetActive(true); });
    Tap({270, 480});
    EXPECT_TRUE(popupCanvas->gameObject().activeSelf());
    EXPECT_EQ(popupClicks, 0);
    Tap({270, 480});
    EXPECT_EQ(popupClicks, 1);
}

using Toggles = UiTest;

TEST_F(Toggles, AGroupKeepsExactlyOneOn) {
    auto* group = root().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::string changes;
    for (int i = 0; i < 3; ++i) {
        Image* img = Ui::CreateImage(root(), "Tab" + std::to_string(i), Color::White(), {100, 100});
        // The centres land at x 120, 270 and 420, so the taps at 420 below hit the third toggle.
        RectOf(img->gameObject()).SetAnchoredPosition({(i - 1) * 150.0f, 0});
        auto* t = img->gameObject().AddComponent<Toggle>();
        t->graphic = Ui::CreateElement(img->gameObject(), "Check");
        t->SetGroup(group);
        // The index is captured by value because the listener outlives the loop pass, while the
        // log is shared by reference. Each change adds an entry such as "2+", so the string
        // records order as well as outcome.
        t->OnValueChanged.Add([&changes, i](bool on) { changes += std::to_string(i) + (on ? "+" : "-"); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    Tap({420, 480});
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[0]->graphic->activeSelf());
    EXPECT_TRUE(toggles[2]->graphic->activeSelf());
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    Tap({420, 480});
    EXPECT_TRUE(toggles[2]->isOn()) << "tapping the one that is on keeps it on";
    EXPECT_EQ(changes, "0+0-2+") << "the old one turns off before the new one reports";

    // The same tap that changed nothing a moment ago now turns the toggle off and leaves the group
    // with none on.
    group->allowSwitchOff = true;
    Tap({420, 480});
    EXPECT_FALSE(group->AnyTogglesOn());
}

using Sliders = UiTest;

TEST_F(Sliders, PressingAndDraggingSetTheValueAndTheFill) {
    Image* track = Ui::CreateImage(root(), "Track", Color::White(), {400, 40});  // spans x 70..470
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    GameObject* fill = Ui::CreateElement(track->gameObject(), "Fill");
    RectOf(*fill).Stretch();
    slider->fillRect = &RectOf(*fill);
    std::vector<float> seen;
    slider->OnValueChanged.Add([&](float v) { seen.push_back(v); });

    // The value follows the finger's place along the track: (370 - 70) / 400 is 0.75, which gives
    // 75 on the 0..100 range and a fill 300 wide.
    Tap({370, 480});
    EXPECT_NEAR(slider->value(), 75, 1e-3f);
    EXPECT_NEAR(RectOf(*fill).size().x, 300, 1e-2f);

    slider->wholeNumbers = true;
    // The raw value at the end is (120.4 - 70) / 400 * 100 = 12.6, so a result of 13 shows
    // rounding rather than cutting off.
    Drag({370, 480}, {120.4f, 480});
    EXPECT_FLOAT_EQ(slider->value(), 13);
    Drag({370, 480}, {900, 480});
    EXPECT_FLOAT_EQ(slider->value(), 100) << "clamped at the end";
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 100);

    // The fill now grows from the right end, so at 25 it is 100 wide and its left edge sits at 470
    // - 100 = 370. The Step lets the new value reach the rectangle before it is measured.
    slider->direction = Slider::Direction::RightToLeft;
    slider->SetValue(25);
    Step();
    EXPECT_NEAR(RectOf(*fill).GetWorldCorners()[0].x, 370, 1e-2f);
}

using Scrolling = UiTest;

struct ScrollFixture {
    ScrollRect* scroll;
    RectTransform* content;
    Button* item;
};

// Builds a 400-high masked view over 1200-high content, which leaves 800 of scroll range. The
// content hangs from the view's top at y 680, and the item's centre is 60 below that, at 620,
// where the tests press it.
ScrollFixture MakeList(GameObject& root) {
    Image* view = Ui::CreateImage(root, "View", Color::White(), {300, 400});  // y 280..680
    view->gameObject().AddComponent<RectMask>();
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    GameObject* content = Ui::CreateElement(view->gameObject(), "Content");
    RectOf(*content).Place({0.5f, 1}, {0, 0}, {300, 1200}, {0.5f, 1});
    scroll->content = &RectOf(*content);
    Button* item = Ui::CreateButton(*content, "Item", "Item", {280, 100}, Color::White());
    RectOf(item->gameObject()).Place({0.5f, 1}, {0, -60}, {280, 100}, {0.5f, 0.5f});
    return {scroll, &RectOf(*content), item};
}

TEST_F(Scrolling, DraggingMovesTheContentWithinItsBoundsAndCancelsTheItemsTap) {
    ScrollFixture f = MakeList(root());
    int clicks = 0;
    f.item->OnClick.Add([&] { ++clicks; });
    // Without inertia the content stays where the finger left it, so positions can be compared
    // exactly after each drag.
    f.scroll->inertia = false;
    Drag({270, 620}, {270, 820});  // leaves the view, still scrolls
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(f.content->anchoredPosition().y, 200, 1e-2f);

    // The content starts at 200 and the finger travels 1900, far past the range, so the position
    // must stop at 1200 - 400 = 800. Normalized y runs the other way: 0 at the bottom and 1 at the
    // top.
    Drag({270, 400}, {270, 300 + 2000});
    EXPECT_NEAR(f.content->anchoredPosition().y, 800, 1e-2f) << "the content's bottom stops at the view's bottom";
    EXPECT_NEAR(f.scroll->normalizedPosition().y, 0, 1e-3f);
    Drag({270, 620}, {270, -3000});
    EXPECT_NEAR(f.content->anchoredPosition().y, 0, 1e-2f);
    EXPECT_NEAR(f.scroll->normalizedPosition().y, 1, 1e-3f);
    Tap({270, 620});
    EXPECT_EQ(clicks, 1) << "a tap without a drag still reaches the item";
}

TEST_F(Scrolling, ReleasedContentCoastsAndSlowsDown) {
    ScrollFixture f = MakeList(root());
    Drag({270, 400}, {270, 520}, 4);
    const float atRelease = f.content->anchoredPosition().y;
    ASSERT_GT(f.scroll->velocity().y, 0);
    Step(10);
    const float after = f.content->anchoredPosition().y;
    EXPECT_GT(after, atRelease);
    const float speed = f.scroll->velocity().y;
    Step(10);
    EXPECT_LT(f.scroll->velocity().y, speed);
    StepSeconds(6);
    // The comparison is exact, so coasting has to end at zero and not merely fade towards it.
    EXPECT_EQ(f.scroll->velocity().y, 0);
    EXPECT_LE(f.content->anchoredPosition().y, 800);
}

TEST_F(Scrolling, TheMaskClipsItemsOutsideTheView) {
    ScrollFixture f = MakeList(root());
    // The button would be hit at 270, 80 if the mask did not clip it, since nothing else lies
    // there.
    Button* below = Ui::CreateButton(f.content->gameObject(), "Below", "Below", {280, 100}, Color::White());
    RectOf(below->gameObject()).Place({0.5f, 1}, {0, -600}, {280, 100}, {0.5f, 0.5f});  // y 30..130, under the view
    Step();
    EXPECT_EQ(ui->Raycast({270, 80}), nullptr);
    ASSERT_FALSE(ui->drawList().commands().empty());
    EXPECT_TRUE(ui->drawList().commands().back().clipped);
}

using DragEvents = UiTest;

TEST_F(DragEvents, BeginDragEndArriveInOrderAfterTheThreshold) {
    Image* pad = Ui::CreateImage(root(), "Pad", Color::White(), {300, 300});
    auto* events = pad->gameObject().AddComponent<PointerEvents>();
    std::string log;
    events->OnPressed.Add([&](const PointerEventData&) { log += "down "; });
    events->OnDragBegan.Add([&](const PointerEventData&) { log += "begin "; });
    events->OnDragged.Add([&](const PointerEventData& e) {
        log += "drag ";
        (void)e;
    });
    events->OnDragEnded.Add([&](const PointerEventData& e) {
        log += "end ";
        // The distance is measured from the original press at 270 to 330, not from where the drag
        // passed the threshold.
        EXPECT_NEAR(e.position.x - e.pressPosition.x, 60, 1e-3f);
    });
    events->OnReleased.Add([&](const PointerEventData&) { log += "up "; });
    events->OnClick.Add([&](const PointerEventData&) { log += "click "; });
    Down(0, {270, 480});
    Step();
    Move(0, {275, 480});  // under the threshold: still a press
    Step();
    // Crossing the threshold delivers both the begin and the first drag for this one move. Once a
    // drag has begun, the lift reports end and up but no click.
    Move(0, {330, 480});
    Step();
    Up(0, {330, 480});
    Step();
    EXPECT_EQ(log, "down begin drag end up ");
    log.clear();
    Tap({270, 480});
    EXPECT_EQ(log, "down up click ");
}

}  // namespace
}  // namespace zk::testing

namespace zk::testing {
namespace {

using WorldCanvas = UiTest;

TEST_F(WorldCanvas, IsDrawnInTheSceneAndTouchedThroughTheCameraProjection) {
    GameObject* o = scene().CreateGameObject("Sign");
    o->SetLayer(7);
    RectOf(*o).SetSizeDelta({4, 2});
    auto* world = o->AddComponent<Canvas>();
    world->renderMode = Canvas::RenderMode::WorldSpace;
    o->transform().SetPosition({10, 0, 5});
    Image* face = Ui::CreatePanel(*o, "Face", Color::White());
    ui->BuildDrawList();
    // One panel is one quad of four vertices. The 4 by 2 canvas is centred on 10, 0, 5, so its
    // first corner is 10 - 2, 0 - 1 at depth 5, in world units and not pixels.
    ASSERT_EQ(ui->drawList().vertices().size(), 4u);
    const Vec3 corner = ui->drawList().vertices()[0].position;
    EXPECT_NEAR(corner.x, 8, 1e-4f);
    EXPECT_NEAR(corner.y, -1, 1e-4f);
    EXPECT_NEAR(corner.z, 5, 1e-4f);
    EXPECT_TRUE(ui->drawList().commands().back().world);
    EXPECT_EQ(ui->drawList().commands().back().layer, 7);
    Step();
    EXPECT_EQ(ui->Raycast({360, 500}), nullptr) << "no camera sees it yet";

    // A camera that maps one world unit to 50 pixels around the screen's centre.
    world->worldToScreen = [](Vec3 p, Vec2& s) {
        // The panel's x range of 8..12 becomes 170..370 on screen, so 360 is on it and 380 is past
        // its edge.
        s = {270 + (p.x - 10) * 50, 480 + p.y * 50};
        return true;
    };
    EXPECT_EQ(ui->Raycast({360, 500}), face);
    EXPECT_EQ(ui->Raycast({380, 500}), nullptr);
}

}  // namespace
}  // namespace zk::testing

namespace zk::testing {
namespace {

TEST_F(HitTesting, APanelShownEarlierInTheFrameAnswersAtOnce) {
    Image* panel = Ui::CreatePanel(root(), "Overlay", Color::Black());
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Step();
    EXPECT_EQ(ui->Raycast({270, 480}), nullptr);
    // Neither this change nor the later SetActive is followed by a Step, so Raycast must answer
    // from the current state and not from what the last frame saw.
    group->blocksRaycasts = true;
    EXPECT_EQ(ui->Raycast({270, 480}), panel);
    panel->gameObject().SetActive(false);
    EXPECT_EQ(ui->Raycast({270, 480}), nullptr);
}

}  // namespace
}  // namespace zk::testing

namespace zk::testing {
namespace {

using ScriptedTouches = EngineTest;

TEST_F(ScriptedTouches, AScriptedTapPressesAButtonAndADragMovesASlider) {
    auto script = std::make_unique<InputScript>();
    // Parse returns an optional that is empty when the script was accepted, so a value here stops
    // the test before the script is moved into the engine.
    ASSERT_FALSE(script
                     ->Parse("0.1 tap 50% 50%\n"
                             "0.3 down 1 70 200\n0.35 move 1 200 200\n0.4 move 1 370 200\n0.45 up 1\n")
                     .has_value());
    engine().AddSystem(std::move(script));
    UiSystem::Install(engine());
    GameObject& root = Ui::CreateCanvas(scene(), "Canvas")->gameObject();
    Button* button = Ui::CreateButton(root, "Play", "Play", {200, 80}, Color::White());
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    Image* track = Ui::CreateImage(root, "Track", Color::White(), {400, 40});
    RectOf(track->gameObject()).SetAnchoredPosition({0, -280});  // y 180..220, x 70..470
    auto* slider = track->gameObject().AddComponent<Slider>();
    // The last scripted event is at 0.45 seconds, so this runs past the whole script. The drag
    // ends at x 370, which is 300 of the track's 400 units and gives 0.75.
    StepSeconds(0.6f);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
}

}  // namespace
}  // namespace zk::testing

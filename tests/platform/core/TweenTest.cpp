/*
 * Steps the engine in fixed frames of a tenth of a second and checks what tweens have written to
 * objects, components and callbacks by then. Easing functions and animation curves are checked on
 * their own, without a scene, by evaluating them at chosen points. Two small components stand in
 * for things with a colour or an opacity, so the tests can see which of them a fade picks.
 */
#include "platform/core/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace zk::testing {
namespace {

// Ten frames make one second, so a frame count in these tests reads as a duration in tenths:
// Frames(5) is half of a 1.0f tween.
constexpr float DT = 0.1f;

struct EaseCase {
    Ease ease;
    float at;
    float expected;
};

// The expected values follow from the usual formulas. InOutCubic at 0.75 is 1 - 4 * 0.25^3 =
// 0.9375, InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InBounce at 0.5 mirrors OutBounce: 1 -
// 0.765625 = 0.234375. InBack is below zero there because it first pulls back.
TEST(EasingTest, CurvesHitTheirKnownValues) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 1.0f / 3, 0.1339746f}, {Ease::OutSine, 1.0f / 3, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InCirc, 0.6f, 0.2f},           {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.5f, 0.5f},      {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const EaseCase& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.at), c.expected, 1e-4f) << int(c.ease);
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on the values from Linear to InOutElastic having no
    // gaps. A curve placed outside that range would not be tested here.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutElastic); ++e) {
        EXPECT_NEAR(Evaluate(Ease(e), 0), 0, 1e-5f) << e;
        EXPECT_NEAR(Evaluate(Ease(e), 1), 1, 1e-5f) << e;
        EXPECT_NEAR(Evaluate(Ease(e), 2), 1, 1e-5f) << "progress past the end is clamped, ease " << e;
    }
}

TEST(EasingTest, OvershootingCurvesLeaveTheRange) {
    // Samples 101 evenly spaced points from 0 to 1 and keeps the largest value, so a very narrow
    // peak between two samples could be missed.
    auto peak = [](Ease ease) {
        float best = 0;
        for (int i = 0; i <= 100; ++i) best = std::max(best, Evaluate(ease, i / 100.0f));
        return best;
    };
    EXPECT_GT(peak(Ease::Spring), 1.05f);
    EXPECT_GT(peak(Ease::OutBack), 1.05f);
    EXPECT_GT(peak(Ease::OutElastic), 1.05f);
    // The contrast to the three above: a bounce falls back from the target and never passes it, so
    // only rounding is allowed for.
    EXPECT_LE(peak(Ease::OutBounce), 1.0f + 1e-5f);
}

/// A component with a colour and an opacity of its own, as renderers and canvas groups have.
class Tinted : public Component, public ColorTweenTarget {
public:
    Color color = Color::White();
    Color tweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }
};
// Offers an opacity but no colour. Together with a Tinted on the same object it shows which of the
// two an alpha tween prefers.
class Group : public Component, public AlphaTweenTarget {
public:
    float alpha = 1;
    float tweenAlpha() const override { return alpha; }
    void SetTweenAlpha(float a) override { alpha = a; }
};

class TweenTest : public EngineTest {
protected:
    void Frames(int n) { Step(n, DT); }
};

TEST_F(TweenTest, MoveReachesItsTargetAndCompletesOnce) {
    GameObject* box = Create("box");
    int completed = 0;
    Tween::Move(*box, Vec3(10, 0, 0), 1.0f).SetOnComplete([&] { ++completed; });
    // Half of the one second at the default easing gives x = 5, so that easing must be linear or
    // at least symmetric about its middle.
    Frames(5);
    EXPECT_NEAR(box->transform().position().x, 5, 1e-3f);
    Frames(5);
    EXPECT_NEAR(box->transform().position().x, 10, 1e-4f);
    EXPECT_EQ(completed, 1);
    // Runs on past the end to catch a completion callback that fires again on a finished tween.
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::runningCount(), 0u);
}

TEST_F(TweenTest, SingleAxisMoveLeavesTheOtherAxesToOthers) {
    GameObject* box = Create("box");
    box->transform().SetPosition(Vec3(1, 2, 3));
    Tween::MoveY(*box, 8, 1.0f);
    Frames(3);
    // Another writer changes x in the middle of the tween while passing y through untouched. If
    // the tween wrote whole positions, x would be back at 1 in the end instead of staying at -4.
    box->transform().SetPosition(Vec3(-4, box->transform().position().y, 3));
    Frames(7);
    EXPECT_EQ(box->transform().position(), Vec3(-4, 8, 3));
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenItStarts) {
    GameObject* box = Create("box");
    bool started = false;
    Tween::MoveLocal(*box, Vec3(0, 10, 0), 1.0f).SetDelay(0.5f).SetOnStart([&] { started = true; });
    Frames(3);
    EXPECT_FALSE(started);
    // Moves the box at 0.3 s, while the 0.5 s delay is still running. The tween must start from y
    // = 4, so halfway is 4 + (10 - 4) / 2 = 7; a start read at creation would give 5.
    box->transform().SetLocalPosition(Vec3(0, 4, 0));
    Frames(2);
    EXPECT_TRUE(started);
    Frames(5);
    EXPECT_NEAR(box->transform().localPosition().y, 7, 1e-3f) << "halfway from the position held when the delay ended";
}

TEST_F(TweenTest, PingPongGoesThereAndBackBeforeCompleting) {
    GameObject* text = Create("text");
    int completed = 0;
    // With ping-pong one repeat covers both directions: 0.5 s out and 0.5 s back. The completion
    // is therefore due after ten frames, not at the far end after five.
    Tween::Scale(*text, Vec3(1.1f), 0.5f).SetPingPong().SetRepeat(1).SetOnComplete([&] { ++completed; });
    Frames(5);
    EXPECT_NEAR(text->transform().localScale().x, 1.1f, 1e-4f);
    EXPECT_EQ(completed, 0);
    Frames(5);
    EXPECT_NEAR(text->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RepeatCountsPassesAndForeverNeverCompletes) {
    int passesDone = 0;
    int forever = 0;
    // Three passes of 0.2 s take 0.6 s, so five frames are one too few and the sixth completes it.
    Tween::Value(nullptr, 0.0f, 1.0f, 0.2f, [](float) {}).SetRepeat(3).SetOnComplete([&] { ++passesDone; });
    // A count of -1 repeats without end. This is the one tween still running when the test counts
    // them.
    Tween::Value(nullptr, 0.0f, 1.0f, 0.2f, [](float) {}).SetRepeat(-1).SetOnComplete([&] { ++forever; });
    Frames(5);
    EXPECT_EQ(passesDone, 0);
    Frames(1);
    EXPECT_EQ(passesDone, 1);
    Frames(50);
    EXPECT_EQ(forever, 0);
    EXPECT_EQ(Tween::runningCount(), 1u);
}

TEST_F(TweenTest, CancelStopsOnlyWhatItNames) {
    GameObject* a = Create("a");
    GameObject* b = Create("b");
    int completions = 0;
    Tween::Move(*a, Vec3(1, 0, 0), 1.0f).SetOnComplete([&] { ++completions; });
    Tween::Scale(*a, Vec3(2), 1.0f).SetOnComplete([&] { ++completions; });
    const TweenId onB = Tween::Move(*b, Vec3(1, 0, 0), 1.0f).SetOnComplete([&] { ++completions; }).id();
    const TweenId other = Tween::Scale(*b, Vec3(3), 1.0f).id();
    Frames(2);
    // Cancelling by object stops both the move and the scale of a, without calling their
    // completion callbacks.
    Tween::Cancel(*a);
    EXPECT_FALSE(Tween::IsTweening(*a));
    // Cancelling by id with true ends just this tween and does call its completion. The scale on b
    // has another id and runs on to 3.
    Tween::Cancel(onB, true);
    EXPECT_EQ(completions, 1) << "only the cancel that asked for it completes";
    EXPECT_TRUE(Tween::IsTweening(other));
    const float ax = a->transform().position().x;
    Frames(10);
    EXPECT_EQ(a->transform().position().x, ax);
    EXPECT_NEAR(b->transform().localScale().x, 3, 1e-4f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, GameTimeStopsWithTheClockRealTimeDoesNot) {
    float game = 0;
    float real = 0;
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { game = v; });
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetIgnoreTimeScale();
    // At scale 0 the frames still take real time, so after five of them one tween stands at 0 and
    // the other at 0.5.
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(game, 0);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    // Once time runs again the game tween goes on from where it stood: 0.5 after five more frames,
    // not the 1.0 that the total time would give.
    Time::SetTimeScale(1);
    Frames(5);
    EXPECT_NEAR(game, 0.5f, 1e-4f);
}

TEST_F(TweenTest, DestroyedOwnerDropsItsTweensSilently) {
    GameObject* box = Create("box");
    int calls = 0;
    Tween::Value(box, 0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).SetOnComplete([&] { ++calls; });
    Frames(1);
    GameObject::Destroy(box);
    Frames(1);
    // The count is taken one frame after the destruction, so calls up to then are allowed. From
    // here on neither the step nor the completion callback may run.
    const int seen = calls;
    Frames(20);
    EXPECT_EQ(calls, seen);
    EXPECT_EQ(Tween::runningCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayCancelAndStartTweens) {
    GameObject* hero = Create("hero");
    int steps = 0;
    // Cancelling every tween of the object from inside one of its own steps, as the hero does.
    Tween::Value(hero, 0.0f, 1.0f, 1.0f, [&](float) {
        ++steps;
        // This cancels the very tween whose step is running, so the tween list changes while it is
        // being worked through. A count of one step shows that the cancel takes hold at once.
        Tween::Cancel(*hero);
    });
    std::vector<int> chain;
    // The callbacks run later, inside Frames, and reach next and chain by reference, so both must
    // outlive those frames. n is captured by value because the parameter is gone once the call
    // returns.
    std::function<void(int)> next = [&](int n) {
        chain.push_back(n);
        if (n < 3) Tween::Value(nullptr, 0.0f, 1.0f, 0.1f, [](float) {}).SetOnComplete([&, n] { next(n + 1); });
    };
    // Records 0 immediately; each further number waits for a tween of one frame, so ten frames are
    // ample for reaching 3.
    next(0);
    Frames(10);
    EXPECT_EQ(steps, 1);
    EXPECT_THAT(chain, ::testing::ElementsAre(0, 1, 2, 3));
}

TEST_F(TweenTest, PathFollowsTheBezier) {
    GameObject* coin = Create("coin");
    // The four points control one cubic Bezier with weights 1/8, 3/8, 3/8, 1/8 at the middle. That
    // gives x = 4 * 3/8 + 4 * 1/8 = 2 and y = 4 * 3/8 + 4 * 3/8 = 3.
    Tween::MovePath(*coin, {Vec3(0, 0, 0), Vec3(0, 4, 0), Vec3(4, 4, 0), Vec3(4, 0, 0)}, 1.0f);
    Frames(5);
    EXPECT_NEAR(coin->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(coin->transform().position().y, 3, 1e-3f);
    Frames(5);
    EXPECT_NEAR(coin->transform().position().x, 4, 1e-4f);
    EXPECT_NEAR(coin->transform().position().y, 0, 1e-4f);
}

TEST_F(TweenTest, RotationsTurnTheShortWayAndAboutAnAxis) {
    GameObject* cam = Create("cam");
    cam->transform().SetEulerAngles(Vec3(0, 350, 0));
    // From 350 to 10 the short way is 20 degrees through 360, so the middle is 0; the long way
    // would be at 180. Wrapping the angle lets a reading just under 360 count as close to 0.
    Tween::Rotate(*cam, Vec3(0, 10, 0), 1.0f);
    Frames(5);
    EXPECT_NEAR(Mathf::WrapAngle(cam->transform().eulerAngles().y), 0, 1e-2f);
    GameObject* flash = Create("flash");
    Tween::RotateAround(*flash, Vec3(0, 0, 1), 90, 1.0f);
    Frames(10);
    EXPECT_NEAR(flash->transform().localEulerAngles().z, 90, 1e-2f);
}

TEST_F(TweenTest, ColourAndAlphaFindTheirTargets) {
    GameObject* image = Create("image");
    auto* tint = image->AddComponent<Tinted>();
    Tween::ColorTo(*image, Color(1, 0, 0, 1), 1.0f);
    Frames(10);
    EXPECT_NEAR(tint->color.g, 0, 1e-4f);
    Tween::Alpha(*image, 0, 1.0f);
    Frames(5);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-3f) << "without an opacity of its own the colour fades";
    GameObject* panel = Create("panel");
    auto* group = panel->AddComponent<Group>();
    panel->AddComponent<Tinted>();
    Tween::Alpha(*panel, 0, 1.0f);
    Frames(10);
    EXPECT_NEAR(group->alpha, 0, 1e-4f);
    // The panel has both an opacity and a colour. The fade went to the opacity alone, so the
    // colour keeps its full alpha.
    EXPECT_EQ(panel->GetComponent<Tinted>()->color.a, 1);
}

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float at;
    float expected;
};

TEST(AnimationCurveTest, EvaluatesKeysSegmentsAndWraps) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The keys are out of order on purpose. Sorted, they run from 0 at time 0 to 4 at time 1, so
    // with Loop the time 2.0 lands on the start of a pass and gives 0.
    const std::vector<Keyframe> saw = {{1, 4}, {0, 0}};
    const CurveCase cases[] = {
        {"linear middle", linear, 1, 5},
        {"linear before start clamps", linear, -3, 0},
        {"linear after end clamps", linear, 9, 10},
        {"ease-in-out middle", ease, 0.5f, 0.5f},
        {"ease-in-out is slow at the start", ease, 0.1f, 0.028f},
        {"unsorted keys are sorted", AnimationCurve(saw), 1, 4},
        {"loop wraps", AnimationCurve(saw, AnimationCurve::Wrap::Loop), 2.0f, 0},
        {"ping-pong mirrors", AnimationCurve::Smooth({{0, 0}, {1, 4}}, AnimationCurve::Wrap::PingPong), 1.75f,
         AnimationCurve::Smooth({{0, 0}, {1, 4}}).Evaluate(0.25f)},
        {"smooth passes through its keys", AnimationCurve::Smooth({{0, 0}, {1, 3}, {2, 1}}), 1, 3},
        {"step key", AnimationCurve({{0, 1, 0, INFINITY}, {1, 5, INFINITY, 0}}), 0.9f, 1},
        {"no keys", AnimationCurve(), 3, 0},
    };
    // Some of the expected values worked out: ease-in-out at 0.1 is 3 * 0.01 - 2 * 0.001 = 0.028,
    // ping-pong takes 1.75 back to 2 - 1.75 = 0.25, and an infinite tangent holds the first key's
    // value until the next key. A curve without keys gives 0.
    for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.at), c.expected, 1e-3f) << c.name;
}

}  // namespace
}  // namespace zk::testing

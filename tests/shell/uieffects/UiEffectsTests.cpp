/*
 * Exercises the outline bursts for images and texts, the wipe that hides and reveals a label, and
 * the offsets that keep a panel clear of a notch. The fixture boots a headless engine, installs
 * the UI system and makes one canvas for the tests to build on. Animation tests start an effect,
 * step frames of 1/60 s and then read scale, alpha, fill or label, so the expected values belong
 * to moments on the engine's clock. Burst order is judged from outside: StartsOver watches the
 * outlines' scales instead of asking the component.
 */
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "shell/LanguageText.h"
#include "shell/NotchFix.h"
#include "shell/OutlineAnimation.h"
#include "shell/OutlineTextAnimation.h"
#include "shell/WipeAnimation.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class UiEffects : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        canvas = &Ui::CreateCanvas(scene(), "Canvas")->gameObject();
    }
    /// A 100 × 40 button with three outline images under it.
    OutlineAnimation* ImageBurst() {
        // The outlines are made as children before the component is added, and the tests then find
        // all three in `outlines` with no setup call of their own.
        Image* button = Ui::CreateImage(*canvas, "Button", Color::White(), {100, 40});
        for (int i = 0; i < 3; ++i) Ui::CreateImage(button->gameObject(), "Outline " + std::to_string(i), Color::White(), {100, 40});
        return button->gameObject().AddComponent<OutlineAnimation>();
    }
    /// A slow burst (steps of 10 s), so an outline's restart shows as its scale dropping back to the start.
    static OutlineAnimationValues SlowBurst(float duration, bool loop = false) {
        OutlineAnimationValues values;
        values.duration = duration;
        values.startScale = Vec3(1.0f);
        values.endScale = Vec3(2.0f);
        // With 10 s per step an outline grows only from 1 to about 1.075 in the 0.75 s before its
        // next turn, so it is still visible when it restarts and the drop to 1 can be seen.
        values.stepTiming = 10.0f;
        values.stepDelay = 0.25f;
        values.loop = loop;
        return values;
    }
    /// Steps `seconds` and lists which outline started, in order.
    std::vector<int> StartsOver(OutlineAnimation& burst, const std::vector<Transform*>& outlines, float seconds) {
        std::vector<int> starts;
        // Starting from 0 makes an outline already at scale 1 count as started on the first look,
        // which catches the one that Show starts at once.
        std::vector<float> last(outlines.size(), 0.0f);
        auto look = [&] {
            for (size_t i = 0; i < outlines.size(); ++i) {
                const float scale = outlines[i]->localScale().x;
                // A start is either a rise from below 1 to at least 1, or a fall while still
                // visible. Growth from 1.02 to 1.03 is neither.
                if (scale >= 1.0f && (last[i] < 1.0f || scale < last[i])) starts.push_back(static_cast<int>(i));
                last[i] = scale;
            }
        };
        look();
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Step();
            look();
        }
        return starts;
    }
    static std::vector<Transform*> TransformsOf(const std::vector<Image*>& images) {
        std::vector<Transform*> out;
        for (Image* image : images) out.push_back(&image->transform());
        return out;
    }

    GameObject* canvas = nullptr;
};

TEST_F(UiEffects, AnOutlineBurstShowsEachOutlineInTurnAndEndsWithItsDuration) {
    OutlineAnimation* burst = ImageBurst();
    ASSERT_EQ(burst->outlines.size(), 3u);
    for (Image* outline : burst->outlines) {
        EXPECT_FLOAT_EQ(outline->transform().localScale().x, 0.0f);
        EXPECT_FALSE(outline->raycastTarget);
    }
    // Starts come every 0.25 s, at 0, 0.25, 0.5 and 0.75, wrapping round to outline 0; the one due
    // at 1.0 is cut off by the duration. Looping for 1.6 s gives seven, the last at 1.5.
    burst->Show(SlowBurst(1.0f));
    EXPECT_EQ(StartsOver(*burst, TransformsOf(burst->outlines), 2.0f), (std::vector<int>{0, 1, 2, 0}));

    burst->Show(SlowBurst(1.0f, true));
    EXPECT_EQ(StartsOver(*burst, TransformsOf(burst->outlines), 1.6f), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}))
        << "a looping burst ignores its duration";

    burst->Show(SlowBurst(0.0f));
    EXPECT_TRUE(StartsOver(*burst, TransformsOf(burst->outlines), 0.5f).empty());
}

TEST_F(UiEffects, AnInactiveElementShowsNothingAndDisablingStopsAndHidesTheBurst) {
    OutlineAnimation* burst = ImageBurst();
    burst->gameObject().SetActive(false);
    // A call on an inactive object must be dropped, not kept for later: reactivating it shows
    // nothing even though these values loop.
    burst->Show(SlowBurst(1.0f, true));
    burst->gameObject().SetActive(true);
    EXPECT_TRUE(StartsOver(*burst, TransformsOf(burst->outlines), 0.5f).empty());

    burst->Show(SlowBurst(1.0f, true));
    StepSeconds(0.3f);
    burst->SetEnabled(false);
    for (Image* outline : burst->outlines) EXPECT_FLOAT_EQ(outline->transform().localScale().x, 0.0f);
    EXPECT_TRUE(StartsOver(*burst, TransformsOf(burst->outlines), 0.5f).empty());
}

TEST_F(UiEffects, ImageOutlinesFadeOverTheirStepAndTakeTheGradient) {
    OutlineAnimation* burst = ImageBurst();
    OutlineAnimationValues values = SlowBurst(5.0f);
    values.stepTiming = 1.0f;
    // A 5 s delay keeps the other outlines out of the time measured. Halfway through the 1 s step
    // alpha is 1 - 0.5, the red-to-blue gradient is at its middle and the scale is 1.5; at 1.1 s
    // the step is over and alpha is 0.
    values.stepDelay = 5.0f;
    values.colors = Gradient::TwoColors(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    burst->animations = {values};
    burst->Show(0);
    EXPECT_NEAR(RectOf(burst->outlines[0]->gameObject()).sizeDelta().x, 1000.0f, 1e-3f) << "ten times the element";
    EXPECT_NEAR(RectOf(burst->outlines[0]->gameObject()).sizeDelta().y, 400.0f, 1e-3f);
    StepSeconds(0.5f);
    const Color mid = burst->outlines[0]->color;
    EXPECT_NEAR(mid.a, 0.5f, 0.05f);
    EXPECT_NEAR(mid.r, 0.5f, 0.05f);
    EXPECT_NEAR(mid.b, 0.5f, 0.05f);
    EXPECT_NEAR(burst->outlines[0]->transform().localScale().x, 1.5f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_NEAR(burst->outlines[0]->color.a, 0.0f, 1e-4f);
}

TEST_F(UiEffects, TextOutlinesCopyTheTextAndFadeOnlyOverTheLastFifth) {
    GameObject* holder = Ui::CreateElement(*canvas, "Score");
    Text* target = Ui::CreateText(*canvas, "Target", "NEW BEST", 40, {300, 60});
    for (int i = 0; i < 2; ++i) Ui::CreateText(*holder, "Copy " + std::to_string(i), "", 20, {300, 60});
    auto* burst = holder->AddComponent<OutlineTextAnimation>();
    burst->targetText = target;
    burst->Setup();
    ASSERT_EQ(burst->textOutlines.size(), 2u);
    EXPECT_EQ(burst->textOutlines[0]->text(), "NEW BEST");
    EXPECT_EQ(burst->textOutlines[0]->fontSize, 40);
    EXPECT_FLOAT_EQ(burst->textOutlines[0]->color.a, 0.0f);

    target->SetText("1,234");
    OutlineAnimationValues values = SlowBurst(5.0f);
    values.stepTiming = 1.0f;
    values.stepDelay = 5.0f;
    burst->animations = {values};
    burst->Show(0);
    EXPECT_EQ(burst->textOutlines[0]->text(), "1,234") << "refreshed as its step starts";
    // Opacity holds until 0.8 of the 1 s step and falls over the remaining 0.2: still 1 at 0.7,
    // and (1 - 0.9) / 0.2 = 0.5 at 0.9.
    StepSeconds(0.7f);
    EXPECT_NEAR(burst->textOutlines[0]->color.a, 1.0f, 1e-4f);
    StepSeconds(0.2f);
    EXPECT_NEAR(burst->textOutlines[0]->color.a, 0.5f, 0.1f);
}

TEST_F(UiEffects, ChangeTextHidesSwapsWaitsAndReveals) {
    Image* mask = Ui::CreateImage(*canvas, "Mask", Color::White(), {300, 60});
    mask->type = Image::Type::Filled;
    Text* text = Ui::CreateText(mask->gameObject(), "Instruction", "", 30, {300, 60});
    auto* label = text->gameObject().AddComponent<LanguageText>("tutorialMove");
    auto* wipe = mask->gameObject().AddComponent<WipeAnimation>();
    wipe->maskedImage = mask;
    wipe->textComponent = label;

    // Time runs on across the checks: the label is swapped by 0.1 s, when fill has reached 0 and
    // the text can't be seen; fill is still 0 at 0.15 s and back to 1 by 0.35 s.
    wipe->ChangeText("tutorialRelease");
    StepSeconds(0.05f);
    EXPECT_GT(mask->fillAmount, 0.0f);
    EXPECT_EQ(label->textLabel, "tutorialMove") << "the old text while it hides";
    StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(mask->fillAmount, 0.0f);
    EXPECT_EQ(label->textLabel, "tutorialRelease");
    StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(mask->fillAmount, 0.0f) << "hidden for half the wipe time before it reveals";
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(mask->fillAmount, 1.0f);

    wipe->Unwipe();
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(mask->fillAmount, 0.0f);
    wipe->Wipe(0.2f);
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(mask->fillAmount, 0.0f) << "waiting for its delay";
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(mask->fillAmount, 1.0f);
}

TEST_F(UiEffects, NotchFixOffsetsFollowTheSafeArea) {
    struct Case {
        const char* name;
        Rect safe;
        float topOverlap, bottomOverlap;
        float bottom, top;
    };
    // Bottom is the inset less its overlap and may go negative, 0 - 12 = -12. Top moves only by
    // what exceeds its overlap: a safe area ending at 40 + 840 = 880 leaves 80 above, and 80 - 30
    // gives -50, while an inset of 20 is under 30 and gives 0.
    const Case cases[] = {
        {"no notch", {0, 0, 540, 960}, 30, 12, -12, 0},
        {"notch deeper than the overlap", {0, 40, 540, 840}, 30, 10, 30, -50},
        {"notch shallower than the overlap", {0, 0, 540, 940}, 30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 offsets = NotchFix::Offsets(c.safe, 960, c.topOverlap, c.bottomOverlap);
        EXPECT_FLOAT_EQ(offsets.x, c.bottom);
        EXPECT_FLOAT_EQ(offsets.y, c.top);
    }
}

TEST_F(UiEffects, NotchFixMovesAStretchedPanelsEdges) {
    const Rect saved = Application::safeArea();
    Application::SetSafeArea({0, 40, 540, 840});
    GameObject* panel = Ui::CreateElement(*canvas, "Panel");
    RectOf(*panel).Stretch();
    auto* fix = panel->AddComponent<NotchFix>();
    fix->topOverlap = 30;
    fix->bottomOverlap = 10;
    Step(2);
    // The safe area is shared by the whole process, so it is put back as soon as the frames have
    // run; the offsets and corners read below were set by then.
    Application::SetSafeArea(saved);
    EXPECT_FLOAT_EQ(fix->bottomOffset, 30);
    EXPECT_FLOAT_EQ(fix->topOffset, -50);
    const auto corners = RectOf(*panel).GetWorldCorners();
    EXPECT_NEAR(corners[0].y, 30, 1e-3f);
    EXPECT_NEAR(corners[1].y, 960 - 50, 1e-3f);
    EXPECT_NEAR(corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(corners[2].x, 540, 1e-3f);
}

}  // namespace
}  // namespace zk

/*
 * Drives the loading screen through a headless engine one frame at a time and reads the manager's
 * public state between frames. The fixture builds the persistent canvas and registers the scenes,
 * a test calls LoadScene or one of the mini load and title methods, and steps then let fades,
 * timers and scene preparation advance. A refused request shows itself by leaving the active scene
 * and the event count unchanged. The load event, the forced battery level and the time scale are
 * reached through static members, so tests put them back when done. The glitch test at the end
 * runs without the fixture and builds an engine of its own for each battery level.
 */
#include "customisation/ColorManager.h"
#include "platform/core/Device.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/BootInstances.h"
#include "shell/DataManager.h"
#include "shell/GlitchAnimation.h"
#include "shell/LanguageController.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/MiniLoadSpinner.h"
#include "shell/ShellScenes.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

/// The persistent canvas with its manager, the language tables, and scenes to load: "Quick" is ready at once,
/// "Slow" prepares for six seconds.
class Loading : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        BootInstances::EnsureLanguages(scene());
        manager = BuildLoadingCanvas(scene());
        // Quick's builder notes how opaque the overlay is at the very moment the scene is built.
        // It reads the manager through the captured fixture, so the manager has to be assigned
        // before any load of Quick.
        SceneManager::RegisterScene("Quick", [this](Scene& s) {
            s.CreateGameObject("Quick Root");
            alphaWhenBuilt = manager->loadingGroup->alpha;
        });
        SceneDefinition slow;
        // The steps do nothing but take up time: 360 of them, one per frame at 60 frames a second,
        // make the six seconds.
        slow.preloadSteps.assign(360, [] {});
        slow.build = [](Scene& s) { s.CreateGameObject("Slow Root"); };
        SceneManager::RegisterScene("Slow", slow);
        Step();
    }
    void TearDown() override {
        // The event is static and outlives the fixture, while the handlers hold references to
        // counters local to a test. Left in place, one would write to a dead variable on the next
        // test's load.
        LoadingManager::OnLoadStarted.Clear();
        EngineTest::TearDown();
    }
    std::string Active() { return engine().scenes().activeSceneName(); }

    LoadingManager* manager = nullptr;
    // Lies outside the range of an alpha, so a value still below zero proves that Quick's builder
    // has not run.
    float alphaWhenBuilt = -1.0f;
};

TEST_F(Loading, AnInstantSceneStillWaitsForTheOpaqueScreenThenItFadesAndLetsTouchesThrough) {
    int started = 0;
    LoadingManager::OnLoadStarted.Add([&started] { ++started; });
    // The checks up to the loop run before any step: LoadScene itself raises the event and closes
    // the screen to touches, so no frame passes in which a second tap could reach the old scene.
    manager->LoadScene("Quick", true, false);
    EXPECT_TRUE(manager->isLoading);
    EXPECT_TRUE(manager->loadingGroup->blocksRaycasts);
    EXPECT_TRUE(manager->loadingGroup->interactable);
    EXPECT_EQ(started, 1);
    float opaqueBeforeSwitch = 0.0f;
    for (int frame = 0; frame < 60 && Active() != "Quick"; ++frame) {
        // The alpha is read before each step, so the highest value belongs to a frame in which
        // Quick was not active yet. The limit of 60 frames ends the loop if the switch does not
        // come.
        opaqueBeforeSwitch = std::max(opaqueBeforeSwitch, manager->loadingGroup->alpha);
        Step();
    }
    EXPECT_EQ(Active(), "Quick");
    EXPECT_FLOAT_EQ(opaqueBeforeSwitch, 1.0f);
    // The fade-out starts in the frame the scene may activate, so it is only just under way.
    EXPECT_GT(alphaWhenBuilt, 0.9f);
    StepSeconds(0.3f);
    EXPECT_FALSE(manager->isLoading);
    EXPECT_FLOAT_EQ(manager->loadingGroup->alpha, 0.0f);
    EXPECT_FALSE(manager->loadingGroup->blocksRaycasts);
    EXPECT_FALSE(manager->loadingGroup->interactable);
    EXPECT_FLOAT_EQ(manager->titleGroup->alpha, 1.0f) << "the title came in with the loading screen";
    EXPECT_TRUE(manager->glitchCamera->gameObject().activeSelf());
    // The camera's rect is in fractions of the screen and the strip in pixels, hence the division
    // by the screen height of 960.
    EXPECT_NEAR(manager->glitchCamera->rect.height, manager->TitleStripPixels(540, 960).height / 960.0f, 1e-5f)
        << "the glitch covers the title's strip only";
}

// Five frames in, Slow is still preparing, so the request by name and the one by build index both
// have to be dropped, not queued. Seven seconds cover the six of preparation and the fades; had
// Quick been queued, its builder would have run. The last load shows that requests are accepted
// again once the first has ended.
TEST_F(Loading, ASecondRequestWhileLoadingIsIgnored) {
    int started = 0;
    LoadingManager::OnLoadStarted.Add([&started] { ++started; });
    manager->LoadScene("Slow", true, false);
    Step(5);
    manager->LoadScene("Quick", true, false);
    manager->LoadScene(0, true, false);
    EXPECT_EQ(started, 1);
    StepSeconds(7.0f);
    EXPECT_EQ(Active(), "Slow");
    EXPECT_LT(alphaWhenBuilt, 0.0f) << "Quick was never built";
    manager->LoadScene("Quick", true, false);
    StepSeconds(0.6f);
    EXPECT_EQ(Active(), "Quick");
}

TEST_F(Loading, UnknownScenesAndBuildIndicesAreRefusedWithoutBlockingTheScreen) {
    manager->LoadScene("Nowhere", true, false);
    manager->LoadScene(99, true, false);
    EXPECT_FALSE(manager->isLoading);
    EXPECT_FALSE(manager->loadingGroup->blocksRaycasts);
    // Build index 3 leads to the scene called Main, so registering a scene under that name is
    // enough for the number to work.
    SceneManager::RegisterScene("Main", [](Scene& s) { s.CreateGameObject("Main Root"); });
    manager->LoadScene(3, true, false);
    StepSeconds(0.6f);
    EXPECT_EQ(Active(), "Main");
}

TEST_F(Loading, WithoutBackgroundTheSceneShowsThroughTheIcon) {
    manager->LoadScene("Quick", false, false);
    EXPECT_FALSE(manager->loadingBG->gameObject().activeSelf());
    // Quick has to be finished before the next request, which would otherwise be ignored and leave
    // the background off. The second load then shows that the choice is made anew for each
    // request.
    StepSeconds(0.6f);
    manager->LoadScene("Slow", true, false);
    EXPECT_TRUE(manager->loadingBG->gameObject().activeSelf());
}

TEST_F(Loading, WhileLoadingTheBatteryCyclesItsColoursAndTheDotsCount) {
    manager->LoadScene("Slow", true, false);
    std::vector<float> fills;
    std::vector<std::string> words;
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        // Only changes are kept, so the list holds the steps of the animation and not its 100
        // frames. The same goes for the words below.
        if (fills.empty() || fills.back() != manager->fillImage->fillAmount) fills.push_back(manager->fillImage->fillAmount);
        const std::string& shown = manager->loadingText->text->text();
        if (words.empty() || words.back() != shown) words.push_back(shown);
    }
    // Four entries are wanted although three are compared, so that the value shown before the loop
    // took over cannot be among the last three.
    ASSERT_GE(fills.size(), 4u);
    const std::vector<float> cycle(fills.end() - 3, fills.end());
    // The colours may be caught at any point of their cycle, so 0.66, 1.0, 0.33 passes as well as
    // 0.33, 0.66, 1.0.
    EXPECT_TRUE(std::is_permutation(cycle.begin(), cycle.end(), std::vector<float>{0.33f, 0.66f, 1.0f}.begin()));
    // The translated word stays free of dots; they are added only to what the text element shows.
    EXPECT_EQ(manager->loadingText->textString, "Loading");
    const std::vector<std::string> dots{"Loading.", "Loading..", "Loading..."};
    ASSERT_GE(words.size(), 4u);
    // Unlike the fills, the dots must end in exactly this order, which holds because the count of
    // 100 frames is fixed.
    EXPECT_EQ(std::vector<std::string>(words.end() - 3, words.end()), dots);

    Device::ForceBatteryLevel(0.2f);
    // Stopped at the start of a cycle, as a fade-out may do at any step.
    for (int frame = 0; frame < 60 && manager->fillImage->fillAmount != 0.33f; ++frame) Step();
    ASSERT_FLOAT_EQ(manager->fillImage->fillAmount, 0.33f);
    manager->StopBatteryFreakOut();
    // From the stop on, the icon shows the real charge in its colour, whatever step the loop was in.
    for (int frame = 0; frame < 30; ++frame) {
        // Thirty frames are checked, not one, because a loop that was still running would
        // overwrite the charge at its next step.
        ASSERT_FLOAT_EQ(manager->fillImage->fillAmount, 0.2f) << frame;
        ASSERT_EQ(manager->fillImage->color, ColorManager::lowBatteryColor) << frame;
        Step();
    }
    StepSeconds(7.0f);
    EXPECT_EQ(Active(), "Slow");
    EXPECT_EQ(manager->loadingText->text->text(), "Loading...");
    EXPECT_FALSE(manager->isLoadingAnimating);
    // The level is forced through a static call, so it is put back for the tests that follow.
    Device::ForceBatteryLevel(-1.0f);
}

TEST_F(Loading, AnAdditiveLoadKeepsTheSceneBelow) {
    // The additive load must leave this same scene active, which is why the pointer is compared
    // and not just the name. Quick is loaded beside it, and the overlay still has to open the
    // screen again.
    Scene* below = engine().scenes().activeScene();
    manager->LoadScene("Quick", true, true);
    StepSeconds(0.6f);
    EXPECT_TRUE(engine().scenes().IsLoaded("Quick"));
    EXPECT_EQ(engine().scenes().activeScene(), below);
    EXPECT_FALSE(manager->isLoading);
    EXPECT_FALSE(manager->loadingGroup->blocksRaycasts);
}

TEST_F(Loading, TheMiniLoadBlocksTouchesForAtMostFiveSecondsOfGameTime) {
    const Vec2 middle{270, 480};
    // The point is the centre of the 540 by 960 screen. Nothing is hit at first, which shows that
    // the idle loading canvas lets touches through and that the later hit comes from the mini
    // load.
    EXPECT_EQ(UiSystem::current()->Raycast(middle), nullptr);
    manager->StartMiniLoad();
    Step();
    Graphic* hit = UiSystem::current()->Raycast(middle);
    ASSERT_NE(hit, nullptr) << "a touch in the middle of the screen lands on the overlay";
    EXPECT_EQ(hit->GetComponentInParent<CanvasGroup>(), manager->miniLoadGroup);
    EXPECT_FLOAT_EQ(manager->miniLoadGroup->alpha, 1.0f);
    EXPECT_TRUE(manager->miniLoadGroup->blocksRaycasts);
    EXPECT_TRUE(manager->miniLoadAnimator->enabled());
    // One frame and 4.8 seconds stay just under the limit of five; the 0.3 seconds after that
    // bring the total to about 5.1 and pass it.
    StepSeconds(4.8f);
    EXPECT_TRUE(manager->miniLoadGroup->blocksRaycasts);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(manager->miniLoadGroup->alpha, 0.0f);
    EXPECT_FALSE(manager->miniLoadGroup->blocksRaycasts);
    EXPECT_FALSE(manager->miniLoadAnimator->enabled());

    // While an ad holds game time, the overlay stays until someone takes it down.
    manager->StartMiniLoad();
    // At scale zero the eight seconds of steps add nothing to game time, so the five second limit
    // is not reached.
    Time::SetTimeScale(0.0f);
    StepSeconds(8.0f);
    EXPECT_TRUE(manager->miniLoadGroup->blocksRaycasts);
    // The scale is restored before the overlay is taken down, and StopMiniLoad then works at once,
    // without a step.
    Time::SetTimeScale(1.0f);
    manager->StopMiniLoad();
    EXPECT_FALSE(manager->miniLoadGroup->blocksRaycasts);
}

// The second start comes at 3.0 seconds and the check at 5.1. The overlay is down by then, so the
// first timer still counts; a timer begun afresh would have held it until 8.0.
TEST_F(Loading, ASecondMiniLoadEndsFiveSecondsAfterTheFirst) {
    manager->StartMiniLoad();
    StepSeconds(3.0f);
    manager->StartMiniLoad();
    StepSeconds(2.1f);
    EXPECT_FALSE(manager->miniLoadGroup->blocksRaycasts);
}

TEST_F(Loading, AScenesFadeInTakesTheMiniLoadDown) {
    manager->StartMiniLoad();
    manager->LoadScene("Quick", true, false);
    // Two frames are far short of the mini load's own five seconds, so it is the scene load that
    // has taken the overlay down.
    Step(2);
    EXPECT_FALSE(manager->miniLoadGroup->blocksRaycasts);
}

TEST_F(Loading, TheTitleStripFollowsTheScreensShape) {
    manager->glitchLongRect = Rect{0, 0.8f, 1, 0.1f};
    manager->glitchShortRect = Rect{0, 0.7f, 1, 0.2f};
    struct Case {
        int w, h;
        float y01, height01;
    };
    // The strip is blended by the screen's width over height: 0.5625 (9:16) gives the long rect,
    // 0.75 (3:4) the short one, and 0.1875 is the distance between them. A screen of 900 by 1950
    // has 0.4615, which makes the factor about -0.54. The blend runs on past the long rect instead
    // of stopping there: y becomes 0.854 and the height 0.046, or about 1665 and 90 pixels.
    const float tall = (9.0f / 19.5f - 0.5625f) / 0.1875f;
    for (const Case& c :
         {Case{900, 1600, 0.8f, 0.1f}, Case{1536, 2048, 0.7f, 0.2f}, Case{900, 1950, 0.8f - tall * 0.1f, 0.1f + tall * 0.1f}}) {
        const Rect r = manager->TitleStripPixels(c.w, c.h);
        EXPECT_FLOAT_EQ(r.x, 0.0f);
        EXPECT_FLOAT_EQ(r.width, static_cast<float>(c.w));
        EXPECT_NEAR(r.y, c.y01 * c.h, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.height01 * c.h, 0.01f) << c.w << "x" << c.h;
    }
    EXPECT_NEAR(tall, -0.54f, 0.01f);
}

TEST_F(Loading, TheTitleComesInAndGoesOutThroughTheGlitchCamera) {
    manager->ShowTitleAnimation();
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(manager->titleGroup->alpha, 1.0f);
    EXPECT_TRUE(manager->glitchCamera->gameObject().activeSelf());
    const Rect strip = manager->TitleStripPixels(540, 960);
    EXPECT_NEAR(manager->glitchCamera->rect.y, strip.y / 960.0f, 1e-5f);
    // The handle is empty again once the animation has run out, so a finished routine is not taken
    // for a running one.
    EXPECT_FALSE(manager->titleRoutine);

    // All three calls fall into one frame, and the last must win. If an earlier routine went on
    // beside it, the title could end up visible.
    manager->HideTitleAnimation();
    manager->ShowTitleAnimation();
    manager->HideTitleAnimation();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(manager->titleGroup->alpha, 0.0f);
    EXPECT_FALSE(manager->glitchCamera->gameObject().activeSelf());
}

TEST(GlitchAnimation, FlickersFasterOnAFullBatteryAndJumpsItsCopiesAcrossTheTitleInTurn) {
    struct Case {
        float level;
        float frequency;
    };
    for (const Case& c : {Case{0.9f, 0.05f}, Case{0.5f, 0.075f}, Case{0.1f, 0.125f}}) {
        testing::TempDir dir;
        Engine engine(EngineConfig{.headless = true});
        // The level must be forced before the component is added, because its frequency is checked
        // right after AddComponent, without a step between.
        Device::ForceBatteryLevel(c.level);
        GameObject* title = engine.scenes().targetScene().CreateGameObject("Title");
        GameObject* a = title->AddChild("Glitch");
        GameObject* b = title->AddChild("Sub Glitch");
        a->transform().SetLocalPosition({-4, 2, 0});
        b->transform().SetLocalPosition({4, -2, 0});
        auto* glitch = title->AddComponent<GlitchAnimation>();
        glitch->glitch = a;
        glitch->subGlitch = b;
        // The smaller number belongs to the faster flicker, so the value acts as a wait between
        // jumps and not as a rate.
        EXPECT_FLOAT_EQ(glitch->frequency, c.frequency) << c.level;
        // The copies stay their small offset from the title and never turn round, so it reads at every moment.
        std::vector<std::pair<float, float>> offsets;
        for (int frame = 0; frame < 60; ++frame) {
            engine.Step(1.0f / 60.0f);
            EXPECT_EQ(a->transform().localScale().x, 1.0f);
            EXPECT_EQ(b->transform().localScale().x, 1.0f);
            const std::pair<float, float> now{a->transform().localPosition().x, b->transform().localPosition().x};
            if (offsets.empty() || offsets.back() != now) offsets.push_back(now);
        }
        ASSERT_GE(offsets.size(), 3u);
        // The copies take turns: the first crosses from -4 to 4, then the second from 4 to -4.
        // Only one of them moves at a time.
        const std::vector<std::pair<float, float>> first{{-4, 4}, {4, 4}, {4, -4}};
        const std::vector<std::pair<float, float>> seen(offsets.begin(), offsets.begin() + 3);
        EXPECT_EQ(seen, first);
    }
    Device::ForceBatteryLevel(-1.0f);
}

}  // namespace
}  // namespace zk

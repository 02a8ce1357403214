/*
 * Runs the credits scene headless and drives it with a simulated finger, then tests the push on a
 * block and the reading of the credits file on their own. The fixture loads a start scene, then
 * the credits, and waits until the hero is running, so tests begin in a climbing-ready state.
 * Holding the finger makes the hero climb and steers it, while letting go makes it sink. Leaving
 * the scene destroys its controller and hero, so loops that may cross that moment look up the live
 * instance again on every frame.
 */
#include "credits/CreditsChunk.h"
#include "credits/CreditsContent.h"
#include "credits/CreditsController.h"
#include "credits/CreditsPlayer.h"
#include "credits/CreditsScenes.h"
#include "platform/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "shell/BackButtonHandler.h"
#include "shell/LoadingManager.h"
#include "shell/ShellScenes.h"
#include "tests/shell/popups/BackKeyFeed.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

constexpr int FINGER = 3;

/// The scene "Credits" on the headless platform, with a bare "Main" to come back to.
class Credits : public testing::EngineTest {
protected:
    // The order matters: scenes are registered before they are loaded, and \"Start\" is loaded
    // first so that its loading canvas is built before the credits open. The controller and hero
    // are looked up only after the credits have had two steps, and both are asserted because the
    // tests use them without a check.
    void SetUp() override {
        EngineTest::SetUp();
        feed = testing::BackKeyFeed::Install(engine());
        PlatformOptions options;
        options.headless = true;
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        Application::SetAssetsPath(testing::SourceAssetsDir());
        RegisterCreditsScenes();
        SceneManager::RegisterScene("Main", [](Scene& scene) { scene.CreateGameObject("Main Root"); });
        SceneManager::RegisterScene("Start", [](Scene& scene) { BuildLoadingCanvas(scene); });
        engine().scenes().LoadScene("Start");
        Step(2);
        engine().scenes().LoadScene("Credits");
        Step(2);
        controller = CreditsController::instance;
        ASSERT_NE(controller, nullptr);
        hero = controller->player;
        ASSERT_NE(hero, nullptr);
        // The camera's flight to the running pose starts the climb.
        StepSeconds(0.3f);
        ASSERT_TRUE(hero->gameStarted);
    }
    // Some tests end with the finger still down, as the climb does, so input is reset to keep that
    // touch from reaching the next test.
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
    std::string Active() { return engine().scenes().activeSceneName(); }
    // Steps at 60 frames a second until the scene is active or the time is up; 3 seconds allow 180
    // steps. If the scene is already active it returns true without stepping.
    bool Reach(const std::string& scene, float seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && Active() != scene; --frames) Step();
        return Active() == scene;
    }
    // The hero's place across the lane depends on screenX, while the height of 300 is the same for
    // every touch. Holding again with the same finger id moves that one touch.
    void Hold(float screenX) { Input::FingerDown(FINGER, {screenX, 300.0f}); }
    void Release() { Input::FingerUp(FINGER, {0, 0}); }

    testing::BackKeyFeed* feed = nullptr;
    CreditsController* controller = nullptr;
    CreditsPlayer* hero = nullptr;
};

// Expects one block per line in the same order, at the height the content gives for its index and
// within the hero's reach, so that every line can be hit.
TEST_F(Credits, EveryLineIsABlockAboveTheHero) {
    ASSERT_EQ(controller->chunks.size(), controller->content.lines.size());
    ASSERT_FALSE(controller->chunks.empty());
    for (size_t i = 0; i < controller->chunks.size(); ++i) {
        const Vec3 at = controller->chunks[i]->transform().position();
        EXPECT_FLOAT_EQ(at.y, controller->content.HeightOf(i));
        EXPECT_LE(std::fabs(at.x), hero->xBound);
        ASSERT_NE(controller->chunks[i]->text, nullptr);
        EXPECT_EQ(controller->chunks[i]->text->text(), controller->content.lines[i].text);
    }
    EXPECT_FALSE(hero->startedMoving) << "the hero waits for the first touch";
}

TEST_F(Credits, HoldingClimbsToHalfTheTargetSpeedAndReleasingSinksToAQuarterBackwards) {
    const float b = hero->CreditsTargetSpeed();
    const float dt = 1.0f / 60.0f;
    Hold(270);
    StepSeconds(1.0f);
    EXPECT_TRUE(hero->startedMoving);
    // Acceleration stops in the first frame that reaches half the target, so the speed may
    // overshoot by at most one frame's gain. The bounds are therefore b / 2 and b / 2 plus 1/60 of
    // HOLD_ACCELERATION.
    EXPECT_GE(hero->speed, b / 2.0f);
    EXPECT_LE(hero->speed, b / 2.0f + dt * CreditsPlayer::HOLD_ACCELERATION);
    const float climbedFrom = hero->transform().position().y;
    StepSeconds(0.5f);
    EXPECT_GT(hero->transform().position().y, climbedFrom);

    // Sets a speed that holding alone does not reach, to exercise the cut. A single step must
    // bring it to exactly b / 2, without easing down.
    hero->speed = b + 1.0f;
    Step();
    EXPECT_FLOAT_EQ(hero->speed, b / 2.0f) << "a speed above the target is cut back to half of it";

    Release();
    StepSeconds(1.0f);
    // The same one-frame overshoot applies downwards: the speed ends between -b / 4 and -b / 4
    // less 1/60 of RELEASE_DECELERATION. It is checked again half a second later to show that it
    // has settled.
    EXPECT_LE(hero->speed, -b / 4.0f);
    EXPECT_GE(hero->speed, -b / 4.0f - dt * CreditsPlayer::RELEASE_DECELERATION);
    StepSeconds(0.5f);
    EXPECT_GE(hero->speed, -b / 4.0f - dt * CreditsPlayer::RELEASE_DECELERATION) << "no further";
}

TEST_F(Credits, TheFingerPlacesTheHeroAcrossTheLane) {
    // The pixel positions below assume this 9:16 screen shape, so another shape stops the test
    // here and not in a puzzling position error.
    ASSERT_EQ(Application::screenWidth() * 16, Application::screenHeight() * 9);
    // The lane position is the distance from the middle at 270, as a share of 270, times xBound.
    // For 405 that is 135 / 270, half of xBound; the edges at 0 and 540 give the full bound on
    // either side.
    const struct {
        float screenX;
        float laneX;
    } cases[] = {{270, 0}, {540, hero->xBound}, {0, -hero->xBound}, {405, hero->xBound / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenX);
        Hold(c.screenX);
        Step();
        EXPECT_NEAR(hero->transform().position().x, c.laneX, 1e-4f);
        const Vec3 tilt = hero->transform().localEulerAngles();
        const Vec3 expected = hero->bankAxis * hero->maxBank * (c.laneX / hero->xBound);
        // Compares rotations and not angles, since different Euler angles can describe the same
        // turn. A quaternion and its negative are also the same rotation, hence the absolute value
        // of the dot product, which is 1 when both agree.
        EXPECT_NEAR(std::fabs(glm::dot(Quat(glm::radians(tilt)), Quat(glm::radians(expected)))), 1.0f, 1e-4f);
        Release();
        Step();
    }
}

TEST_F(Credits, ClimbingPastTheLastLineKnocksLinesAsideAndReturnsToMain) {
    Hold(270);
    const float end = controller->content.EndHeight();
    bool pushed = false;
    float highest = 0.0f;
    // Gives the climb up to 3600 steps, one minute of play, so a hero that gets stuck ends the
    // loop and fails the checks below.
    for (int frame = 0; frame < 60 * 60 && Active() == "Credits"; ++frame) {
        Step();
        // The scene may be gone after this step: look through the live instance only.
        if (CreditsController* live = CreditsController::instance) {
            // A block counts as pushed once its speed passes 0.1, which leaves out tiny jitter.
            // Blocks without a rigid body are skipped.
            for (CreditsChunk* chunk : live->chunks)
                if (chunk->rigidBody && glm::length(chunk->rigidBody->velocity()) > 0.1f) pushed = true;
            highest = std::max(highest, live->player->transform().position().y);
        }
    }
    EXPECT_TRUE(pushed) << "the lines in the hero's way are knocked aside";
    EXPECT_TRUE(Reach("Main", 3.0f)) << "climbed to " << highest << " of " << end;
    // Reaching \"Main\" is not enough, as sinking out of view leads there too; the height shows
    // that the exit came from passing the end.
    EXPECT_GT(highest, end);
}

TEST_F(Credits, TheBackKeyLeavesForMain) {
    Hold(270);
    StepSeconds(0.5f);
    feed->pending = true;
    EXPECT_TRUE(Reach("Main", 3.0f));
}

TEST_F(Credits, SinkingOutOfViewEndsTheCredits) {
    Hold(270);
    StepSeconds(0.3f);
    Release();
    const float startY = hero->transform().position().y;
    float lowest = startY;
    // The height is sampled before each step, while the hero still exists, so the last value
    // before the scene ends is not lost.
    for (int frame = 0; frame < 30 * 60 && Active() == "Credits"; ++frame) {
        if (CreditsController* live = CreditsController::instance) lowest = std::min(lowest, live->player->transform().position().y);
        Step();
    }
    EXPECT_TRUE(Reach("Main", 3.0f));
    EXPECT_LT(lowest, startY - 1.0f) << "it went back to the menu only after sinking";
}

TEST(CreditsChunkPush, PushesAwayFromTheHeroInTheBlocksPlaneWithTheFactor) {
    testing::TempDir dir;
    Engine engine;
    GameObject* block = engine.scenes().targetScene().CreateGameObject("Block");
    block->transform().SetPosition({1, 4, 0});
    auto* chunk = block->AddComponent<CreditsChunk>();
    // The block stands at (1, 4, 0). A hero at (1, 2) is straight below, so the push goes up; one
    // at (-1, 4) is to the left, so it goes right, whatever its depth. In the last case the two
    // coincide in the plane and no direction is left to normalise, so up is expected.
    const struct {
        Vec3 hero;
        Vec3 direction;
    } cases[] = {{{1, 2, 0}, {0, 1, 0}}, {{-1, 4, 7}, {1, 0, 0}}, {{1, 4, -3}, {0, 1, 0}}};
    for (const auto& c : cases) {
        const Vec3 push = chunk->PushFrom(c.hero, 5.0f);
        // An argument of 5 must give a push of length 50, ten times as much, regardless of the
        // distance between hero and block.
        EXPECT_NEAR(push.x, c.direction.x * 50.0f, 1e-4f);
        EXPECT_NEAR(push.y, c.direction.y * 50.0f, 1e-4f);
        EXPECT_NEAR(push.z, 0.0f, 1e-4f) << "the hero's depth is taken as the block's";
    }
}

TEST(CreditsContentFile, DamagedContentFallsBackWithALogLine) {
    // Holds the input with the line count and spacing it must produce. A null log means that
    // reading it must log nothing at all.
    struct Case {
        const char* name;
        const char* json;
        size_t lines;
        float spacing;
        const char* log;
    };
    // Three lines and a spacing of 3.2 are the fallbacks, and each is replaced separately. In \"a
    // line without text\" two of three entries are dropped and one remains, so the fallback lines
    // are not used; in \"no lines\" the fallback lines appear but the file's spacing of 2.0 is
    // kept.
    const Case cases[] = {
        {"good", R"({"spacing": 2.5, "lines": [{"text": "A", "heading": true}, {"text": "B"}]})", 2, 2.5f, nullptr},
        {"broken JSON", R"({"lines": [)", 3, 3.2f, "credits.json: expected JSON, found a damaged text"},
        {"a line without text", R"({"lines": [{"heading": true}, {"text": "B"}, {"text": 4}]})", 1, 3.2f,
         "credits.json: lines[2].text: expected a text of at most 4096 bytes, found 4"},
        {"an empty line", R"({"lines": [{"text": ""}, {"text": "B"}]})", 1, 3.2f, "credits.json: lines[0].text: a line with text"},
        {"bad spacing", R"({"spacing": -1, "lines": [{"text": "A"}]})", 1, 3.2f,
         "credits.json: spacing: expected a number from 0.01 to 10000, found -1"},
        {"no lines", R"({"spacing": 2.0, "lines": []})", 3, 2.0f, "has no lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a message from an earlier one cannot satisfy or spoil this
        // one.
        LogCapture log;
        const CreditsContent content = CreditsContent::Parse(c.json, "credits.json");
        EXPECT_EQ(content.lines.size(), c.lines);
        EXPECT_FLOAT_EQ(content.spacing, c.spacing);
        if (c.log)
            EXPECT_TRUE(log.Contains(c.log));
        else
            EXPECT_TRUE(log.lines().empty());
    }
    const CreditsContent good = CreditsContent::Parse(cases[0].json, "credits.json");
    EXPECT_TRUE(good.lines[0].heading);
    EXPECT_FALSE(good.lines[1].heading);
    // Two lines have one gap between them, so the spacing of 2.5 counts once between the first
    // line's height and the end margin.
    EXPECT_FLOAT_EQ(good.EndHeight(), good.firstHeight + good.spacing + good.endMargin);
}

TEST(CreditsContentFile, TheShippedCreditsRead) {
    LogCapture log;
    const CreditsContent content = CreditsContent::Load(testing::SourceAssetsDir() + "/credits/credits.json");
    // The fallback has exactly three lines, so more than three shows that the file itself was
    // used.
    EXPECT_GT(content.lines.size(), 3u);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace zk

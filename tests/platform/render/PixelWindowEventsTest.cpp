/*
 * Pushes made-up events into SDL's own queue and lets a frame pick them up, then checks the game's
 * input state and the engine's quit flag. The fixture brings up an offscreen renderer first,
 * because its window is what takes the events. A pushed event has no effect until the next Step,
 * so every check follows one.
 */
#include "platform/core/Input.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Offscreen.h"

#include <SDL.h>

namespace zk {
namespace {

constexpr int W = 90;
constexpr int H = 160;

/// The window turns SDL's events into the game's input (offscreen windows still have an event queue).
class WindowEvents : public testing::EngineTest {
protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so a machine without offscreen GL
    // fails here with the reason.
    void SetUp() override {
        EngineTest::SetUp();
        render = testing::AddOffscreenRenderer(engine(), W, H);
        ASSERT_TRUE(render->drawing()) << testing::NEEDS_OFFSCREEN_GL;
        Step();
    }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // The motion and button parts share one union, so the coordinates must go into the part
        // that fits the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    RenderSystem* render = nullptr;
};

TEST_F(WindowEvents, TheMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Step();
    const Touch* touch = Input::FindTouch(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touch->position.x, 10.0f);
    // SDL counts y down from the top: 20 in a window 160 high becomes 140.
    EXPECT_FLOAT_EQ(touch->position.y, static_cast<float>(H - 20));
    Mouse(SDL_MOUSEMOTION, 30, 20);
    Step();
    ASSERT_NE(Input::FindTouch(0), nullptr);
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::FindTouch(0)->position.x, 30.0f);
    Mouse(SDL_MOUSEBUTTONUP, 30, 20);
    Step();
    ASSERT_NE(Input::FindTouch(0), nullptr);
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
    // An ended touch lasts one frame, and a Step without new events drops it.
    Step();
    EXPECT_EQ(Input::FindTouch(0), nullptr);
}

TEST_F(WindowEvents, EscapeIsTheBackKeyAndClosingTheWindowQuits) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    EXPECT_FALSE(Input::GetKeyUp(Key::Back));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));
    // Only the type changes, so the release still carries the Escape key.
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Back));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::Back));
    EXPECT_FALSE(engine().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Step();
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace zk

/*
 * Plays finger gestures on a canvas in tests that run headless. Down, Move and Up only queue an
 * input call on the touch feed; a test has to follow them with a Step to carry the frame on. Tap
 * and Drag do this themselves, with one Step after each queued call.
 */
#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TouchFeed.h"

#include <functional>
#include <memory>
#include <vector>

namespace zk::testing {

/// A headless engine with the interface system and one screen-space canvas of 540 × 960.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        feed = engine().AddSystem(std::make_unique<TouchFeed>());
        ui = &UiSystem::Install(engine());
        ui->SetBuildWithoutSink(true);
        canvas = Ui::CreateCanvas(scene(), "Canvas");
    }

    GameObject& root() { return canvas->gameObject(); }

    void Down(int finger, Vec2 p) {
        // The lambda copies the finger and point, because it runs after this call has returned.
        feed->next.push_back([=] { Input::FingerDown(finger, p); });
    }
    void Move(int finger, Vec2 p) {
        feed->next.push_back([=] { Input::FingerMove(finger, p); });
    }
    void Up(int finger, Vec2 p) {
        feed->next.push_back([=] { Input::FingerUp(finger, p); });
    }
    /// Presses, then lifts on the next frame.
    void Tap(Vec2 p, int finger = 0) {
        Down(finger, p);
        Step();
        Up(finger, p);
        Step();
    }
    /// Presses, moves in `steps` frames to `to`, lifts.
    void Drag(Vec2 from, Vec2 to, int steps = 6, int finger = 0) {
        Down(finger, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // With 6 steps from x 0 to 60 the finger visits 10, 20 and so on to 60, so it already
            // rests on `to` when it lifts.
            Move(finger, from + (to - from) * (static_cast<float>(i) / steps));
            Step();
        }
        Up(finger, to);
        Step();
    }

    TouchFeed* feed = nullptr;
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace zk::testing

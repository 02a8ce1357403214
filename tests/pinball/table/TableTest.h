#pragma once
#include "pinball/table/PinballController.h"
#include "pinball/table/PinballTable.h"
#include "pinball/table/Plunger.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TouchFeed.h"

#include <functional>
#include <memory>
#include <vector>

namespace zk::testing {

/// The shipped table on a headless engine with physics, on a 540 × 960 screen.
class TableTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        feed = engine().AddSystem(std::make_unique<TouchFeed>());
        engine().AddSystem(std::make_unique<PhysicsSystem>());
        engine().AddSystem(std::make_unique<RenderSystem>(RenderOptions{.headless = true}));
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }

    PinballController* Build(bool touchFlippers = false) {
        PinballTableSetup setup;
        setup.touchFlippers = touchFlippers;
        table = BuildPinballTable(scene(), setup);
        Step();
        return table;
    }
    Rigidbody* ballBody() const { return table->ball->GetComponent<Rigidbody>(); }
    /// Position in the table's space.
    Vec3 Local(const GameObject& object) const {
        return table->entirePinballParent->transform().InverseTransformPoint(object.transform().position());
    }
    /// Steps until the plunger holds the ball, at most two seconds.
    bool WaitUntilHeld() {
        for (int i = 0; i < 120 && !table->plunger->ready; ++i) Step();
        return table->plunger->ready;
    }
    /// Drags a finger down by `pixels` on the right of the screen and lets go.
    void Pull(float pixels) {
        const Vec2 start(450, 500);
        Down(0, start);
        Move(0, start - Vec2(0, pixels * 0.5f));
        Move(0, start - Vec2(0, pixels));
        Step(2);
        Up(0, start - Vec2(0, pixels));
    }
    void Down(int finger, Vec2 at) {
        feed->next.push_back([=] { Input::FingerDown(finger, at); });
        Step();
    }
    void Move(int finger, Vec2 at) {
        feed->next.push_back([=] { Input::FingerMove(finger, at); });
        Step();
    }
    void Up(int finger, Vec2 at) {
        feed->next.push_back([=] { Input::FingerUp(finger, at); });
        Step();
    }
    /// Screen pixels of a drag of `pulls` full pulls on this screen.
    float PullPixels(float pulls) const { return pulls * table->plunger->maxPull / (0.005f * 1080.0f / 960.0f); }

    PinballController* table = nullptr;
    TouchFeed* feed = nullptr;
};

}  // namespace zk::testing

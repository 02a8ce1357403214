/*
 * Checks how coroutines owned by a component start, wait, nest and end. Runner's routines write to
 * a log or count ticks as they reach each point, and the tests step frames and compare that
 * record. A routine runs at once up to its first wait and is then resumed by the frames, so the
 * counts below include one tick from the start itself. The remaining tests end routines by handle,
 * deactivation, destruction or from within.
 */
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace zk::testing {
namespace {

using ::testing::ElementsAre;

/// A component whose routines write what they reached, and when.
class Runner : public Component {
public:
    std::vector<std::string> log;

    Routine Steps() {
        log.push_back("begin");
        co_await NextFrame();
        log.push_back("frame " + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.5f);
        log.push_back("half second");
        co_await WaitForEndOfFrame();
        log.push_back("end of frame");
    }
    Routine Inner() {
        log.push_back("inner begin");
        co_await WaitForSeconds(0.1f);
        log.push_back("inner end");
    }
    Routine Outer() {
        log.push_back("outer begin");
        // Runs the inner routine on the spot up to its own first wait, and comes back here once
        // that routine has finished.
        co_await Inner();
        log.push_back("outer end");
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine GameTimeWait() {
        co_await WaitForSeconds(1.0f);
        log.push_back("game second");
    }
    Routine RealTimeWait() {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("real second");
    }
    // The predicate keeps the pointer, so the flag has to live as long as the routine is waiting.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    int ticks = 0;
};

class Routines : public EngineTest {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        runner = Create("Runner")->AddComponent<Runner>();
    }
};

TEST_F(Routines, RunAtOnceThenResumeAtEachWait) {
    runner->StartCoroutine(runner->Steps());
    EXPECT_THAT(runner->log, ElementsAre("begin")) << "a routine runs at once up to its first wait";
    Step();
    EXPECT_THAT(runner->log, ElementsAre("begin", "frame 1"));
    // The half second starts at frame 1 and takes 30 more frames: after 29 nothing has changed,
    // and the next one passes both this wait and the end-of-frame wait.
    Step(29);
    EXPECT_EQ(runner->log.size(), 2u);
    Step();
    EXPECT_THAT(runner->log, ElementsAre("begin", "frame 1", "half second", "end of frame"));
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
    runner->StartCoroutine(runner->Outer());
    EXPECT_THAT(runner->log, ElementsAre("outer begin", "inner begin"));
    StepSeconds(0.2f);
    EXPECT_THAT(runner->log, ElementsAre("outer begin", "inner begin", "inner end", "outer end"));
}

TEST_F(Routines, GameTimeStandsStillAtTimeScaleZeroButRealTimeRuns) {
    runner->StartCoroutine(runner->GameTimeWait());
    runner->StartCoroutine(runner->RealTimeWait());
    // Set after both routines have started, so the change has to affect waits already under way.
    Time::SetTimeScale(0.0f);
    StepSeconds(1.1f);
    EXPECT_THAT(runner->log, ElementsAre("real second"));
    Time::SetTimeScale(1.0f);
    // The game wait was held up, not dropped, and finishes once scaled time moves again.
    StepSeconds(1.1f);
    EXPECT_THAT(runner->log, ElementsAre("real second", "game second"));
}

TEST_F(Routines, WaitUntilChecksEveryFrame) {
    bool flag = false;
    runner->StartCoroutine(runner->Until(&flag));
    Step(5);
    EXPECT_TRUE(runner->log.empty());
    flag = true;
    Step();
    EXPECT_THAT(runner->log, ElementsAre("until"));
}

TEST_F(Routines, StopByHandleAndByDeactivation) {
    RoutineHandle handle = runner->StartCoroutine(runner->Forever());
    Step(3);
    runner->StopCoroutine(handle);
    Step(3);
    // One tick at the start and one for each of three frames; the three frames after the stop add
    // none.
    EXPECT_EQ(runner->ticks, 4);

    runner->StartCoroutine(runner->Forever());
    Step(2);
    runner->gameObject().SetActive(false);
    // Activating again does not bring the routine back: the second run adds 1 + 2 ticks and no
    // more.
    runner->gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(runner->ticks, 4 + 3) << "deactivating the object ended the routine";
    EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(Routines, DeactivatingTheParentEndsChildRoutines) {
    GameObject* parent = Create("Parent");
    runner->gameObject().SetParent(parent);
    runner->StartCoroutine(runner->Forever());
    Step();
    parent->SetActive(false);
    Step(5);
    // One tick at the start and one in the first frame; the child's routine ends although only its
    // parent was deactivated.
    EXPECT_EQ(runner->ticks, 2);
}

TEST_F(Routines, EndWithTheirComponentAndRefuseInactiveObjects) {
    runner->StartCoroutine(runner->Forever());
    GameObject::Destroy(&runner->gameObject());
    Step(3);
    EXPECT_EQ(engine().routineCount(), 0u);

    Runner* sleeper = Create("Sleeper")->AddComponent<Runner>();
    sleeper->gameObject().SetActive(false);
    // The handle is empty, and no tick is counted even though Forever was called, because creating
    // a routine runs none of its body; StartCoroutine does that.
    EXPECT_FALSE(sleeper->StartCoroutine(sleeper->Forever()));
    EXPECT_EQ(sleeper->ticks, 0);
}

TEST_F(Routines, ARoutineMayStopItself) {
    struct SelfStopper : Component {
        RoutineHandle handle;
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            // Stopping from inside cannot cut off the code now running; the routine simply is not
            // resumed after its next wait, so the second increment is never reached.
            StopAllCoroutines();
            ++after;  // still runs to the next wait
            co_await NextFrame();
            ++after;
        }
    };
    auto* s = Create("S")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Step(4);
    EXPECT_EQ(s->after, 1);
}

}  // namespace
}  // namespace zk::testing

/*
 * Measures the cost of an engine frame under three loads: plain component updates, many coroutines
 * with tweens, and a tween restarted each frame. Each benchmark builds a headless engine, fills
 * its scene and hands both timing and allocation counting to MeasureFrames.
 */
#include "platform/core/AllocationCounter.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"

#include <benchmark/benchmark.h>

namespace zk {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The update does almost no work, so the time measured is mostly the engine's cost of calling it.
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 1.5f; }
};

// Mixes the two kinds of wait, next frame and timed, in a loop that never ends; 0.05 s is about
// three frames here.
class Waiter : public Component {
public:
    int ticks = 0;
    void Start() override { StartCoroutine(Loop()); }
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
            co_await WaitForSeconds(0.05f);
        }
    }
};

// Warms the engine, then reports allocations per measured frame next to the time.
void MeasureFrames(benchmark::State& state, Engine& engine) {
    // Two simulated seconds, so that start-up work and growing buffers are over before the count
    // begins.
    for (int i = 0; i < 120; ++i) engine.Step(FRAME);
    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(FRAME);
        ++frames;
    }
    // The lower bound of 1 avoids a division by zero if no frame was measured.
    state.counters["allocsPerFrame"] = double(AllocationCount() - before) / double(std::max<int64_t>(frames, 1));
}

void BM_FrameWith1000Components(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(EngineConfig{.headless = true});
    Scene& scene = engine.scenes().targetScene();
    for (int i = 0; i < 1000; ++i) scene.CreateGameObject("spinner")->AddComponent<Spinner>();
    MeasureFrames(state, engine);
}
BENCHMARK(BM_FrameWith1000Components)->Unit(benchmark::kMicrosecond);

void BM_Frame10kRoutinesAnd10kTweens(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(EngineConfig{.headless = true});
    Scene& scene = engine.scenes().targetScene();
    float sink = 0;
    for (int i = 0; i < 10000; ++i) {
        GameObject* object = scene.CreateGameObject("mover");
        object->AddComponent<Waiter>();
        // Half the objects move through their transform and half call a lambda, so both tween
        // paths are covered with 5000 each.
        if (i % 2 == 0)
            Tween::MoveLocal(*object, Vec3(1, 2, 0), 0.5f).SetPingPong().SetRepeat(-1).SetEase(Ease::InOutSine);
        else
            Tween::Value(object, 0.0f, 1.0f, 0.3f, [&sink](float v) { sink += v; }).SetRepeat(-1);
    }
    MeasureFrames(state, engine);
    // Keeps the compiler from dropping the sum that the tweens write.
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Frame10kRoutinesAnd10kTweens)->Unit(benchmark::kMicrosecond);

// The hero's finger follow: every frame cancels its object's tweens and starts a short value tween.
class FingerFollower : public Component {
public:
    Vec3 inputPosition{0};
    float x = 0;
    void Update() override {
        x += 1;
        // Without the cancel, older tweens would go on writing inputPosition beside the new one.
        // At 0.025 s, or 1.5 frames, a tween is normally replaced before it ends, and the next
        // starts from the value reached so far.
        Tween::Cancel(gameObject());
        Tween::Value(&gameObject(), inputPosition, Vec3(x, 0, 0), 0.025f, [this](Vec3 v) { inputPosition = v; });
    }
};

void BM_FrameRestartingAValueTween(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(EngineConfig{.headless = true});
    engine.scenes().targetScene().CreateGameObject("hero")->AddComponent<FingerFollower>();
    MeasureFrames(state, engine);
}
BENCHMARK(BM_FrameRestartingAValueTween)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk

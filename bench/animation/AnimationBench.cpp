#include "customisation/CharacterLooks.h"
#include "customisation/CharacterRig.h"
#include "customisation/PlayerAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

namespace zk {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

/// One character model's animator through idle animations stepped every half second: time per frame
/// and heap allocations per frame once its states have all been visited (the target is none).
void BM_CharacterAnimatorFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Application::SetAssetsPath(ZAPKIN_BENCH_ASSETS);
    EngineConfig config;
    config.headless = true;
    Engine engine(config);
    GameObject* model = Instantiate(CharacterLooks::Shared().ModelPrefab("Characters/pig"), "pig");
    CharacterRig* rig = model->GetComponent<CharacterRig>();
    Animator* animator = rig->animator;
    PlayerAnimation* animation = rig->playerAnimation;
    int frame = 0;
    auto step = [&] {
        if (++frame % 30 == 0) animation->AnimateOnBeat(BeatEventArgs{BeatType::Half, frame});
        animator->Evaluate(FRAME);
    };
    for (int i = 0; i < 600; ++i) step();
    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocsPerFrame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
    state.counters["stateChanges"] = static_cast<double>(Animator::stateChanges());
    engine.Shutdown();
}
BENCHMARK(BM_CharacterAnimatorFrame)->Iterations(36000);

}  // namespace
}  // namespace zk

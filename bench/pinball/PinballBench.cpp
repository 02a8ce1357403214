// One frame of the pinball table in play: the main ball on the plunger and five extra balls among the bumpers,
// flippers flapping, physics, contacts, the camera and the table's guards, headless.
#include "economy/RewardObject.h"
#include "pinball/table/Bumper.h"
#include "pinball/table/Paddle.h"
#include "pinball/table/PinballController.h"
#include "pinball/table/PinballPump.h"
#include "pinball/table/PinballTable.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace zk {
namespace {

void BM_TableFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    Application::SetHeadless(true);
    Application::SetAssetsPath(testing::SourceAssetsDir());
    Application::SetScreenSize(540, 960);
    Engine engine(EngineConfig{});
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.AddSystem(std::make_unique<RenderSystem>(RenderOptions{.headless = true}));
    Scene& scene = engine.scenes().targetScene();
    PinballController* table = BuildPinballTable(scene, PinballTableSetup{});
    std::vector<std::unique_ptr<CoinRewardObject>> prizes;
    std::vector<const RewardObject*> prizeList;
    for (int i = 0; i < 5; ++i) {
        prizes.push_back(std::make_unique<CoinRewardObject>());
        prizes.back()->unlockId = "Bench_" + std::to_string(i);
        prizeList.push_back(prizes.back().get());
    }
    engine.Step(1.0f / 60.0f);
    table->PlacePrizes(CaseType::Green, prizeList);
    for (Bumper* b : table->bumpers()) b->maxTimesHit = 0;
    table->StartPlay();
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    std::vector<Paddle*> paddles = scene.FindObjectOfType<PinballController>()->gameObject().GetComponentsInChildren<Paddle>();

    int frame = 0;
    for (auto _ : state) {
        // Flap every half second so balls keep moving over the whole table.
        // Drained balls are replaced, so five are always in play beside the one on the plunger.
        if (table->pump->liveExtraBalls() < 5) {
            const float x = -3.0f + static_cast<float>(frame % 7);
            table->pump->spawnedBalls.emplace_back(table->CreateBall("Extra Ball", Vec3(x, 13.0f, 0), true));
        }
        if (frame % 30 == 0)
            for (Paddle* p : paddles) (frame % 60 == 0) ? p->PaddlePress() : p->PaddleRelease();
        engine.Step(1.0f / 60.0f);
        ++frame;
    }
    state.counters["balls"] = static_cast<double>(1 + table->pump->liveExtraBalls());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();

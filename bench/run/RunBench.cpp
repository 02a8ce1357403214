#include "bench/support/GameEngine.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameMeter.h"
#include "platform/core/Log.h"
#include "run/AutoPlay.h"
#include "run/ObstacleManager.h"
#include "run/PersistentUI.h"
#include "run/RunScenes.h"
#include "run/RunStats.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zk {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

/// Frames of the scene "Main" played by the bot on the headless platform (physics, visibility, audio
/// loopback included): time per frame, the worst and median frame (deaths, level-ups and the postcard included),
/// heap allocations per frame once warm, sheets recycled.
void BM_RunFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    const auto data = std::filesystem::temp_directory_path() / "zapkin-run-bench";
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data.string());
    Application::SetAssetsPath(ZAPKIN_BENCH_ASSETS);
    Application::SetHeadless(true);
    Device::ForceBatteryLevel(0.8f);
    AutoPlay::enabled = true;
    const std::unique_ptr<Engine> game = bench::HeadlessGameEngine();
    Engine& engine = *game;
    RegisterRunScenes();
    engine.scenes().LoadScene("Main");
    for (int i = 0; i < 600; ++i) engine.Step(FRAME);
    const int sheetsBefore = ObstacleManager::instance ? ObstacleManager::instance->totalSheetsDrawn : 0;
    const uint64_t before = AllocationCount();
    int64_t frames = 0, climbFrames = 0;
    uint64_t climbAllocations = 0;
    FrameMeter meter;
    for (auto _ : state) {
        // As in the game's report: frames the hero climbs through are the run; deaths and panels are not.
        const bool climbing = RunStats::InPlay();
        const uint64_t start = AllocationCount();
        const auto startTime = std::chrono::steady_clock::now();
        engine.Step(FRAME);
        meter.Record(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count());
        if (climbing && RunStats::InPlay()) {
            climbAllocations += AllocationCount() - start;
            ++climbFrames;
        }
        ++frames;
    }
    const uint64_t allocations = AllocationCount() - before;
    state.counters["allocsPerFrame"] = climbFrames > 0 ? static_cast<double>(climbAllocations) / static_cast<double>(climbFrames)
                                                       : 0.0;
    state.counters["allocsPerFrameAll"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["worstFrameMs"] = meter.worstMs();
    state.counters["medianFrameMs"] = meter.medianMs();
    state.counters["framesPerSecond"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["sheetsRecycled"] = (ObstacleManager::instance ? ObstacleManager::instance->totalSheetsDrawn : 0) - sheetsBefore;
    engine.Shutdown();
    Device::ForceBatteryLevel(-1.0f);
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond)->Iterations(36000);

}  // namespace
}  // namespace zk

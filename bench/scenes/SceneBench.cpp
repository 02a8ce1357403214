// Every scene and the one-off moments over them, headless: how long the main thread's worst and median frame
// take (the scene's load and the moment's opening included), and heap allocations per warm frame on the main
// thread. Then the run, the pinball and the character select drawn with real GL, in frames per second, and the
// postcard composed at a death, on its own.
#include "app/Game.h"
#include "bench/support/GameEngine.h"
#include "pinball/PrizeManager.h"
#include "platform/Systems.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameMeter.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "run/AutoPlay.h"
#include "services/Postcard.h"
#include "shell/PopupEventTypes.h"
#include "shell/PopupManager.h"
#include "wheel/BonusManager.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace zk {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
/// Frames a scene or a moment gets to settle before its frames count as warm.
constexpr int SETTLE_FRAMES = 120;

/// Loads `scene`, settles it, runs `moment` (may be empty) and settles again; the frames of the benchmark are
/// then the warm ones. worstFrameMs covers every frame from the load on, loadWorstMs the load's settling,
/// momentWorstMs the moment's.
/// A fresh data folder, the shipped assets and a charge of 0.8, as every scene here starts.
void PrepareGameRun() {
    Log::SetQuiet(true);
    const auto data = std::filesystem::temp_directory_path() / "zapkin-scene-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Application::SetPersistentDataPath(data.string());
    Application::SetAssetsPath(ZAPKIN_SOURCE_ASSETS);
    Application::SetGeneratedAssetsPath(ZAPKIN_BUILD_ASSETS);
    Application::SetHeadless(true);
    Device::ForceBatteryLevel(0.8f);
}

void WalkScene(benchmark::State& state, const char* scene, const std::function<void()>& moment) {
    PrepareGameRun();
    AutoPlay::enabled = false;
    const std::unique_ptr<Engine> game = bench::HeadlessGameEngine();
    Engine& engine = *game;
    RegisterGameScenes();
    FrameMeter all, load, opening, warm;
    auto step = [&](FrameMeter& part) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(FRAME);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        part.Record(ms);
        all.Record(ms);
    };
    const auto loadStart = std::chrono::steady_clock::now();
    engine.scenes().LoadScene(scene);
    load.Record(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count());
    for (int i = 0; i < SETTLE_FRAMES; ++i) step(load);
    if (moment) {
        moment();
        for (int i = 0; i < SETTLE_FRAMES; ++i) step(opening);
    }
    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step(warm);
        ++frames;
    }
    const double n = static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["allocsPerFrame"] = static_cast<double>(AllocationCount() - before) / n;
    state.counters["medianFrameMs"] = warm.medianMs();
    state.counters["worstWarmFrameMs"] = warm.worstMs();
    state.counters["loadWorstMs"] = load.worstMs();
    if (moment) state.counters["momentWorstMs"] = opening.worstMs();
    state.counters["worstFrameMs"] = all.worstMs();
    engine.Shutdown();
    Device::ForceBatteryLevel(-1.0f);
}

void BM_Scene(benchmark::State& state, const char* scene) { WalkScene(state, scene, {}); }
BENCHMARK_CAPTURE(BM_Scene, StartScreen, "Main")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, Pinball, "Pinball")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, CharacterSelect, "CharacterSelect")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Scene, Credits, "Credits")->Iterations(600)->Unit(benchmark::kMicrosecond);
// The tutorial hands over to "Main" on its own a few seconds in; its own frames are the first ones.
BENCHMARK_CAPTURE(BM_Scene, Tutorial, "Tutorial")->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_Wheel(benchmark::State& state) {
    WalkScene(state, "Main", [] {
        if (BonusManager::instance) BonusManager::instance->ShowWheelPanel(WheelType::Coins, true);
    });
}
BENCHMARK(BM_Wheel)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_PrizeReveal(benchmark::State& state) {
    WalkScene(state, "Main", [] {
        if (PrizeManager::instance) PrizeManager::instance->ShowWithContinue({PrizeManager::Coins(BatteryState::Green, 25)});
    });
}
BENCHMARK(BM_PrizeReveal)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_Popup(benchmark::State& state) {
    WalkScene(state, "Main", [] {
        if (PopupManager::instance) PopupManager::instance->TriggerPopupOn(PopupEventTypes::RateUs, false);
    });
}
BENCHMARK(BM_Popup)->Iterations(600)->Unit(benchmark::kMicrosecond);

/// Frames per second of a scene drawn at 540 × 960 with real GL offscreen (llvmpipe where there is no GPU), each
/// frame finished before the next, lighting, shadows and interface included; `climb` lets the bot play the run.
void DrawScene(benchmark::State& state, const char* scene, bool climb) {
    PrepareGameRun();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    AutoPlay::enabled = climb;
    EngineConfig config;
    config.headless = true;
    config.seed = 1;
    Engine engine(config);
    PlatformOptions options;
    options.headless = true;
    options.renderOffscreen = true;
    InstallPlatformSystems(engine, options);
    const RenderSystem* render = engine.GetSystem<RenderSystem>();
    if (!render || !render->drawing()) {
        state.SkipWithError("no offscreen GL (SDL_VIDEODRIVER=offscreen with Mesa's EGL is needed)");
        engine.Shutdown();
        return;
    }
    RegisterGameScenes();
    engine.scenes().LoadScene(scene);
    for (int i = 0; i < 4 * SETTLE_FRAMES; ++i) engine.Step(FRAME);
    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(FRAME);
        glFinish();
        ++frames;
    }
    const double n = static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocsPerFrame"] = static_cast<double>(AllocationCount() - before) / n;
    state.counters["drawCalls"] = render->stats().drawCalls;
    state.SetLabel(render->rendererName());
    engine.Shutdown();
    AutoPlay::enabled = false;
    Device::ForceBatteryLevel(-1.0f);
}
BENCHMARK_CAPTURE(DrawScene, RunClimb540x960, "Main", true)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DrawScene, Pinball540x960, "Pinball", false)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DrawScene, CharacterSelect540x960, "CharacterSelect", false)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The run's postcard from a photo the size of the screen, as composed in the frame after a death.
void BM_PostcardCompose(benchmark::State& state) {
    PostcardContent content;
    content.photo = Texture::Create(540, 960);
    content.photo->Fill(Color(0.3f, 0.5f, 0.7f, 1.0f));
    content.score = 1234567;
    content.batteryLevel = 0.4f;
    for (auto _ : state) {
        auto card = PostcardComposer::Compose(content);
        benchmark::DoNotOptimize(card.get());
    }
}
BENCHMARK(BM_PostcardCompose)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk

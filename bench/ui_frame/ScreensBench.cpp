/*
 * Builds a headless scene with the save, currency, level, HUD, menu and game-over objects, then
 * times whole UI frames. One lambda changes the score and a counter, steps the engine, submits the
 * UI and empties the batch; it serves both the warm-up and the timed loop. CPU time and allocation
 * totals are read around that loop and reported per frame.
 */
#include "bench/support/UiFrame.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/SaveManager.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBatchSink.h"
#include "platform/ui/UiSystem.h"
#include "run/GameOverScreen.h"
#include "run/PersistentUI.h"
#include "run/StartScreen.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace zk {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

/// The game's own display (score, counters, gauge, meter) with the game-over overlay's final panel open over
/// the menu: what one UI frame costs while the score and a counter change every frame.
void BM_HudAndFinalPanelFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    bench::UiFrame headless;
    Engine& engine = headless.engine;
    UiSystem& ui = headless.ui;
    Scene& scene = headless.scene;
    scene.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
    scene.CreateGameObject("CurrencyManager")->AddComponent<CurrencyManager>();
    scene.CreateGameObject("LevelManager")->AddComponent<LevelManager>();
    PersistentUI* hud = scene.CreateGameObject("PersistentUI")->AddComponent<PersistentUI>();
    scene.CreateGameObject("Start Screen")->AddComponent<StartScreen>();
    GameOverScreen* screen = scene.CreateGameObject("Game Over Screen")->AddComponent<GameOverScreen>();
    // Five steps let the new objects run before the panel is asked to open, and the 60 after it
    // give the opening one simulated second.
    for (int i = 0; i < 5; ++i) engine.Step(FRAME);
    screen->ShowGameOverScreen();
    for (int i = 0; i < 60; ++i) engine.Step(FRAME);
    int score = 0;
    auto frame = [&] {
        hud->ChangeScore(++score);
        // The remainder keeps this text to three digits at most: 999 shows as 999 and 1000 as 0.
        hud->universalCurrency->SetText(std::to_string(score % 1000));
        engine.Step(FRAME);
        ui.SubmitFrame();
        UiBatch::Get().Clear();
    };
    // The same work runs 120 times before the totals are read, so first-use allocations stay out
    // of the figures.
    for (int i = 0; i < 120; ++i) frame();
    const uint64_t allocsBefore = AllocationCount();
    const double cpuBefore = CpuMs();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // At least 1, so the divisions hold even if no iteration ran.
    const double n = static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["cpuMsPerFrame"] = (CpuMs() - cpuBefore) / n;
    state.counters["allocsPerFrame"] = static_cast<double>(AllocationCount() - allocsBefore) / n;
}
BENCHMARK(BM_HudAndFinalPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk

// Audio figures: the cost of a mixed frame with music and coin pickups (and its heap allocations),
// loading every clip of the game, and how fast the synthesizer renders the game's sounds.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "shell/AudioManager.h"
#include "tools/synth/Effects.h"
#include "tools/synth/Music.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace zk;

void UseGameClips() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    Log::SetQuiet(true);
    Application::SetHeadless(true);
    Application::SetGeneratedAssetsPath(ZAPKIN_BUILD_ASSETS);
    Application::SetAssetsPath(ZAPKIN_BUILD_ASSETS);
}

void BM_MixedFrameWithMusicAndCoins(benchmark::State& state) {
    UseGameClips();
    {
        Engine engine(EngineConfig{.headless = true});
        // The full-rate case records, as `--audio-wav` does; the other is a headless run nobody hears.
        const bool recorded = state.range(0) != 0;
        // A file, not /dev/null: a recording goes only to a regular file or a terminal.
        const std::string capture = recorded ? (std::filesystem::temp_directory_path() / "zapkin-audio-bench.wav").string() : "";
        AudioSystem::Install(engine, {.headless = true, .captureWavPath = capture, .sampleRate = static_cast<int>(state.range(0))});
        auto* manager = engine.scenes().targetScene().CreateGameObject("AudioManager")->AddComponent<AudioManager>();
        manager->PlayAudioClip(BGMType::Main_Theme, 1.0f, AudioManager::MAIN_SOURCE, 0.0f);
        uint64_t frame = 0;
        auto step = [&] {
            // A coin every third of a second and a hit every second: a busy stretch of a run.
            if (frame % 20 == 0) manager->PlayAudioClip(SFXType::Collect, 1.0f);
            if (frame % 60 == 30) manager->PlayAudioClip(SFXType::Collision, 1.0f);
            engine.Step(1.0f / 60.0f);
            ++frame;
        };
        for (int i = 0; i < 120; ++i) step();
        const uint64_t allocationsBefore = AllocationCount();
        const uint64_t framesBefore = frame;
        for (auto _ : state) step();
        // Read before the figures below are stored: storing them allocates.
        const uint64_t allocations = AllocationCount() - allocationsBefore;
        const double frames = static_cast<double>(frame - framesBefore);
        state.SetLabel(recorded ? "recorded at full rate" : "headless run, nobody listening");
        state.counters["allocationsPerFrame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
        state.counters["framesPerSecond"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        engine.Shutdown();
        if (recorded) std::filesystem::remove(capture);
    }
    AudioClip::UnloadAll();
}
BENCHMARK(BM_MixedFrameWithMusicAndCoins)->Arg(48000)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LoadEveryClipOfTheGame(benchmark::State& state) {
    UseGameClips();
    for (auto _ : state) {
        Engine engine(EngineConfig{.headless = true});
        AudioSystem::Install(engine, {.headless = true, .captureWavPath = {}});
        auto* manager = engine.scenes().targetScene().CreateGameObject("AudioManager")->AddComponent<AudioManager>();
        benchmark::DoNotOptimize(manager);
        engine.Shutdown();
        AudioClip::UnloadAll();
    }
}
BENCHMARK(BM_LoadEveryClipOfTheGame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesizeTrack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(synth::RenderSong(static_cast<size_t>(state.range(0))));
    state.SetLabel(synth::SongNames().at(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_SynthesizeTrack)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SynthesizeEveryEffect(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& recipe : synth::EffectRecipes()) benchmark::DoNotOptimize(recipe.render());
}
BENCHMARK(BM_SynthesizeEveryEffect)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

#include "app/Game.h"
#include "bench/support/GameEngine.h"
#include "economy/DateTime.h"
#include "economy/Globals.h"
#include "economy/SaveFile.h"
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/core/WallClock.h"
#include "run/AutoPlay.h"
#include "run/RunStats.h"
#include "services/GameConfig.h"
#include "shell/QuillorySplash.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace zk {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int RUNS = 1000;
/// A stuck bot ends the soak instead of running for ever (about a simulated week).
constexpr uint64_t MAX_FRAMES = 60ull * 60 * 24 * 7 * 60;

/// One field of /proc/self/status in MiB ("VmRSS", "VmHWM"), or 0 where there is none.
double StatusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kib = 0;
    while (status >> key) {
        if (key == field + ":") {
            status >> kib;
            return kib / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

/// The game from its boot, played by the bot on a save from the day before, with the device clock held at 23:00 so
/// the run lives through midnight (and the next ones) at the speed it simulates them: runs per hour of real time, memory
/// after the first hundred runs and at the end, and the days and daily wheels it went through.
void BM_SoakAcrossMidnight(benchmark::State& state) {
    Log::SetQuiet(true);
    const auto data = std::filesystem::temp_directory_path() / "zapkin-soak-bench";
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Application::SetPersistentDataPath(data.string());
        Application::SetAssetsPath(ZAPKIN_SOURCE_ASSETS);
        Application::SetGeneratedAssetsPath(ZAPKIN_BUILD_ASSETS);
        Application::SetHeadless(true);
        Prefs::Open(JoinPath(data.string(), "prefs.json"));
        GameConfig::Reload();
        Device::ForceBatteryLevel(0.8f);
        AutoPlay::enabled = true;
        QuillorySplash::autoConsent = true;
        WallClock::Hold(WallClock::FromLocal(2027, 3, 10, 23, 0, 0));

        SaveData save;
        save.tutorialStep = TutorialStep::Complete;
        save.player_consent = true;
        save.lastCaseGeneration = DateTime::Now().AddDays(-1);
        WriteFileAtomic(GLOBALS::PATH_SAVE_DATA(), WriteSaveData(save));

        const std::unique_ptr<Engine> game = bench::HeadlessGameEngine();
        Engine& engine = *game;
        RegisterGameScenes();
        engine.scenes().LoadScene(BootSceneName());

        const int runsBefore = RunStats::runsFinished;
        const DateTime firstDay = DateTime::Now().Date();
        int wheelsTaken = 0;
        DateTime lastWheel = save.lastCaseGeneration;
        double memoryAfter100 = 0;
        uint64_t frames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (RunStats::runsFinished - runsBefore < RUNS && frames < MAX_FRAMES && !engine.quitRequested()) {
            engine.Step(FRAME);
            ++frames;
            if (const SaveManager* saves = SaveManager::instance;
                saves && saves->saveData && saves->saveData->lastCaseGeneration != lastWheel) {
                lastWheel = saves->saveData->lastCaseGeneration;
                ++wheelsTaken;
            }
            if (memoryAfter100 == 0 && RunStats::runsFinished - runsBefore >= 100) memoryAfter100 = StatusMiB("VmRSS");
        }
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int runs = RunStats::runsFinished - runsBefore;
        state.counters["runs"] = runs;
        state.counters["runsPerHour"] = wallSeconds > 0 ? runs * 3600.0 / wallSeconds : 0.0;
        state.counters["simulatedHours"] = static_cast<double>(frames) * FRAME / 3600.0;
        state.counters["midnightsCrossed"] = static_cast<double>((DateTime::Now().Date().ticks() - firstDay.ticks()) /
                                                                 DateTime::TICKS_PER_DAY);
        state.counters["dailyWheelsTaken"] = wheelsTaken;
        state.counters["rssAfter100RunsMiB"] = memoryAfter100;
        state.counters["rssEndMiB"] = StatusMiB("VmRSS");
        state.counters["rssPeakMiB"] = StatusMiB("VmHWM");
        if (runs < RUNS) state.SkipWithError("the bot stopped before a thousand runs");
        engine.Shutdown();
        WallClock::Release();
        Device::ForceBatteryLevel(-1.0f);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SoakAcrossMidnight)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace zk

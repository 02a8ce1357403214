#include "app/Game.h"

#include "app/Stages.h"
#include "app/StopSignals.h"

#include "economy/SaveManager.h"
#include "platform/Systems.h"
#include "platform/animation/Animator.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/FrameMeter.h"
#include "platform/core/FramePacer.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "run/AutoPlay.h"
#include "run/RunReplay.h"
#include "run/RunStats.h"
#include "shell/LoadingManager.h"
#include "shell/QuillorySplash.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialPointerBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace zk {

namespace {
/// What the report says of one scene: its warm frames' allocations and its slowest frame.
struct SceneFigures {
    std::string name;
    uint64_t warmFrames = 0;
    uint64_t warmAllocations = 0;
    FrameMeter meter;
    double worstWarmFrameMs = 0;
};

SceneFigures& FiguresOf(std::vector<std::unique_ptr<SceneFigures>>& scenes, const std::string& name) {
    for (auto& s : scenes)
        if (s->name == name) return *s;
    scenes.push_back(std::make_unique<SceneFigures>());
    scenes.back()->name = name;
    return *scenes.back();
}

nlohmann::json SceneReport(const SceneFigures& s) {
    return {
        {"allocationsPerFrame", s.warmFrames > 0 ? static_cast<double>(s.warmAllocations) / static_cast<double>(s.warmFrames) : 0.0},
        {"warmFrames", s.warmFrames},
        {"frames", s.meter.frames()},
        {"worstFrameMs", s.meter.worstMs()},
        {"worstWarmFrameMs", s.worstWarmFrameMs},
        {"medianFrameMs", s.meter.medianMs()}};
}
}  // namespace

int RunGame(const AppOptions& given) {
    AppOptions options = given;
    InstallStopSignals();
    Application::SetHeadless(options.headless);
    std::string dataDir = options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir;
    if (dataDir.empty()) {
        Log::Error("No data directory: set HOME or XDG_DATA_HOME, or pass --data-dir DIR.");
        return 1;
    }
    Application::SetPersistentDataPath(dataDir);
    std::error_code folderError;
    // Without its folder the game could keep nothing: the reason is logged already.
    if (!std::filesystem::is_directory(dataDir, folderError)) return 2;
    Application::SetAssetsPath(ZAPKIN_SOURCE_ASSETS);
    Application::SetGeneratedAssetsPath(ZAPKIN_BUILD_ASSETS);
    Log::OpenFile(JoinPath(dataDir, "zapkin.log"));
    // Only now: a line that stops the start before the log file is open must still reach someone.
    RunStart replayStart;
    ReplayLog replayLog;
    std::string replayFolder;
    if (!options.replayPath.empty()) {
        if (auto refusal = RunReplay::Load(options.replayPath, replayStart, replayLog)) {
            Log::Error("{}", *refusal);
            Log::CloseFile();
            return 2;
        }
        // The replay plays on the save its run found, in a copy of the folder; the player's own is never written.
        auto folder = RunReplay::PrepareFolder(dataDir, replayStart);
        if (!folder) return 1;
        replayFolder = *folder;
        Application::SetPersistentDataPath(replayFolder);
        // A replay keeps nothing: no coins, no best score, no experience, no analytics.
        SetGameFilesFrozen(true);
        options.scene = "Main";
        options.autoplay = false;
        options.dtSec = static_cast<float>(replayStart.dt);
        options.width = replayStart.width;
        options.height = replayStart.height;
    }
    Log::SetQuiet(options.quiet);
    Prefs::Open(JoinPath(dataDir, "prefs.json"));
    if (options.battery >= 0) Device::ForceBatteryLevel(options.battery);
    if (int y, mo, d, h, mi, s; std::sscanf(options.clock.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6)
        WallClock::Hold(WallClock::FromLocal(y, mo, d, h, mi, s));
    AutoPlay::enabled = options.autoplay;
    QuillorySplash::autoConsent = options.autoplay;

    RegisterGameScenes();
    const std::string startScene = options.scene.empty() ? BootSceneName() : options.scene;
    if (!SceneManager::HasScene(startScene)) {
        Log::Error("Unknown scene '{}'.", startScene);
        return 2;
    }

    EngineConfig config;
    config.headless = options.headless;
    config.fixedFrameDtSec = options.dtSec;
    config.seed = options.seedGiven ? options.seed
                                    : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    RunReport::Clear();

    int exitCode = 0;
    uint64_t frames = 0;
    double wallSeconds = 0;
    std::string lastScene;
    {
        Engine engine(config);
        if (!options.scriptPath.empty()) {
            auto script = std::make_unique<InputScript>();
            if (auto error = script->Load(options.scriptPath)) {
                Log::Error("{}: {}", options.scriptPath, *error);
                return 2;
            }
            engine.AddSystem(std::move(script));
        }
        // Before the window and the interface, so a replay's touches reach them as the window's do.
        auto replaySystem = std::make_unique<RunReplay>(options.recordPath);
        RunReplay& replay = *replaySystem;
        if (!options.replayPath.empty()) replay.Play(std::move(replayStart), std::move(replayLog), true);
        engine.AddSystem(std::move(replaySystem));
        PlatformOptions platform;
        platform.headless = options.headless;
        platform.screenshotPath = options.screenshotPath;
        platform.windowWidth = options.width;
        platform.windowHeight = options.height;
        platform.audioWavPath = options.audioWavPath;
        if (!InstallPlatformSystems(engine, platform)) return 1;

        engine.scenes().LoadScene(startScene);
        // The bot follows the tutorial's hand on every screen, so it lives outside the scenes.
        if (options.autoplay)
            engine.scenes().persistentScene().CreateGameObject("Tutorial Pointer Bot")->AddComponent<TutorialPointerBot>();
        const auto wallStart = std::chrono::steady_clock::now();
        auto last = wallStart;
        // Allocations are counted from the end of the first second after the last scene load, once the
        // scene is warm: building a scene (the boot hands over to the run a few seconds in) is no frame cost.
        // Only the main thread's count: the driver's and the mixer's threads keep their own.
        const uint64_t warmFrames = static_cast<uint64_t>(std::lround(1.0f / options.dtSec));
        uint64_t warmAllocations = 0;
        uint64_t loadFrame = 0;
        uint64_t warmFrame = warmFrames;
        uint64_t playAllocations = 0, playFrames = 0, lastCount = AllocationCount();
        bool wasInPlay = false;
        engine.scenes().OnSceneLoaded.Add([&](Scene&, LoadSceneMode) { loadFrame = frames; });
        const RenderSystem* renderer = RenderSystem::current();
        FramePacer pacer;
        FrameMeter meter;
        std::vector<std::unique_ptr<SceneFigures>> scenes;
        scenes.reserve(16);
        int64_t drawCalls = 0, instances = 0, triangles = 0;
        uint64_t drawnFrames = 0;
        // The slowest frame that was not a load's: deaths, panels, level-ups and the postcard.
        double worstWarmFrameMs = 0;
        // On the script's clock, so an opened screen lands between the same taps.
        bool opened = false;
        while (!engine.quitRequested() && !StopSignal() && (options.frames == 0 || frames < options.frames)) {
            float dt = options.dtSec;
            if (!options.headless) {
                const auto now = std::chrono::steady_clock::now();
                dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
                last = now;
            }
            dt = replay.FrameTime(dt);
            replay.NoteFrameTime(dt);
            if (!options.open.empty() && !opened && Time::unscaledTime() >= options.openAtSec) {
                opened = true;
                if (auto refusal = OpenStage(options.open)) Log::Warning("--open {}: {}.", options.open, *refusal);
            }
            // A frame's own work is its step less the time spent in the GL driver.
            const auto stepStart = std::chrono::steady_clock::now();
            const double drawBeforeSec = renderer ? renderer->drawSeconds() : 0.0;
            engine.Step(dt);
            const double stepSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
            const double workMs = 1000.0 * (stepSec - (renderer ? renderer->drawSeconds() - drawBeforeSec : 0.0));
            ++frames;
            // A background load prepares over frames behind the loading screen, and a change the loading screen has
            // begun to cover (a run's last frame included) is under way: they are load frames too.
            if (engine.scenes().loading() || (LoadingManager::instance && LoadingManager::instance->isLoading)) loadFrame = frames;
            meter.Record(workMs);
            SceneFigures& scene = FiguresOf(scenes, engine.scenes().activeSceneName());
            scene.meter.Record(workMs);
            if (renderer && renderer->drawing()) {
                drawCalls += renderer->stats().drawCalls;
                instances += renderer->stats().instances;
                triangles += renderer->stats().triangles;
                ++drawnFrames;
            }
            if (frames == loadFrame + warmFrames) {
                warmAllocations = AllocationCount();
                warmFrame = frames;
                // Pacing is measured on the warm scene; a load's frames show in worstFrameMs.
                pacer.RestartMeasurement();
            }
            // Frames of the climb itself, past the warm-up: the menu and the game-over panels build their
            // screens, a run must not allocate.
            const uint64_t count = AllocationCount();
            const bool warm = frames > loadFrame + warmFrames;
            if (warm) {
                scene.warmAllocations += count - lastCount;
                ++scene.warmFrames;
                scene.worstWarmFrameMs = std::max(scene.worstWarmFrameMs, workMs);
                worstWarmFrameMs = std::max(worstWarmFrameMs, workMs);
            }
            if (warm && wasInPlay && RunStats::InPlay()) {
                playAllocations += count - lastCount;
                ++playFrames;
            }
            wasInPlay = RunStats::InPlay();
            if (!options.headless && Application::targetFrameRate() > 0) pacer.WaitForNextFrame(Application::targetFrameRate());
            lastCount = AllocationCount();
        }
        const uint64_t endAllocations = AllocationCount();
        if (const int signal = StopSignal()) {
            Log::Info("Stopping on {}: the game saves and writes its report.", StopSignalName(signal));
            RunReport::Set("stoppedBy", StopSignalName(signal));
            // As the system does before it ends an app: pausing is what saves and waits for the disk.
            engine.SetPaused(true);
        }
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        lastScene = engine.scenes().activeSceneName();
        RunReport::Set("frames", frames);
        RunReport::Set("simSeconds", Time::unscaledTime());
        RunReport::Set("gameSeconds", Time::time());
        RunReport::Set("wallSeconds", wallSeconds);
        RunReport::Set("framesPerSecond", wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0.0);
        RunReport::Set("scene", lastScene);
        RunReport::Set("components", engine.componentCount());
        // Over the whole session: a headless run shows by these that animation and effects are live.
        RunReport::Set("animatorStateChanges", Animator::stateChanges());
        RunReport::Set("particlesEmitted", ParticleSystem::emittedCount());
        RunStats::Publish();
        // A recorded session reports the run its file holds, as its replay will.
        if (!options.recordPath.empty() && RunReport::figures().contains("runScore")) {
            RunReport::Set("sessionScore", RunReport::figures()["score"]);
            RunReport::Set("score", RunReport::figures()["runScore"].get<double>());
        }
        if (SaveManager::instance && SaveManager::instance->saveData)
            RunReport::Set("tutorialStep", TutorialStepName(SaveManager::instance->saveData->tutorialStep));
        // The guided run's stage means something only while its scene is up.
        if (Tutorial::instance)
            RunReport::Set("tutorialStage", Tutorial::StageName(Tutorial::instance->stage));
        else
            RunReport::figures().erase("tutorialStage");
        // Every frame since the scene was warm, menus and game-over panels included.
        const double allFrames = frames > warmFrame
                                     ? static_cast<double>(endAllocations - warmAllocations) / static_cast<double>(frames - warmFrame)
                                     : 0.0;
        RunReport::Set("allocationsPerFrameAll", allFrames);
        // A session without a climb (another scene) reports every frame.
        RunReport::Set("allocationsPerFrame",
                       playFrames > 0 ? static_cast<double>(playAllocations) / static_cast<double>(playFrames) : allFrames);
        nlohmann::json byScene = nlohmann::json::object();
        for (const auto& scene : scenes) byScene[scene->name] = SceneReport(*scene);
        RunReport::Set("scenes", std::move(byScene));
        RunReport::Set("worstFrameMs", meter.worstMs());
        RunReport::Set("medianFrameMs", meter.medianMs());
        RunReport::Set("worstWarmFrameMs", worstWarmFrameMs);
        if (drawnFrames > 0) {
            const double n = static_cast<double>(drawnFrames);
            RunReport::Set("drawCallsPerFrame", static_cast<double>(drawCalls) / n);
            RunReport::Set("instancesPerFrame", static_cast<double>(instances) / n);
            RunReport::Set("trianglesPerFrame", static_cast<double>(triangles) / n);
        }
        if (!options.headless && Application::targetFrameRate() > 0) {
            RunReport::Set("targetFramesPerSecond", Application::targetFrameRate());
            RunReport::Set("pacedFramesPerSecond", pacer.framesPerSecond());
            RunReport::Set("pacingErrorPercent", pacer.errorPercent());
            RunReport::Set("pacingJitterMs", pacer.jitterMs());
            RunReport::Set("lateFrames", pacer.lateFrames());
        }
        engine.Shutdown();
    }
    Prefs::Close();
    if (!replayFolder.empty()) {
        std::error_code removeError;
        std::filesystem::remove_all(replayFolder, removeError);
    }
    // A screenshot or a recording that could not be written (logged where it failed) fails the run.
    if (RunReport::figures().contains("outputErrors")) exitCode = 1;
    if (!options.reportPath.empty() && !RunReport::Write(options.reportPath)) exitCode = 1;
    // Broken content stops the game before a run can start.
    if (RunReport::figures().contains("contentErrors")) exitCode = 3;
    Log::CloseFile();
    return exitCode;
}

}  // namespace zk

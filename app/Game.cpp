#include "app/Game.h"

#include "app/StopSignals.h"

#include "economy/SaveManager.h"
#include "platform/Systems.h"
#include "platform/animation/Animator.h"
#include "platform/core/AllocationCounter.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/WallClock.h"
#include "run/AutoPlay.h"
#include "run/RunStats.h"
#include "shell/QuillorySplash.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialPointerBot.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace zk {

int RunGame(const AppOptions& options) {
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
    config.seed = options.seedGiven ? options.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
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
        PlatformOptions platform;
        platform.headless = options.headless;
        platform.screenshotPath = options.screenshotPath;
        platform.audioWavPath = options.audioWavPath;
        if (!InstallPlatformSystems(engine, platform)) return 1;

        engine.scenes().LoadScene(startScene);
        // The bot follows the tutorial's hand on every screen, so it lives outside the scenes.
        if (options.autoplay) engine.scenes().persistentScene().CreateGameObject("Tutorial Pointer Bot")->AddComponent<TutorialPointerBot>();
        const auto wallStart = std::chrono::steady_clock::now();
        auto last = wallStart;
        // Allocations are counted from the end of the first second after the last scene load, once the
        // scene is warm: building a scene (the boot hands over to the run a few seconds in) is no frame cost.
        const uint64_t warmFrames = static_cast<uint64_t>(1.0f / options.dtSec + 0.5f);
        uint64_t warmAllocations = 0;
        uint64_t loadFrame = 0;
        uint64_t warmFrame = warmFrames;
        uint64_t playAllocations = 0, playFrames = 0, lastCount = AllocationCount();
        bool wasInPlay = false;
        engine.scenes().sceneLoaded.Add([&](Scene&, LoadSceneMode) { loadFrame = frames; });
        while (!engine.quitRequested() && !StopSignal() && (options.frames == 0 || frames < options.frames)) {
            float dt = options.dtSec;
            if (!options.headless) {
                const auto now = std::chrono::steady_clock::now();
                dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
                last = now;
            }
            engine.Step(dt);
            ++frames;
            if (frames == loadFrame + warmFrames) {
                warmAllocations = AllocationCount();
                warmFrame = frames;
            }
            // Frames of the climb itself, past the warm-up: the menu and the game-over panels build their
            // screens, a run must not allocate.
            const uint64_t count = AllocationCount();
            if (frames > warmFrame && wasInPlay && RunStats::InPlay()) {
                playAllocations += count - lastCount;
                ++playFrames;
            }
            wasInPlay = RunStats::InPlay();
            lastCount = count;
            if (!options.headless && Application::targetFrameRate() > 0) {
                const auto frameBudget = std::chrono::duration<double>(1.0 / Application::targetFrameRate());
                const auto spent = std::chrono::steady_clock::now() - last;
                if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
            }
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
        if (SaveManager::instance && SaveManager::instance->saveData)
            RunReport::Set("tutorialStep", TutorialStepName(SaveManager::instance->saveData->tutorialStep));
        // The guided run's stage means something only while its scene is up.
        if (Tutorial::instance)
            RunReport::Set("tutorialStage", Tutorial::StageName(Tutorial::instance->stage));
        else
            RunReport::figures().erase("tutorialStage");
        // Every frame since the scene was warm, menus and game-over panels included.
        const double allFrames = frames > warmFrame ? static_cast<double>(endAllocations - warmAllocations) /
                                                          static_cast<double>(frames - warmFrame)
                                                    : 0.0;
        RunReport::Set("allocationsPerFrameAll", allFrames);
        // A session without a climb (another scene) reports every frame.
        RunReport::Set("allocationsPerFrame",
                       playFrames > 0 ? static_cast<double>(playAllocations) / static_cast<double>(playFrames) : allFrames);
        engine.Shutdown();
    }
    Prefs::Close();
    // A screenshot or a recording that could not be written (logged where it failed) fails the run.
    if (RunReport::figures().contains("outputErrors")) exitCode = 1;
    if (!options.reportPath.empty() && !RunReport::Write(options.reportPath)) exitCode = 1;
    // Broken content stops the game before a run can start.
    if (RunReport::figures().contains("contentErrors")) exitCode = 3;
    Log::CloseFile();
    return exitCode;
}

}  // namespace zk

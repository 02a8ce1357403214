#pragma once
#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"
#include "platform/core/ReplayLog.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zk {

class Button;
class Scene;
class SaveData;
class ReplayBadge;
class ReplayDriver;

/// What a recorded run started from, and how it ended: the header line of its replay file.
struct RunStart {
    std::string version;
    std::string content;
    std::string sessionSeed;
    uint32_t sceneSeed = 0;
    uint32_t runSeed = 0;
    /// Started by the game-over screen's restart (in place) rather than by play on the start screen.
    bool restart = false;
    /// Frames from the building of "Main" to the press, and whether the press came during the frame's updates.
    uint32_t menuFrames = 0;
    bool pressLate = false;
    double dt = 1.0 / 60.0;
    int width = 540, height = 960;
    double battery = 1.0;
    std::string character, skin, accessory, track;
    /// The hero's speed carried over from the run before (a restart in place keeps it).
    double speed = 0;
    /// The speed step the run before ended on: a restart in place draws its first sheets at it.
    int speedIndex = 0;
    int speedReduction = 0, cameraIndex = 0, specialIndex = 0, powerupIndex = 0;
    /// Where the beat clock's quarter, half and full beats stand: a restart in place keeps the clock running.
    int beatCounter = 0;
    std::vector<std::string> powerupOrder;
    std::string ads;
    /// The save as the run found it (base64 of the file's bytes): the looks, level, coins and tutorial step a replay plays with.
    std::string save;
    /// What happened in the run, so a replay (and a test) can tell which parts of the game it went through.
    struct Happenings {
        int boosts = 0, shields = 0, portals = 0, continues = 0, screenDeaths = 0, deaths = 0;
    } happened;
    uint32_t frames = 0;
    int score = 0;
    bool finished = false;
    std::string stateHash;

    std::string ToJson() const;
    /// Back to a fresh start whose texts and lists keep their room, so filling it again allocates nothing.
    void Reset();
    /// Reads the header; what does not read is added to `errors`.
    static RunStart FromJson(std::string_view text, std::vector<std::string>& errors);
};

/// Records every run of the session as it is played (into "replays" in the data folder: the last ten and the best)
/// and plays one back through `Input` as the window would; also folds each run frame's `stateHash`.
class RunReplay : public EngineSystem {
public:
    static constexpr int KEPT_RUNS = 10;

    /// `recordPath` also takes the session's first run (may be empty).
    explicit RunReplay(std::string recordPath);
    ~RunReplay() override;
    static RunReplay* current() { return current_; }

    /// Reads a replay and checks it was recorded by this version on this content; a refusal is one line to show.
    static std::optional<std::string> Load(const std::string& path, RunStart& start, ReplayLog& log);
    /// A private copy of the player's folder whose save is the one the run found, for a replay to play in (the
    /// hero's looks, level and coins as they were); nothing when it cannot be made (logged).
    static std::optional<std::string> PrepareFolder(const std::string& dataDir, const RunStart& start);
    /// Plays the loaded replay in the next "Main" built: nothing is recorded and the game's files are frozen.
    void Play(RunStart start, ReplayLog log, bool quitWhenDone);
    bool playing() const { return playing_; }

    /// Plays a recorded run in "Main" within the session, on the save it found: the player's save, preferences and
    /// game-services profile stay aside, and come back untouched when it ends or the player leaves (`StopWatching`).
    /// A refusal is one line to show; nothing plays then.
    std::optional<std::string> Watch(RunStart start, ReplayLog log);
    /// The session's last ended run, which the game-over screen offers to watch.
    bool HasLastRun() const { return lastRunKept_; }
    /// False, with the reason logged in one line, when it cannot be played.
    bool WatchLastRun();
    /// The best run kept in the data folder, which the start screen offers to watch.
    static std::string BestRunPath();
    static bool HasBestRun();
    /// False, with the reason logged in one line (a damaged file, another version or content), when it cannot be played.
    bool WatchBestRun();
    /// Back to the start screen with the player's own save, preferences and profile.
    void StopWatching();
    /// True from `Watch` until the player is back on the start screen.
    bool watching() const { return watching_; }
    /// The player's tap (screen pixels) or back key while a replay plays: the badge's way out takes it.
    void Held(const InputChange& change);
    /// The frame time a replay's frames were played at; `measured` when no replay plays.
    float FrameTime(float measured) const;
    /// The game measured this frame time for the coming frame (recorded when it changes mid-run).
    void NoteFrameTime(float dt) { frameTime_ = dt; }
    /// A hash of the content that shapes a run (the run's values, sheets and characters) with the version.
    static std::string ContentHash(const std::string& assetsRoot);

    /// Hooks of the run: "Main" is being built; play or restart was pressed; the bot pressed a button by code.
    void SceneBuilding();
    /// Stands the replay's driver where the bot is made, so it comes before the pooled blocks as the bot does.
    void AddDriver(Scene& scene);
    void RunStarting(bool restart);
    void BotPressed(const Button& button);
    /// Feeds what the recorded run took during its frame's updates; called where the bot would be.
    void FeedLate();

    void BeforeUpdate() override;
    void EndFrame() override;
    void OnSceneUnloading(Scene& scene) override;
    void OnShutdown() override;
    /// Returns once the last ended run is filed in the data folder.
    void WaitForKeeping();

private:
    void Record(const InputChange& change);
    void Feed(const ReplayLog::Event& e);
    bool PressDue(bool late) const;
    void Press();
    void ApplyStart();
    void EndRun(bool finished);
    void Keep();
    void KeepLoop();
    uint32_t RunFrame() const;

    static inline RunReplay* current_ = nullptr;
    std::string recordPath_;
    std::string content_;
    bool playing_ = false;
    bool quitWhenDone_ = false;
    bool active_ = false;
    bool pressed_ = false;
    bool warmedUp_ = false;
    /// A replayed restart waits this long into the climb it plays first.
    static constexpr uint64_t RESTART_AFTER_FRAMES = 30;
    bool firstRunDone_ = false;
    bool sceneBuilt_ = false;
    uint64_t sceneFrame_ = 0;
    uint32_t sceneSeed_ = 0;
    uint64_t startFrame_ = 0;
    int runsAtStart_ = 0;
    float frameTime_ = 1.0f / 60.0f;
    float lastFrameTime_ = 0;
    RunStart start_;
    ReplayLog log_;
    size_t next_ = 0;
    StateHash hash_;
    /// What the run went through so far, counted from the run's values at its start.
    RunStart::Happenings seen_;
    bool wasBoosting_ = false, wasShielded_ = false;
    int continuesAtStart_ = 0, screenDeathsAtStart_ = 0, portalsAtStart_ = 0, deathsAtStart_ = 0;
    ListenerId inputListener_ = 0;
    const Component* driver_ = nullptr;
    /// The save's bytes as the run found it, in a buffer kept between runs.
    std::string saveBytes_;
    std::string replaysFolder_;
    /// Files each ended run in the data folder: the game hands it the run's header and inputs by swapping them with
    /// its own spare pair, so a run's end neither allocates nor waits for the text or the disk.
    std::thread keeper_;
    std::mutex keepMutex_;
    std::condition_variable keepWake_, keepDone_;
    bool keepPending_ = false, keepStop_ = false;
    RunStart keepStart_;
    ReplayLog keepLog_;
    std::string keepFolder_;
    const ReplayBadge* badge_ = nullptr;

    /// The recorded run's end is shown this long before a watched replay returns to the start screen.
    static constexpr float END_HOLD_SECONDS = 3.0f;
    bool lastRunKept_ = false;
    /// Whether the last run's header and inputs went to the keeper's pair in the swap (not when the files are frozen).
    bool lastRunWithKeeper_ = false;
    bool watching_ = false;
    double endedAt_ = -1;
    /// What the player had before watching, to give back.
    std::unique_ptr<SaveData> playersSave_;
    float playersBattery_ = -1;
    std::string playersAdFill_;
};

/// Stands where the bot would in a replayed "Main", so what the bot did during its updates is fed at the same point.
class ReplayDriver : public Component {
public:
    void Update() override;
};

}  // namespace zk

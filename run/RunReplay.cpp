/*
 * Records the inputs, seeds and starting state of a run and plays them back through the same game
 * code. While a run is recorded, input changes, bot presses and frame-time changes are appended to
 * one event log by frame; on playback BeforeUpdate and FeedLate feed that log back in two stages,
 * before and during the updates. A run opens in RunStarting, is hashed frame by frame in EndFrame
 * and closes in EndRun, which hands a recording to a keeper thread. The flags playing_, active_,
 * pressed_ and watching_ decide which half of each method applies. SceneBuilding has to come
 * before a start can be pressed.
 */
#include "run/RunReplay.h"

#include "customisation/CharacterManager.h"
#include "economy/LevelManager.h"
#include "economy/RewardsManager.h"
#include "economy/SaveData.h"
#include "economy/SaveFile.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "run/BatteryLevel.h"
#include "run/Boost.h"
#include "run/CameraMovement.h"
#include "run/GameOverScreen.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "run/ReplayBadge.h"
#include "run/RhythmManager.h"
#include "run/RunStats.h"
#include "run/StartScreen.h"
#include "services/AdSettings.h"
#include "services/SocialManager.h"
#include "shell/LoadingManager.h"
#include "shell/PopupEventObject.h"
#include "shell/PopupManager.h"
#include "store/BundleUI.h"
#include "wheel/BonusManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zk {

namespace {

// Written into the header under "zapkinReplay"; FromJson refuses a header with another number, so
// change it when the meaning of the fields or events changes.
constexpr int FORMAT = 1;
/// Room for the inputs of a long run, taken once, so recording allocates nothing mid-climb.
constexpr size_t RESERVED_EVENTS = 1u << 17;

// The header's text for the ad setting, in the words Play hands to AdSettings::ParseFill. A
// setting other than the two named cases reads "always".
const char* AdFillName() {
    switch (AdSettings::Current().fill) {
        case AdFill::Never: return "never";
        case AdFill::Flaky: return "flaky";
        default: return "always";
    }
}

// A missing reward becomes an empty id, so "nothing worn" can be recorded and later compared like
// any other id.
std::string IdOf(const RewardObject* reward) { return reward ? reward->unlockId : std::string(); }

/// The buttons the bot may press by code during a run, each at the number a replay keeps: the game-over screen's
/// (then its declines from 4), the prize panel's from 16, and the bundle, popup and wheel buttons at 32 on.
std::array<Button*, 40> RunButtons() {
    // The slots start out null, so a screen that does not exist leaves its numbers empty instead
    // of shifting the others. The numbers are stored in replay files: moving a button to another
    // slot changes what existing recordings press.
    std::array<Button*, 40> buttons{};
    if (const GameOverScreen* screen = GameOverScreen::instance) {
        buttons[0] = screen->watchAdButton;
        buttons[1] = screen->payCoinsButton;
        buttons[2] = screen->restartButton;
        buttons[3] = screen->backButton;
        // At most 12 declines fit, in slots 4 to 15; a thirteenth would land on the prize panel's
        // first slot.
        for (size_t i = 0; i < screen->declineButtons.size() && i < 12; ++i) buttons[4 + i] = screen->declineButtons[i];
    }
    if (const PrizeManager* prize = PrizeManager::instance)
        for (size_t i = 0; i < prize->buttons.size() && i < 16; ++i) buttons[16 + i] = prize->buttons[i];
    if (BundleUI::instance) buttons[32] = BundleUI::instance->closeButton;
    if (const PopupManager* popups = PopupManager::instance)
        if (const PopupEventObject* shown = popups->shownChild()) buttons[33] = shown->closeButton;
    if (const BonusManager* bonus = BonusManager::instance) {
        if (bonus->spinButton) buttons[34] = bonus->spinButton->GetComponent<Button>();
        buttons[35] = bonus->closeButton;
    }
    return buttons;
}

// Shared by the replay header and the run report, so both name the counts alike. FromJson does not
// read them back, so playback does not depend on them.
nlohmann::ordered_json HappeningsJson(const RunStart::Happenings& h) {
    return {{"boosts", h.boosts},       {"shields", h.shields},           {"portals", h.portals},
            {"continues", h.continues}, {"screenDeaths", h.screenDeaths}, {"deaths", h.deaths}};
}

// Gives -1 for a name without the "run-" prefix, which is how best.txt is told apart from the
// numbered runs. For "run-000012.txt" atoi starts after the prefix, stops at the dot and gives 12.
int RunNumberOf(const std::string& name) {
    if (name.rfind("run-", 0) != 0) return -1;
    return std::atoi(name.c_str() + 4);
}

}  // namespace

// Puts the fields back to their defaults but keeps the memory the texts and the list already own,
// so the room SceneBuilding reserved is still there when RunStarting fills them.
void RunStart::Reset() {
    // The texts swap their room out and back around a fresh value; the list keeps its own.
    const std::array<std::string*, 10> texts{&version,   &content, &sessionSeed, &character, &skin,
                                             &accessory, &track,   &ads,         &save,      &stateHash};
    std::array<std::string, 10> rooms;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The buffer has to be out of the object before the assignment below, which would
        // otherwise replace it along with the value.
        rooms[i].swap(*texts[i]);
        rooms[i].clear();
    }
    std::vector<std::string> order;
    order.swap(powerupOrder);
    order.clear();
    *this = RunStart{};
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->swap(rooms[i]);
    powerupOrder.swap(order);
}

// dump() without an indent writes a single line and escapes line breaks inside texts. FileRun
// relies on this: it reads the best run's header with one getline.
std::string RunStart::ToJson() const {
    nlohmann::ordered_json j = {{"zapkinReplay", FORMAT},
                                {"version", version},
                                {"content", content},
                                {"sessionSeed", sessionSeed},
                                {"sceneSeed", sceneSeed},
                                {"runSeed", runSeed},
                                {"start", restart ? "restart" : "play"},
                                {"menuFrames", menuFrames},
                                {"pressLate", pressLate},
                                {"dt", dt},
                                {"width", width},
                                {"height", height},
                                {"battery", battery},
                                {"character", character},
                                {"skin", skin},
                                {"accessory", accessory},
                                {"track", track},
                                {"speed", speed},
                                {"speedIndex", speedIndex},
                                {"speedReduction", speedReduction},
                                {"cameraIndex", cameraIndex},
                                {"specialIndex", specialIndex},
                                {"powerupIndex", powerupIndex},
                                {"powerupOrder", powerupOrder},
                                {"beatCounter", beatCounter},
                                {"ads", ads},
                                {"save", save},
                                {"happened", HappeningsJson(happened)},
                                {"frames", frames},
                                {"score", score},
                                {"finished", finished},
                                {"stateHash", stateHash}};
    return j.dump();
}

// Fills in what it can and reports problems through errors, so a returned value means nothing
// until the caller has found that list empty.
RunStart RunStart::FromJson(std::string_view text, std::vector<std::string>& errors) {
    RunStart s;
    const JsonReader read("header", errors);
    const auto root = read.ParseObject(text);
    if (!root) return s;
    using P = JsonReader::Presence;
    int format = 0;
    read.Read(*root, "zapkinReplay", format, 1, 1000, P::Required);
    // Reported when nothing else has failed yet, so a missing or malformed number does not give a
    // second error for the same field.
    if (format != FORMAT && read.errorCount() == 0) read.Fail("zapkinReplay", "a format this game does not know");
    read.Read(*root, "version", s.version, 64, P::Required);
    read.Read(*root, "content", s.content, 64, P::Required);
    read.Read(*root, "sessionSeed", s.sessionSeed, 64);
    read.Read(*root, "sceneSeed", s.sceneSeed, 0u, UINT32_MAX, P::Required);
    read.Read(*root, "runSeed", s.runSeed, 0u, UINT32_MAX, P::Required);
    std::string kind;
    read.Read(*root, "start", kind, 16, P::Required);
    if (kind != "play" && kind != "restart") read.Fail("start", "\"play\" or \"restart\"", nullptr);
    s.restart = kind == "restart";
    read.Read(*root, "menuFrames", s.menuFrames, 0u, 100000000u, P::Required);
    read.Read(*root, "pressLate", s.pressLate);
    // The lower bound keeps the frame time above zero: FrameTime returns this value as the time of
    // played frames.
    read.Read(*root, "dt", s.dt, 0.0001, 1.0, P::Required);
    read.Read(*root, "width", s.width, 120, 8192, P::Required);
    read.Read(*root, "height", s.height, 120, 8192, P::Required);
    read.Read(*root, "battery", s.battery, 0.0, 1.0);
    for (auto [key, out] : {std::pair{"character", &s.character},
                            {"skin", &s.skin},
                            {"accessory", &s.accessory},
                            {"track", &s.track},
                            {"ads", &s.ads},
                            {"stateHash", &s.stateHash}})
        read.Read(*root, key, *out, 128);
    read.Read(*root, "speed", s.speed, -100.0, 100.0);
    read.Read(*root, "speedIndex", s.speedIndex, 0, 1000);
    read.Read(*root, "speedReduction", s.speedReduction, 0, 1000);
    read.Read(*root, "cameraIndex", s.cameraIndex, 0, 1000);
    read.Read(*root, "specialIndex", s.specialIndex, 0, 1000);
    read.Read(*root, "powerupIndex", s.powerupIndex, 0, 1000);
    read.Read(*root, "beatCounter", s.beatCounter, 0, 100000000);
    // The order of the names matters, since ApplyStart lines the scene's sheets up by it.
    if (const auto* order = read.Array(*root, "powerupOrder"))
        for (size_t i = 0; i < order->size(); ++i)
            if (std::string name; read.At(i).Text((*order)[i], name, 128)) s.powerupOrder.push_back(name);
    // Base64 spends four characters on three bytes, so 4,194,304 characters leave room for a save
    // of 3,145,728 bytes.
    read.Read(*root, "save", s.save, 4u << 20);
    read.Read(*root, "frames", s.frames, 0u, 100000000u);
    read.Read(*root, "score", s.score, 0, 100000000);
    read.Read(*root, "finished", s.finished);
    return s;
}

// Both logs get the reserved room because Keep swaps them: the log the keeper gives up becomes the
// one the next run records into. The listeners are registered under this object, which is how the
// destructor finds them again.
RunReplay::RunReplay(std::string recordPath) : recordPath_(std::move(recordPath)) {
    current_ = this;
    log_.events.reserve(RESERVED_EVENTS);
    keepLog_.events.reserve(RESERVED_EVENTS);
    inputListener_ = Input::OnChanged.Add([this](const InputChange& change) { Record(change); }, this);
    // Started after keepLog_ has its room, since from here on the other thread may look at the
    // keep fields.
    keeper_ = std::thread([this] { KeepLoop(); });
    Input::OnHeld.Add([this](const InputChange& change) { Held(change); }, this);
}

RunReplay::~RunReplay() {
    {
        // The flag is set under the lock so the keeper cannot miss it between testing its
        // condition and going to sleep. A run still pending is filed first, as KeepLoop leaves
        // only with nothing pending.
        const std::lock_guard lock(keepMutex_);
        keepStop_ = true;
    }
    keepWake_.notify_one();
    // The thread uses this object's mutex and buffers, so it must have ended before they are
    // destroyed.
    keeper_.join();
    Input::OnChanged.RemoveOwner(this);
    Input::OnHeld.RemoveOwner(this);
    // Play turned the hold on for the replay; leaving it set would keep the player's input held
    // after this object is gone.
    if (watching_) Input::holdPlayerInput = false;
    if (current_ == this) current_ = nullptr;
}

// Fingerprints the two content folders by relative path and bytes, so a renamed file changes the
// result as much as an edited one. Load compares it with the hash in the header, because a
// recording makes sense only against the same content.
std::string RunReplay::ContentHash(const std::string& assetsRoot) {
    StateHash hash;
    std::vector<std::string> files;
    for (const char* folder : {"run", "characters"}) {
        std::error_code ec;
        const std::filesystem::path root = JoinPath(assetsRoot, folder);
        // A folder that cannot be opened sets ec and contributes no files instead of throwing.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(std::filesystem::relative(it->path(), assetsRoot, ec).generic_string());
    }
    // Directory iteration has no fixed order, and the hash depends on order; sorting gives the
    // same result for the same files.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const auto bytes = ReadFile(JoinPath(assetsRoot, file), 16u << 20);
        for (const std::string_view part : {std::string_view(file), bytes ? std::string_view(*bytes) : std::string_view()})
            for (const char c : part) hash.Fold(static_cast<unsigned char>(c));
    }
    return hash.Hex();
}

// Returns nothing on success and the reason on refusal. The checks run on local copies, and start
// and log are written after the last one passes, so a refused replay leaves the caller's values as
// they were.
std::optional<std::string> RunReplay::Load(const std::string& path, RunStart& start, ReplayLog& log) {
    auto refuse = [&](std::string_view why) { return fmt::format("replay {}: {}; it cannot be played back", path, why); };
    const auto text = ReadFile(path, 64u << 20);
    if (!text) return refuse("cannot be read");
    ReplayLog read;
    if (auto error = read.Parse(*text)) return refuse(fmt::format("damaged ({})", *error));
    std::vector<std::string> errors;
    RunStart header = RunStart::FromJson(read.header, errors);
    if (!errors.empty()) return refuse(fmt::format("damaged ({})", errors.front()));
    if (header.version != Application::version()) return refuse(fmt::format("recorded with version {}", header.version));
    // The inputs are replayed blindly by frame, so a changed obstacle or character would soon make
    // them fit a different run.
    if (header.content != ContentHash(Application::assetsPath())) return refuse("recorded with other content");
    start = std::move(header);
    log = std::move(read);
    return std::nullopt;
}

// Builds a throwaway data folder for a replay: a copy of the player's files with the recorded save
// laid over it. Returns its path, or nothing when the folder could not be made.
std::optional<std::string> RunReplay::PrepareFolder(const std::string& dataDir, const RunStart& start) {
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "zapkin-replay-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so from here folder holds the
    // real path.
    if (ec || !::mkdtemp(folder.data())) {
        Log::Error("No folder for the replay to play in: {}", std::strerror(errno));
        return std::nullopt;
    }
    // The player's settings, services and save as they are now; the log and the replays stay behind.
    for (const std::string& path : SortedFilesIn(dataDir)) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (name == "zapkin.log" || name.rfind("analytics", 0) == 0) continue;
        std::filesystem::copy_file(path, JoinPath(folder, name), ec);
    }
    // Comes after the copying so the recorded save replaces the player's data.dat. A save that is
    // empty or does not decode leaves the copied one in place.
    if (const auto save = FromBase64(start.save); save && !save->empty()) WriteFileAtomic(JoinPath(folder, "data.dat"), *save);
    return folder;
}

// Arms playback without starting a run. The run begins once SceneBuilding has set sceneBuilt_ and
// PressDue agrees, so "Main" has to be built after this call.
void RunReplay::Play(RunStart start, ReplayLog log, bool quitWhenDone) {
    SetGameFilesFrozen(true);
    start_ = std::move(start);
    log_ = std::move(log);
    playing_ = true;
    quitWhenDone_ = quitWhenDone;
    // These marks may be left from an earlier scene or replay; with sceneBuilt_ false, no start is
    // pressed until the next "Main" stands.
    pressed_ = false;
    warmedUp_ = false;
    sceneBuilt_ = false;
    next_ = 0;
    Device::ForceBatteryLevel(static_cast<float>(start_.battery));
    AdSettings::ParseFill(start_.ads, AdSettings::Current().fill);
    // Only the recording steers; the player's own taps and keys reach the badge's way out.
    Input::holdPlayerInput = true;
}

// Replaces the measured frame time with the recorded one, so movement that depends on time steps
// as it did. Before the run starts the header's dt applies; afterwards the 't' events override it.
float RunReplay::FrameTime(float measured) const {
    if (!playing_) return measured;
    float dt = static_cast<float>(start_.dt);
    if (!active_) return dt;
    // The coming frame's time: the last change at or before it.
    const uint32_t frame = static_cast<uint32_t>(Time::frameCount() + 1 - startFrame_);
    for (const ReplayLog::Event& e : log_.events) {
        // Events are appended as they happen, so their frames do not go down and the search can
        // stop at the first later one.
        if (e.frame > frame) break;
        if (e.kind == 't') dt = static_cast<float>(e.x);
    }
    return dt;
}

// Counts from 0 on the frame the run started; it means something only after RunStarting has set
// startFrame_.
uint32_t RunReplay::RunFrame() const { return static_cast<uint32_t>(Time::frameCount() - startFrame_); }

// A live scene gets neither object. The driver gives FeedLate its place among the updates, and the
// badge carries the exit area that Held tests.
void RunReplay::AddDriver(Scene& scene) {
    if (!playing_) return;
    driver_ = scene.CreateGameObject("Replay Driver")->AddComponent<ReplayDriver>();
    badge_ = scene.CreateGameObject("Replay Badge")->AddComponent<ReplayBadge>();
}

void RunReplay::SceneBuilding() {
    // What a run's start fills in is made room for while the scene loads: the content's hash, the save's bytes
    // and their text, in the game's buffers and the keeper's alike.
    if (content_.empty()) content_ = ContentHash(Application::assetsPath());
    // The keeper reads keepStart_ and keepFolder_ without the lock while it files a run, so it
    // must be finished before they are touched here.
    WaitForKeeping();
    replaysFolder_ = JoinPath(Application::persistentDataPath(), "replays");
    keepFolder_.reserve(replaysFolder_.size());
    if (const SaveManager* saves = SaveManager::instance; saves && saves->saveData && !playing_) {
        saveBytes_.clear();
        WriteSaveData(*saves->saveData, saveBytes_);
        // Leaves room for the save to more than double before a run's start has to allocate.
        const size_t room = 2 * saveBytes_.size() + 4096;
        saveBytes_.reserve(room);
        for (RunStart* start : {&start_, &keepStart_}) {
            // Room for the base64 text of that many bytes, the last 4 covering a partial group. A
            // save of 10,000 bytes gives a room of 24,096 and a text of up to 32,132 characters.
            start->save.reserve(room / 3 * 4 + 4);
            start->powerupOrder.reserve(32);
        }
    }
    sceneBuilt_ = true;
    // The zero point for menuFrames, both when a start is recorded and when PressDue waits for it.
    sceneFrame_ = Time::frameCount();
    // Every "Main" starts from a seed of its own, so its first sheets can be drawn again.
    sceneSeed_ = playing_ ? start_.sceneSeed : static_cast<uint32_t>(Random::engine()());
    Random::Seed(sceneSeed_);
}

// Opens a run, live or replayed. Press expects this to be reached from within StartGame or
// RestartGame, since it looks at active_ straight afterwards.
void RunReplay::RunStarting(bool restart) {
    // A restart in the middle of a climb closes the old run as unfinished, before Reset wipes the
    // start it still needs for filing.
    if (active_ && !playing_) EndRun(false);
    const Engine* engine = Engine::current();
    if (playing_) {
        // Starts before the recorded press are ignored, which is what lets the warm-up climb of a
        // restart replay go by without counting as the run.
        if (active_ || !pressed_) return;
        Random::Seed(start_.runSeed);
    } else {
        start_.Reset();
        start_.version = Application::version();
        if (content_.empty()) content_ = ContentHash(Application::assetsPath());
        start_.content = content_;
        start_.sceneSeed = sceneSeed_;
        // The run has a seed of its own apart from the scene's, so time spent in the menu does not
        // affect its draws. Playback seeds with the same number at the same point.
        start_.runSeed = static_cast<uint32_t>(Random::engine()());
        Random::Seed(start_.runSeed);
        start_.restart = restart;
        // If the scene was built at frame 100 and play was pressed at 460, this is 360, and
        // PressDue waits as long.
        start_.menuFrames = static_cast<uint32_t>(Time::frameCount() - sceneFrame_);
        // Remembers whether the start came during the updates, which decides if playback presses
        // from FeedLate or from BeforeUpdate.
        start_.pressLate = engine && engine->inUpdates();
        start_.dt = frameTime_;
        start_.width = Application::screenWidth();
        start_.height = Application::screenHeight();
        start_.battery = BatteryLevel::GetBatteryLevel();
        if (const CharacterManager* characters = CharacterManager::instance) {
            start_.character = characters->currentCharacter.charId;
            start_.skin = IdOf(characters->currentCharacter.skin);
            start_.accessory = IdOf(characters->currentCharacter.accessory);
            start_.track = IdOf(characters->currentCharacter.track);
        }
        if (const Player* player = Player::instance) {
            start_.speed = player->speed;
            start_.speedIndex = player->speedIndex;
            start_.speedReduction = player->speedReduction;
        }
        if (const CameraMovement* camera = CameraMovement::instance) start_.cameraIndex = camera->currentCamIndex;
        if (const RhythmManager* rhythm = RhythmManager::instance) start_.beatCounter = rhythm->beatCounter;
        if (const ObstacleManager* manager = ObstacleManager::instance) {
            start_.specialIndex = manager->specialIndex;
            start_.powerupIndex = manager->powerupIndex;
            start_.powerupOrder.resize(manager->powerupSheets.size());
            // Sheets are kept by object name, because the pointers mean nothing in another scene.
            for (size_t i = 0; i < manager->powerupSheets.size(); ++i)
                start_.powerupOrder[i] = manager->powerupSheets[i]->gameObject().name();
        }
        start_.ads = AdFillName();
        // The save is captured as the run starts, before anything earned in the run can change it.
        if (const SaveManager* saves = SaveManager::instance; saves && saves->saveData) {
            saveBytes_.clear();
            WriteSaveData(*saves->saveData, saveBytes_);
            ToBase64(saveBytes_, start_.save);
        }
        log_.events.clear();
        // A watched replay's inputs may have taken the place of the reserved buffer.
        log_.events.reserve(RESERVED_EVENTS);
        // The header already holds this frame's time, so the first 't' event marks the first time
        // that differs from it.
        lastFrameTime_ = frameTime_;
    }
    active_ = true;
    startFrame_ = Time::frameCount();
    // The counters run on across runs, so their values now are kept as baselines: EndFrame
    // subtracts them and sees the end of the run when this one moves.
    runsAtStart_ = RunStats::runsFinished;
    hash_ = StateHash{};
    seen_ = {};
    wasBoosting_ = Boost::isBoosting;
    const Player* player = Player::instance;
    wasShielded_ = player && player->isShielded;
    continuesAtStart_ = RunStats::continuesUsed;
    screenDeathsAtStart_ = player ? player->screenDeaths : 0;
    portalsAtStart_ = player ? player->portalsPassed : 0;
    deathsAtStart_ = player ? player->deaths : 0;
}

// Listens to input changes and logs those of a live run. Events fed by a replay are not logged
// again, as playing_ stops them here.
void RunReplay::Record(const InputChange& change) {
    if (!active_ || playing_) return;
    const Engine* engine = Engine::current();
    ReplayLog::Event e;
    e.frame = RunFrame();
    // Input that arrives during the updates must come back during them, or objects already updated
    // in that frame would see it too early.
    e.late = engine && engine->inUpdates();
    e.kind = static_cast<char>(change.kind);
    if (change.kind == InputChange::Kind::KeyDown || change.kind == InputChange::Kind::KeyUp) {
        // Back is the only key a replay keeps, and Feed sends only that one.
        if (change.key != Key::Back) return;
    } else {
        e.index = change.fingerId;
        // Positions are stored as fractions of the screen, so a touch at x 540 on a width of 1080
        // becomes 0.5 and lands in the same place at another size.
        e.x = static_cast<double>(change.position.x) / Application::screenWidth();
        e.y = static_cast<double>(change.position.y) / Application::screenHeight();
    }
    log_.events.push_back(e);
}

// Logs a press made by code as the button's slot in RunButtons, since a pointer would mean nothing
// on playback. The restart button is 2 and the third prize button is 18.
void RunReplay::BotPressed(const Button& button) {
    if (!active_ || playing_) return;
    const std::array<Button*, 40> buttons = RunButtons();
    const auto* const it = std::find(buttons.begin(), buttons.end(), &button);
    if (it == buttons.end()) {
        Log::Warning("The bot pressed a button the run's replay cannot name; the replay will differ from here.");
        return;
    }
    ReplayLog::Event e;
    e.frame = RunFrame();
    // Marked late, so playback presses it from FeedLate, among the updates.
    e.late = true;
    e.kind = 'p';
    e.index = static_cast<int>(it - buttons.begin());
    log_.events.push_back(e);
}

// Turns one recorded event back into the input call or button press it stands for, scaled to the
// current screen.
void RunReplay::Feed(const ReplayLog::Event& e) {
    // Lives until the function returns, so the calls below run under it while Play holds the
    // player's own input back.
    const Input::RecordedFeed recorded;
    const Vec2 at(static_cast<float>(e.x * Application::screenWidth()), static_cast<float>(e.y * Application::screenHeight()));
    switch (e.kind) {
        case 'd': Input::FingerDown(e.index, at); break;
        case 'm': Input::FingerMove(e.index, at); break;
        case 'u': Input::FingerUp(e.index, at); break;
        case 'k': Input::PressKey(Key::Back); break;
        case 'K': Input::ReleaseKey(Key::Back); break;
        case 'p': {
            const std::array<Button*, 40> buttons = RunButtons();
            // The number comes from a file, so its range is tested before it is used as an index.
            // An empty slot means the button's screen is not there at this moment, a sign that the
            // run has gone another way.
            if (e.index >= 0 && e.index < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(e.index)])
                buttons[static_cast<size_t>(e.index)]->Press();
            else
                Log::Warning("The replay presses button {}, which this game-over screen does not have.", e.index);
            break;
        }
        // A 't' event ends up here on purpose: FrameTime has already applied it by looking through
        // the log.
        default: break;
    }
}

// Puts the hero, the camera, the beat and the sheet order where the recording found them. Press
// calls it just before the start, so nothing in the menu can move them afterwards.
void RunReplay::ApplyStart() {
    if (CharacterManager* characters = CharacterManager::instance;
        characters && !start_.character.empty() && characters->currentCharacter.charId != start_.character)
        characters->SetCurrentCharacter(start_.character, false);
    // Looks are compared but not put on; a difference is only logged.
    if (const CharacterManager* characters = CharacterManager::instance;
        characters &&
        (IdOf(characters->currentCharacter.skin) != start_.skin || IdOf(characters->currentCharacter.accessory) != start_.accessory))
        Log::Warning("The replay was recorded in skin \"{}\" with \"{}\"; it plays in this save's.", start_.skin, start_.accessory);
    if (Player* player = Player::instance) {
        player->speed = static_cast<float>(start_.speed);
        player->speedIndex = start_.speedIndex;
        player->speedReduction = start_.speedReduction;
    }
    if (CameraMovement* camera = CameraMovement::instance) camera->currentCamIndex = start_.cameraIndex;
    if (RhythmManager* rhythm = RhythmManager::instance) rhythm->beatCounter = start_.beatCounter;
    if (ObstacleManager* manager = ObstacleManager::instance) {
        manager->specialIndex = start_.specialIndex;
        manager->powerupIndex = start_.powerupIndex;
        // The powerup sheets in the recorded order (a restart keeps the order its scene drew).
        std::vector<ObstacleSheet*> ordered;
        // A sheet is taken once, so sheets sharing a name fill successive places: names A, B, A
        // take the first A, then B, then the second A.
        for (const std::string& name : start_.powerupOrder)
            for (ObstacleSheet* sheet : manager->powerupSheets)
                if (sheet->gameObject().name() == name && std::find(ordered.begin(), ordered.end(), sheet) == ordered.end()) {
                    ordered.push_back(sheet);
                    break;
                }
        // The new order is used only when every sheet found its place; otherwise some would be
        // lost, and the scene's own order stays.
        if (ordered.size() == manager->powerupSheets.size()) manager->powerupSheets = std::move(ordered);
    }
}

// Tells whether the recorded start falls in this stage of this frame. The caller says which stage
// it is in, and a start recorded in the other one is left to the other caller.
bool RunReplay::PressDue(bool late) const {
    if (pressed_ || !sceneBuilt_ || start_.pressLate != late) return false;
    const uint64_t since = Time::frameCount() - sceneFrame_;
    if (!start_.restart) return since >= start_.menuFrames;
    // A restart does not wait for menuFrames: it needs the warm-up climb to be under way and the
    // scene to have stood for RESTART_AFTER_FRAMES.
    return warmedUp_ && Player::instance && Player::instance->gameStarted && since >= RESTART_AFTER_FRAMES;
}

void RunReplay::Press() {
    // Set before the start, because RunStarting ignores a replayed start until this is true. It
    // also keeps PressDue from firing twice.
    pressed_ = true;
    ApplyStart();
    if (!start_.restart) {
        if (StartScreen::instance) StartScreen::instance->StartGame();
    } else if (Player* player = Player::instance) {
        player->RestartGame();
    }
    // RunStarting should have made the run active inside the call above. If it did not, the replay
    // ends here instead of waiting for a run that will not come.
    if (!active_) {
        Log::Error("The replay could not start its run: \"Main\" is not ready to play.");
        EndRun(false);
    }
}

void RunReplay::BeforeUpdate() {
    // Between runs the last time is simply followed, so a change made in the menu does not turn
    // into an event.
    if (!active_ && !playing_ && frameTime_ != lastFrameTime_) lastFrameTime_ = frameTime_;
    // Only changes are logged, with the new time in x, so a run at a steady rate adds no time
    // events.
    if (active_ && !playing_ && frameTime_ != lastFrameTime_) {
        lastFrameTime_ = frameTime_;
        log_.events.push_back({RunFrame(), false, 't', 0, frameTime_, 0});
    }
    if (!playing_) return;
    // A restart comes after a climb: the replay first plays into one from the menu, so the camera, the menu and the
    // hero are as a restart finds them, then restarts.
    if (start_.restart && !warmedUp_ && sceneBuilt_ && StartScreen::instance && StartScreen::instance->shown) {
        warmedUp_ = true;
        StartScreen::instance->StartGame();
    }
    if (PressDue(false)) Press();
    if (!active_) return;
    // Feeds what is due up to this frame and stops at the first late event, even if early ones
    // follow it, so the recorded order is kept. FeedLate then carries on from the same next_.
    const uint32_t frame = RunFrame();
    while (next_ < log_.events.size() && log_.events[next_].frame <= frame && !log_.events[next_].late) Feed(log_.events[next_++]);
}

// The second feeding stage, reached from ReplayDriver::Update. It also presses a start that was
// recorded during the updates.
void RunReplay::FeedLate() {
    if (!playing_) return;
    if (PressDue(true)) Press();
    if (!active_) return;
    const uint32_t frame = RunFrame();
    // The early events of this frame went in before the updates; a late one waits for the late ones before it.
    while (next_ < log_.events.size() && log_.events[next_].frame <= frame) Feed(log_.events[next_++]);
}

void RunReplay::EndFrame() {
    // After a watched run ends, its last picture stays for END_HOLD_SECONDS. Unscaled time is
    // used, so slowing or stopping the game clock does not stretch the wait; a negative endedAt_
    // means nothing has ended yet.
    if (watching_ && !playing_ && endedAt_ >= 0 && Time::unscaledTime() - endedAt_ >= END_HOLD_SECONDS) StopWatching();
    if (!active_) return;
    if (const Player* player = Player::instance) {
        // Counts the moments a boost begins, not the frames it lasts: off, on, on, off, on adds 2.
        seen_.boosts += Boost::isBoosting && !wasBoosting_;
        seen_.shields += player->isShielded && !wasShielded_;
        wasBoosting_ = Boost::isBoosting;
        wasShielded_ = player->isShielded;
        seen_.continues = RunStats::continuesUsed - continuesAtStart_;
        seen_.screenDeaths = player->screenDeaths - screenDeathsAtStart_;
        seen_.portals = player->portalsPassed - portalsAtStart_;
        seen_.deaths = player->deaths - deathsAtStart_;
        const Vec3 p = player->transform().position();
        // Folding the hero's place and speed in frame by frame makes the final hash depend on the
        // whole climb, so two runs that merely end alike still differ.
        hash_.FoldQuantised(p.x);
        hash_.FoldQuantised(p.y);
        hash_.FoldQuantised(player->speed);
    }
    hash_.Fold(PersistentUI::instance ? PersistentUI::instance->score : 0);
    // A finished run is seen by its counter moving. A replay also stops at the recorded length:
    // frames is the last frame's number plus one, so 600 recorded frames end on frame 599.
    if (RunStats::runsFinished != runsAtStart_)
        EndRun(true);
    else if (playing_ && RunFrame() + 1 >= start_.frames)
        // A replay that has gone another way (or a run cut short by the end of its session) stops where the recording did.
        EndRun(false);
}

void RunReplay::OnSceneUnloading(Scene& scene) {
    // Leaving "Main" cuts the run short, and it is closed before the scene's pointers are dropped.
    if (scene.name() == "Main" && active_) EndRun(false);
    if (scene.name() == "Main") {
        sceneBuilt_ = false;
        driver_ = nullptr;
        badge_ = nullptr;
    }
}

// EndRun may hand a last run to the keeper, so the wait comes after it to get that run onto the
// disk.
void RunReplay::OnShutdown() {
    if (active_) EndRun(false);
    WaitForKeeping();
}

// Once this returns, the keeper leaves the keep fields alone until Keep sets keepPending_ again.
void RunReplay::WaitForKeeping() {
    std::unique_lock lock(keepMutex_);
    keepDone_.wait(lock, [this] { return !keepPending_; });
}

// Closes the run. A replay is reported and compared with its recording; a live run gets its
// results written into start_ and goes to Keep.
void RunReplay::EndRun(bool finished) {
    active_ = false;
    const uint32_t frames = RunFrame() + 1;
    // A finished run has its score in RunStats; one cut short takes the score on display, or 0
    // without that display.
    const int score = finished ? RunStats::lastScore : (PersistentUI::instance ? PersistentUI::instance->score : 0);
    // The report describes the first run to end; later runs leave these three values alone.
    if (!firstRunDone_) {
        firstRunDone_ = true;
        RunReport::Set("stateHash", hash_.Hex());
        RunReport::Set("runScore", score);
        RunReport::Set("runHappenings", nlohmann::json(HappeningsJson(seen_)));
    }
    if (playing_) {
        RunReport::Set("replayFrames", frames);
        RunReport::Set("replayStateHash", hash_.Hex());
        // Only a recording that finished is compared. Equal scores are not enough, since the hash
        // also covers the way there.
        if (start_.finished && (hash_.Hex() != start_.stateHash || score != start_.score))
            Log::Warning("The replay ended on score {} (hash {}); it was recorded ending on {} ({}).", score, hash_.Hex(),
                         start_.score, start_.stateHash);
        playing_ = false;
        // Starts the hold that EndFrame measures before a watched replay is left.
        endedAt_ = Time::unscaledTime();
        if (quitWhenDone_)
            if (Engine* engine = Engine::current()) engine->RequestQuit();
        // A replay is not filed as a run of its own.
        return;
    }
    lastRunKept_ = true;
    start_.frames = frames;
    start_.happened = seen_;
    start_.score = score;
    start_.finished = finished;
    start_.stateHash = hash_.Hex();
    Keep();
}

namespace {

/// Files the run as the newest of the folder's numbered runs, drops all but the last `kept`, and makes it the best run
/// when it beats the one kept as best. Runs on the keeper's thread: it touches only the folder and the log.
void FileRun(const std::string& folder, const std::string& text, int score, size_t kept) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<std::string> runs;
    int last = 0;
    for (const std::string& path : SortedFilesIn(folder, ".txt")) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (const int n = RunNumberOf(name); n >= 0) {
            runs.push_back(path);
            last = std::max(last, n);
        }
    }
    // One above the highest number found, not the count, so dropped runs do not free their
    // numbers: after run-000012 comes run-000013.
    const std::string file = JoinPath(folder, fmt::format("run-{:06}.txt", last + 1));
    // If the new run cannot be written, the older ones are left untouched.
    if (!WriteFileAtomic(file, text)) return;
    runs.push_back(file);
    // Compared as numbers, since as text "run-1000000" would come before "run-999999".
    std::sort(runs.begin(), runs.end(), [](const std::string& a, const std::string& b) {
        return RunNumberOf(std::filesystem::path(a).filename().string()) < RunNumberOf(std::filesystem::path(b).filename().string());
    });
    // With 12 runs and 10 kept, the two oldest go. Adding kept to i avoids subtracting from an
    // unsigned size, which would wrap when there are fewer runs than that.
    for (size_t i = 0; i + kept < runs.size(); ++i) std::filesystem::remove(runs[i], ec);
    // The best run stays whatever the last ten are; only its header line is read to compare.
    const std::string best = JoinPath(folder, "best.txt");
    std::string header;
    std::ifstream in(best);
    const bool haveBest = in && std::getline(in, header);
    in.close();
    std::vector<std::string> errors;
    const RunStart bestStart = haveBest ? RunStart::FromJson(header, errors) : RunStart{};
    // An absent or unreadable best run is replaced whatever the score; on a tie the older run
    // stays.
    if (!haveBest || !errors.empty() || score > bestStart.score) WriteFileAtomic(best, text);
}

}  // namespace

void RunReplay::Keep() {
    // The requested path serves the first run kept and is then cleared, so later runs do not
    // overwrite it.
    if (!recordPath_.empty()) {
        log_.header = start_.ToJson();
        if (!WriteOutputFile(recordPath_, log_.Text())) RunReport::Set("outputErrors", 1);
        recordPath_.clear();
    }
    // While this is false the recording is still in start_ and log_, as it is when frozen files
    // end the function here; WatchLastRun uses it to look in the right place.
    lastRunWithKeeper_ = false;
    if (GameFilesFrozen()) return;
    // Runs end minutes apart, so the keeper is long done with the last one and the swap is all the frame does.
    WaitForKeeping();
    lastRunWithKeeper_ = true;
    {
        const std::lock_guard lock(keepMutex_);
        // Swapping hands over the recording without copying it and gives the next run the keeper's
        // old buffers with their room.
        std::swap(start_, keepStart_);
        std::swap(log_, keepLog_);
        keepFolder_.assign(replaysFolder_);
        keepPending_ = true;
    }
    keepWake_.notify_one();
}

// Sleeps until a run is handed over or the object is destroyed. The lock is dropped while filing;
// keepPending_ then marks the keep fields as the keeper's, and the main thread waits on it before
// using them.
void RunReplay::KeepLoop() {
    std::unique_lock lock(keepMutex_);
    for (;;) {
        keepWake_.wait(lock, [this] { return keepPending_ || keepStop_; });
        if (!keepPending_) return;
        lock.unlock();
        keepLog_.header = keepStart_.ToJson();
        FileRun(keepFolder_, keepLog_.Text(), keepStart_.score, static_cast<size_t>(KEPT_RUNS));
        lock.lock();
        // Cleared after the files are written, since this is what lets WaitForKeeping go on and
        // reuse the buffers.
        keepPending_ = false;
        keepDone_.notify_all();
    }
}

namespace {

/// The unlocks, the reward pools and the hero's looks follow the save just adopted.
void FollowAdoptedSave() {
    if (UnlocksManager::instance) UnlocksManager::instance->Reset();
    if (RewardsManager::instance) RewardsManager::instance->PopulateRewardTiers();
    if (CharacterManager* characters = CharacterManager::instance)
        characters->SetCurrentCharacter(characters->SelectedCharacter(), false);
}

void LoadMain() {
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene("Main", true, false);
    else if (Engine* engine = Engine::current())
        engine->scenes().LoadScene("Main");
}

}  // namespace

// Switches the running game over to a replay and returns the reason if it cannot. Everything that
// can be refused is tested before anything changes, so a refusal leaves the game as it was.
std::optional<std::string> RunReplay::Watch(RunStart start, ReplayLog log) {
    if (playing_ || watching_) return std::string("A replay is playing already; leave it before watching another.");
    SaveManager* saves = SaveManager::instance;
    if (!saves || !saves->saveData) return std::string("The replay cannot be played back: no save is loaded to give back after it.");
    const auto bytes = FromBase64(start.save);
    if (!bytes || bytes->empty()) return std::string("The replay cannot be played back: it holds no save to play on.");
    std::string error;
    std::unique_ptr<SaveData> recorded = ReadSaveData(*bytes, error);
    if (!recorded) return fmt::format("The replay cannot be played back: the save it holds is damaged ({}).", error);
    // What is on its way to the disk gets there before the files freeze.
    saves->Flush();
    WaitForKeeping();
    // Read before Play, which overwrites both settings; StopWatching puts them back.
    playersBattery_ = Device::ForcedBatteryLevel();
    playersAdFill_ = AdFillName();
    Play(std::move(start), std::move(log), false);
    // Adopt hands back the save it replaces, and the player's own progress is held here until
    // StopWatching returns it.
    playersSave_ = saves->Adopt(std::move(recorded));
    FollowAdoptedSave();
    watching_ = true;
    endedAt_ = -1;
    // Reads start_, since start has been moved from.
    Log::Info("Watching a replay of a run that scored {}.", start_.score);
    // The reload builds "Main" again with playing_ set, so it gets the recorded scene seed and the
    // driver.
    LoadMain();
    return std::nullopt;
}

namespace {

// Turns a refusal into a log line and a plain answer: true means the replay has started.
bool PlaysOrSays(const std::optional<std::string>& refusal) {
    if (refusal) Log::Warning("{}", *refusal);
    return !refusal;
}

}  // namespace

bool RunReplay::WatchLastRun() {
    if (!lastRunKept_) return PlaysOrSays("No run of this session has ended yet; there is nothing to watch.");
    // Watch takes its arguments by value, so Play can move the copies into these same members.
    if (!lastRunWithKeeper_) return PlaysOrSays(Watch(start_, log_));
    WaitForKeeping();
    RunStart start;
    ReplayLog log;
    {
        const std::lock_guard lock(keepMutex_);
        // Copied, not moved, so the same run can be watched again.
        start = keepStart_;
        log = keepLog_;
    }
    return PlaysOrSays(Watch(std::move(start), std::move(log)));
}

std::string RunReplay::BestRunPath() { return JoinPath(JoinPath(Application::persistentDataPath(), "replays"), "best.txt"); }

// Says only that the file exists; Load may still refuse it, for instance after the version has
// changed.
bool RunReplay::HasBestRun() {
    std::error_code ec;
    return std::filesystem::is_regular_file(BestRunPath(), ec);
}

bool RunReplay::WatchBestRun() {
    RunStart start;
    ReplayLog log;
    if (auto refusal = Load(BestRunPath(), start, log)) return PlaysOrSays(refusal);
    // The last run's recording gives way to the one watched.
    lastRunKept_ = false;
    return PlaysOrSays(Watch(std::move(start), std::move(log)));
}

void RunReplay::StopWatching() {
    if (!watching_) return;
    // The flags go down before the reload, so OnSceneUnloading does not take the abandoned replay
    // for a run to close.
    watching_ = false;
    playing_ = false;
    active_ = false;
    endedAt_ = -1;
    // The player's save is back in place before FollowAdoptedSave rebuilds the unlocks and looks
    // from it.
    if (SaveManager* saves = SaveManager::instance; saves && playersSave_) saves->Adopt(std::move(playersSave_));
    FollowAdoptedSave();
    // Still frozen: what the replay changed in memory is dropped and the player's own files are read again.
    Prefs::Close();
    Prefs::Open(JoinPath(Application::persistentDataPath(), "prefs.json"));
    if (const SocialManager* social = SocialManager::instance; social && social->client()) social->client()->Activate();
    Device::ForceBatteryLevel(playersBattery_);
    AdSettings::ParseFill(playersAdFill_, AdSettings::Current().fill);
    // Lifted after the save and settings are the player's again, so nothing from the replay can be
    // written over them.
    SetGameFilesFrozen(false);
    Input::Reset();
    LoadMain();
}

// The player's way out while a replay holds their input: releasing Back or touching the badge's
// exit area. Other input is dropped.
void RunReplay::Held(const InputChange& change) {
    if (!playing_ && !watching_) return;
    const bool back = change.kind == InputChange::Kind::KeyUp && change.key == Key::Back;
    // A finger put down on the way out leaves at once: the lift may come anywhere, or nowhere.
    const bool tapOut = change.kind == InputChange::Kind::Down && badge_ && badge_->exitArea &&
                        badge_->exitArea->ContainsScreenPoint(change.position);
    if (!back && !tapOut) return;
    if (watching_) {
        // A watched replay returns to the player's game; one started with quitWhenDone_ asks the
        // engine to quit instead.
        StopWatching();
    } else if (quitWhenDone_) {
        if (Engine* engine = Engine::current()) engine->RequestQuit();
    }
}

// Runs as an ordinary component, which places the late events in the middle of the updates, where
// they were recorded.
void ReplayDriver::Update() {
    if (RunReplay* replay = RunReplay::current()) replay->FeedLate();
}

}  // namespace zk

#include "economy/SaveManager.h"

#include "economy/CurrencyManager.h"
#include "economy/Globals.h"
#include "economy/LevelManager.h"
#include "economy/SaveFile.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zk {

namespace {
constexpr const char* LOAD_FAILED = "Failed to load correctly, deleting data and reloading";
constexpr size_t SAVE_BUFFER_BYTES = size_t{64} * 1024;
/// Numbered names tried for a damaged save when "data.dat.bad" is taken.
constexpr int MAX_DAMAGED_COPIES = 99;

/// Renames `from` to `to` unless `to` exists; errno says why not.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the flag: look, then move.
    std::error_code ec;
    if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

const std::string& SaveManager::PathOf() { return GLOBALS::PATH_SAVE_DATA(); }

void SaveManager::Awake() {
    if (!RegisterInstance()) return;
    // A full save is some 14 KB: room for several times that keeps saving mid-run free of allocations.
    buffer_.reserve(SAVE_BUFFER_BYTES);
    writer_.Reserve(SAVE_BUFFER_BYTES);
    Load();
}

void SaveManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    Save();
    // The system may end a paused app without another word.
    Flush();
}

void SaveManager::OnApplicationQuit() { Flush(); }

void SaveManager::OnDestroy() { Flush(); }

bool SaveManager::Save() {
    // Why was logged once, when the file was found; saving would replace what the player has there.
    if (!saveData || savingRefused_) return false;
    buffer_.clear();
    WriteSaveData(*saveData, buffer_);
    writer_.Write(PathOf(), buffer_);
    if (auto error = writer_.TakeError()) {
        Log::Error("{}", *error);
        Log::Error("The save could not be written to {}; the game goes on with what it holds", PathOf());
        return false;
    }
    return true;
}

bool SaveManager::Flush() {
    writer_.Flush();
    if (auto error = writer_.TakeError()) {
        Log::Error("{}", *error);
        Log::Error("The save could not be written to {}; the game goes on with what it holds", PathOf());
        return false;
    }
    return true;
}

void SaveManager::Load() {
    LoadFile(false);
    Engine* engine = Engine::current();
    if (engine && engine->scenes().activeSceneName() == "SaveOnly") StartCoroutine(SlowLoad());
}

void SaveManager::LoadFile(bool retry) {
    Flush();
    const std::string path = PathOf();
    std::error_code ec;
    const auto kind = std::filesystem::status(path, ec).type();
    if (kind == std::filesystem::file_type::not_found) {
        saveData = std::make_unique<SaveData>();
        Save();
        return;
    }
    if (kind != std::filesystem::file_type::regular) {
        Log::Error("The save {} is not a regular file; it is left as it is, and this run starts a new game that is not saved", path);
        saveData = std::make_unique<SaveData>();
        savingRefused_ = true;
        return;
    }

    std::string reason;
    std::vector<std::string> notes;
    if (const auto bytes = ReadFile(path)) {
        saveData = ReadSaveData(*bytes, reason, &notes);
    } else {
        reason = "the file cannot be read";
    }
    if (saveData) {
        for (std::string& line : CheckRanges(*saveData)) notes.push_back(std::move(line));
        for (const std::string& note : notes) Log::Warning("The save {}: {}", path, note);
        saveData->EnsureCollections();
        return;
    }

    Log::Warning("The save {} cannot be loaded: {}", path, reason);
    if (retry) {
        // The file just written does not read back: go on with a new save in memory.
        saveData = std::make_unique<SaveData>();
    } else if (KeepDamagedFile()) {
        Delete();
        LoadFile(true);
    } else {
        Log::Error("The damaged save {} is left as it is, and this run starts a new game that is not saved", path);
        saveData = std::make_unique<SaveData>();
        savingRefused_ = true;
    }
    Log::Error(LOAD_FAILED);
}

bool SaveManager::KeepDamagedFile() {
    if (GameFilesFrozen()) return false;
    const std::string path = PathOf();
    std::string kept = DamagedPath();
    // An older damaged copy may hold what the player had before it, so nothing standing there is replaced.
    for (int n = 0; n <= MAX_DAMAGED_COPIES; ++n) {
        if (n > 0) kept = fmt::format("{}.{}", DamagedPath(), n);
        if (MoveWithoutReplacing(path, kept)) {
            Log::Warning("The damaged save is kept as {}", kept);
            return true;
        }
        if (errno != EEXIST && errno != ENOTEMPTY && errno != EISDIR) break;
    }
    Log::Error("The damaged save could not be kept as {} or under another free name: {}", DamagedPath(), std::strerror(errno));
    return false;
}

void SaveManager::Delete() {
    // A write still on its way would bring the removed file back.
    Flush();
    const std::string path = PathOf();
    std::error_code ec;
    // Only a save file is removed: a pipe or a folder in its place is not the game's to delete.
    if (savingRefused_ || GameFilesFrozen() || !std::filesystem::is_regular_file(path, ec)) return;
    std::filesystem::remove(path, ec);
    saveData = std::make_unique<SaveData>();
    Save();
}

void SaveManager::NewGame() {
    Adopt(std::make_unique<SaveData>());
    Save();
}

std::unique_ptr<SaveData> SaveManager::Adopt(std::unique_ptr<SaveData> data) {
    std::swap(saveData, data);
    if (LevelManager::instance && saveData) LevelManager::instance->currentExp = saveData->currentExp;
    if (CurrencyManager::instance) CurrencyManager::instance->setCurrencyUI();
    return data;
}

Routine SaveManager::SlowLoad() {
    co_await WaitForEndOfFrame();
    if (Engine* engine = Engine::current()) engine->scenes().LoadScene("InitialLoad");
}

}  // namespace zk

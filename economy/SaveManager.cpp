#include "economy/SaveManager.h"

#include "economy/CurrencyManager.h"
#include "economy/Globals.h"
#include "economy/LevelManager.h"
#include "economy/SaveFile.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zk {

namespace {
constexpr const char* LOAD_FAILED = "Failed to load correctly, deleting data and reloading";
constexpr size_t SAVE_BUFFER_BYTES = 64 * 1024;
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
    if (!saveData) return false;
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
    if (!std::filesystem::exists(path, ec)) {
        saveData = std::make_unique<SaveData>();
        Save();
        return;
    }

    std::string reason;
    if (const auto bytes = ReadFile(path)) {
        saveData = ReadSaveData(*bytes, reason);
    } else {
        reason = "the file cannot be read";
    }
    if (saveData) {
        saveData->EnsureCollections();
        return;
    }

    Log::Warning("The save {} cannot be loaded: {}", path, reason);
    if (retry) {
        // The file just written does not read back: go on with a new save in memory.
        saveData = std::make_unique<SaveData>();
    } else {
        KeepDamagedFile();
        Delete();
        LoadFile(true);
    }
    Log::Error(LOAD_FAILED);
}

void SaveManager::KeepDamagedFile() {
    const std::string path = PathOf();
    const std::string kept = DamagedPath();
    // rename replaces an older damaged copy in one step.
    if (std::rename(path.c_str(), kept.c_str()) == 0) {
        Log::Warning("The damaged save is kept as {}", kept);
        return;
    }
    Log::Error("The damaged save could not be kept as {}: {}", kept, std::strerror(errno));
}

void SaveManager::Delete() {
    // A write still on its way would bring the removed file back.
    Flush();
    const std::string path = PathOf();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::filesystem::remove(path, ec);
    saveData = std::make_unique<SaveData>();
    Save();
}

void SaveManager::NewGame() {
    if (LevelManager::instance) LevelManager::instance->currentExp = 0;
    saveData = std::make_unique<SaveData>();
    Save();
    if (CurrencyManager::instance) CurrencyManager::instance->setCurrencyUI();
}

Routine SaveManager::SlowLoad() {
    co_await WaitForEndOfFrame();
    if (Engine* engine = Engine::current()) engine->scenes().LoadScene("InitialLoad");
}

}  // namespace zk

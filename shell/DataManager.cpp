/*
 * Keeps one text table per language in a list indexed by language number, and loads textures,
 * sprites and sounds from files for coroutine callers. Awake fills the list from the shipped
 * files, then OnEnable chooses the current table from the save; LoadAll can later replace slots
 * with files from languagePath. A slot is overwritten only once a file has been read successfully,
 * so a bad file costs a log entry and not the table held before. Asset routines hand their result
 * to a callback, and they differ in what they do on failure.
 */
#include "shell/DataManager.h"

#include "economy/SaveManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "shell/LanguageController.h"
#include "shell/LanguageFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace zk {

namespace {
namespace fs = std::filesystem;

/// The table index a file name starts with ("3_Français.json" → 3), or -1.
int SlotOfFileName(const std::string& name) {
    // The text before the first underscore must be a number and nothing else: "3_x.json" gives 3,
    // while "_x.json" and "x.json" give -1.
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos || underscore == 0) return -1;
    int slot = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + underscore, slot);
    // Parsing stops at the first character that is no digit, so without the end check "3a_x.json"
    // would pass as slot 3.
    if (ec != std::errc() || end != name.data() + underscore) return -1;
    return slot >= 0 && slot < LANGUAGE_COUNT ? slot : -1;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code form reports a path that cannot be examined as false instead of throwing; a
    // directory is false too.
    return fs::is_regular_file(path, ec);
}
}  // namespace

std::string DataManager::BuiltInLanguageDirectory() { return JoinPath(Application::assetsPath(), "languages"); }

Language SavedLanguage() {
    if (!SaveManager::instance || !SaveManager::instance->saveData) return Language::English;
    const Language saved = SaveManager::instance->saveData->languageSetting;
    if (IsTableLanguage(saved)) return saved;
    // Only the returned value changes; the save keeps its number.
    Log::Warning("The save names language {}, which the game does not have; English is used", static_cast<int>(saved));
    return Language::English;
}

void DataManager::Awake() {
    if (!RegisterInstance()) return;
    ReadBuiltInTables();
}

void DataManager::ReadBuiltInTables() {
    // Each slot gets an empty table first, so the list has its full length and can be indexed by
    // language even when files are missing.
    languages.assign(LANGUAGE_COUNT, LanguageData{});
    const std::string dir = BuiltInLanguageDirectory();
    std::vector<bool> found(LANGUAGE_COUNT, false);
    for (const fs::path file : SortedFilesIn(dir)) {
        const std::string name = file.filename().string();
        const int slot = SlotOfFileName(name);
        // The first usable file in sorted order takes the slot. A slot is marked only after a
        // successful read, so if "3_A.json" is broken, "3_B.json" can still fill slot 3.
        if (slot < 0 || file.extension() != ".json" || found[static_cast<size_t>(slot)]) continue;
        std::string error;
        if (auto table = LanguageFile::ReadPath(file.string(), error)) {
            languages[static_cast<size_t>(slot)] = std::move(*table);
            found[static_cast<size_t>(slot)] = true;
        } else {
            Log::Error("The language table {} is not used: {}", name, error);
        }
    }
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        if (!found[static_cast<size_t>(i)]) Log::Error("No language table {} in {}; its texts fall back to English", i, dir);
}

void DataManager::OnEnable() {
    // Without this, switching the object off and on would reset the language to the saved one and
    // could load the splash again.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    SetCurrentLanguage(SavedLanguage());
    Engine* engine = Engine::current();
    if (engine && engine->scenes().activeSceneName() == "InitialLoad") engine->scenes().LoadScene("QuillorySplash");
}

LanguageData* DataManager::currentLanguage() {
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(languages.size())) return nullptr;
    // The pointer leads into the list: it shows the new table when its slot is overwritten, but
    // resizing `languages` can leave it dangling.
    return &languages[static_cast<size_t>(currentIndex_)];
}

void DataManager::SetCurrentLanguage(Language language) { currentIndex_ = IsTableLanguage(language) ? static_cast<int>(language) : 0; }

const LanguageData* DataManager::Table(Language language) const {
    const int i = static_cast<int>(language);
    // The size check covers a call before Awake has filled the list.
    if (!IsTableLanguage(language) || i >= static_cast<int>(languages.size())) return nullptr;
    return &languages[static_cast<size_t>(i)];
}

void DataManager::TriggerLoadEvent(const std::string& status, float completion) {
    if (LoadStatus.listenerCount() > 0) LoadStatus.Invoke(status, completion);
}

Routine DataManager::LoadAll() {
    co_await LoadLanguage();
    // Set before the event, so a listener to the completion report already sees it as true.
    HasLoaded = true;
    TriggerLoadEvent("Loading Complete", 1);
    NextSceneAfterFirstLoad();
}

void DataManager::NextSceneAfterFirstLoad() {
    Engine* engine = Engine::current();
    if (engine && engine->scenes().activeSceneName() == "InitialLoad") engine->scenes().LoadScene("QuillorySplash");
}

std::string DataManager::NormalisePath(std::string path) {
    const char separator = static_cast<char>(fs::path::preferred_separator);
    std::replace(path.begin(), path.end(), '\\', separator);
    std::replace(path.begin(), path.end(), '/', separator);
    return path;
}

// The path and callback are taken by value because the coroutine outlives the call; references
// could dangle after the wait.
Routine DataManager::LoadTextureRoutine(std::string filePath, std::function<void(std::shared_ptr<Texture>)> result) {
    const std::string relative = NormalisePath(filePath);
    // Joined without adding a separator, so dataPath has to end in one.
    const std::string fullPath = dataPath + relative;
    if (!FileExists(fullPath)) {
        if (result) result(nullptr);
        co_return;
    }
    // A file read takes the place of the engine's request; the wait keeps callers' timing as it was.
    co_await NextFrame();
    std::shared_ptr<Texture> texture;
    // A file that cannot be read or decoded leaves the texture null, and the callback gets that
    // null, just as for a missing file.
    if (auto bytes = ReadFile(fullPath)) texture = Texture::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    if (result) result(texture);
}

Routine DataManager::LoadSpriteRoutine(std::string filePath, std::function<void(std::optional<LoadedSprite>)> result) {
    std::shared_ptr<Texture> texture;
    // Capturing the local by reference works because this coroutine stays suspended, with its
    // frame alive, until the inner one has finished.
    co_await LoadTextureRoutine(filePath, [&texture](std::shared_ptr<Texture> loaded) { texture = std::move(loaded); });
    if (!texture) {
        if (result) result(std::nullopt);
        co_return;
    }
    LoadedSprite sprite;
    // The size must be read before the next line moves the texture away.
    sprite.rect = Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite.texture = std::move(texture);
    sprite.name = filePath;
    if (result) result(std::move(sprite));
}

Routine DataManager::LoadAudioRoutine(std::string filePath, std::function<void(std::unique_ptr<AudioClip>)> result) {
    const std::string path = NormalisePath(filePath);
    // Each failure in this routine ends it without calling `result`, unlike the texture and sprite
    // routines, so a caller cannot count on the callback to learn that loading is over.
    if (!FileExists(path)) co_return;
    co_await NextFrame();
    auto bytes = ReadFile(path);
    if (!bytes) {
        Log::Warning("The sound {} cannot be read", path);
        co_return;
    }
    std::string error;
    auto pcm = DecodeAudio(*bytes, error);
    if (!pcm) {
        Log::Warning("The sound {} cannot be decoded: {}", path, error);
        co_return;
    }
    // The clip is named after the file without directory and extension: "Sounds/zap.ogg" becomes
    // "zap".
    if (result) result(AudioClip::Create(fs::path(path).stem().string(), std::move(*pcm)));
}

void DataManager::SaveAllToFile() {
    const LanguageData* table = currentLanguage();
    if (!table) return;
    const std::string path = languagePath + LANGUAGE_FILENAME;
    if (!LanguageFile::WritePath(path, *table, false)) Log::Error("The language file {} could not be written", path);
}

void DataManager::LoadAllFromFile() {
    LanguageData* table = currentLanguage();
    if (!table) return;
    std::string error;
    if (auto loaded = LanguageFile::ReadPath(languagePath + LANGUAGE_FILENAME, error))
        *table = std::move(*loaded);
    else
        Log::Error("The language file is not used: {}", error);
}

Routine DataManager::LoadLanguage() {
    const std::vector<std::string> files = SortedFilesIn(languagePath);
    if (files.empty()) {
        co_await CreateDefaultLanguageSave();
        co_return;
    }
    // Only ever grows the list, so tables already held stay in their slots.
    if (languages.size() < static_cast<size_t>(LANGUAGE_COUNT)) languages.resize(LANGUAGE_COUNT);
    for (const fs::path file : files) {
        const std::string name = file.filename().string();
        // The second test drops companions such as "3_x.json.meta", which would pass the first.
        if (name.find("json") == std::string::npos || name.find("meta") != std::string::npos) continue;
        const int slot = SlotOfFileName(name);
        if (slot < 0) {
            // A table only counts in the slot its index names; the stored language setting indexes the list.
            Log::Warning("The language file {} names no table index and is skipped", name);
            continue;
        }
        std::string error;
        auto table = LanguageFile::ReadPath(file.string(), error);
        if (!table) {
            Log::Error("The language file is not used, the table held before stays: {}", error);
            continue;
        }
        // With two files for one slot the later in order wins here, whereas among the shipped
        // tables the first does.
        co_await InterpretLanguage(std::move(*table), slot);
    }
    // Selecting the language and telling the controller come last, when all slots hold their final
    // tables.
    SetCurrentLanguage(SavedLanguage());
    if (LanguageController::instance) LanguageController::instance->ChangeLanguage(LanguageController::language);
}

Routine DataManager::InterpretLanguage(LanguageData data, int slot) {
    TriggerLoadEvent("Loading Language", 0);
    // The table is in place before the wait, so it can be used by the time completion 1 is
    // reported.
    if (slot >= 0 && slot < static_cast<int>(languages.size())) languages[static_cast<size_t>(slot)] = std::move(data);
    co_await NextFrame();
    TriggerLoadEvent("Loading Language", 1);
}

std::string DataManager::TableFileName(int index, const LanguageData& table) {
    // The label comes from a file that may have been edited: it must not lead the name out of the directory.
    std::string label;
    // Slashes go first and leading dots after, so "../x" becomes "..x" and then "x". The unsigned
    // cast keeps the bytes of accented letters; as negative chars they would count as below 0x20
    // and "Français" would lose its ç.
    for (const char c : table.languageLabel) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) continue;
        label += c;
    }
    while (!label.empty() && label.front() == '.') label.erase(label.begin());
    if (label.size() > 64) {
        // The limit counts bytes, and a UTF-8 character may take several, so the cut can fall
        // inside one.
        label.resize(64);
        // Never end in the middle of a character.
        while (!label.empty() && (static_cast<unsigned char>(label.back()) & 0xC0) == 0x80) label.pop_back();
        // Removes the lead byte left after its continuation bytes are gone. If byte 64 is the
        // first half of a "ç", the label ends at 63 bytes; a complete multi-byte character at the
        // cut is dropped as well.
        if (!label.empty() && static_cast<unsigned char>(label.back()) >= 0xC0) label.pop_back();
    }
    // The index in front keeps names distinct when labels are equal, and it is what SlotOfFileName
    // reads back on loading.
    return std::to_string(index) + "_" + label + ".json";
}

Routine DataManager::CreateDefaultLanguageSave() {
    std::error_code ec;
    // A failure to create the directory is not reported here; it shows as a write error for the
    // tables below.
    if (!languagePath.empty()) fs::create_directories(languagePath, ec);
    for (size_t i = 0; i < languages.size(); ++i) {
        const std::string path = languagePath + TableFileName(static_cast<int>(i), languages[i]);
        if (!LanguageFile::WritePath(path, languages[i], true)) Log::Error("The language file {} could not be written", path);
    }
    SetCurrentLanguage(SavedLanguage());
    co_return;
}

}  // namespace zk

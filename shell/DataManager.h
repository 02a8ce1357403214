#pragma once
#include "platform/core/Application.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "shell/LabelLookup.h"
#include "shell/Language.h"
#include "shell/LanguageData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zk {

class AudioClip;
class Texture;

/// A whole texture shown as a sprite: its rectangle in pixels, the pivot as fractions and its pixels per unit.
struct LoadedSprite {
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string name;
};

/// Holds the language tables (one per `Language`, index 0 English) and the current one, and loads tables,
/// textures, sprites and sounds from files. Created in "InitialLoad" and kept for the whole app run.
class DataManager : public Singleton<DataManager> {
public:
    static constexpr const char* FILE_PREFIX = "file://";
    static constexpr const char* LANGUAGE_FILENAME = "language.json";

    /// Set once `LoadAll` has finished.
    static inline bool HasLoaded = false;
    /// Directory prefixes (ending in a separator) for texture files and for language files.
    static inline std::string dataPath;
    static inline std::string languagePath;
    /// Load progress: a status text and a completion between 0 and 1.
    static inline Event<const std::string&, float> LoadStatus;

    /// The shipped tables, one file per table named "<index>_<languageLabel>.json".
    static std::string BuiltInLanguageDirectory();

    std::vector<LanguageData> languages;
    /// Label name → field, built once.
    const LabelLookup textDataType;

    /// Called once at creation: the single-instance rule, then the shipped tables are read.
    void Awake() override;
    /// The first time: the saved language's table becomes current; in "InitialLoad" the splash is loaded.
    void OnEnable() override;

    /// The table in use, or null while there is none.
    LanguageData* currentLanguage();
    /// Makes the table of `language` current (English when it names no table).
    void SetCurrentLanguage(Language language);
    /// The table of a language, or null when it names none.
    const LanguageData* Table(Language language) const;

    static void TriggerLoadEvent(const std::string& status, float completion);
    /// Reads the tables from `languagePath`, marks `HasLoaded`, reports completion and leaves "InitialLoad".
    Routine LoadAll();
    void NextSceneAfterFirstLoad();

    /// `filePath` is relative to `dataPath`; either slash works. `result` gets null when there is no such image.
    Routine LoadTextureRoutine(std::string filePath, std::function<void(std::shared_ptr<Texture>)> result);
    Routine LoadSpriteRoutine(std::string filePath, std::function<void(std::optional<LoadedSprite>)> result);
    /// `filePath` is a full path. `result` is not called at all when there is no such file.
    Routine LoadAudioRoutine(std::string filePath, std::function<void(std::unique_ptr<AudioClip>)> result);

    /// Writes the current table, on one line, to `languagePath` + "language.json".
    void SaveAllToFile();
    /// Reads `languagePath` + "language.json" into the current table; a file that cannot be used leaves it as it was.
    void LoadAllFromFile();
    /// Reads every table file of `languagePath` into the slot its index names. A file that cannot be used is
    /// reported and its slot keeps the table held before; an empty directory gets the held tables written out.
    Routine LoadLanguage();
    /// Puts one table into its slot, raising the load events around a one-frame wait.
    Routine InterpretLanguage(LanguageData data, int slot);
    /// Writes every held table, indented, to `languagePath` + index + "_" + its `languageLabel` + ".json".
    Routine CreateDefaultLanguageSave();

    /// The file name a table is exported under.
    static std::string TableFileName(int index, const LanguageData& table);
    /// Replaces both kinds of slash with the platform's separator.
    static std::string NormalisePath(std::string path);

private:
    void ReadBuiltInTables();
    int currentIndex_ = -1;
    bool enabledOnce_ = false;
};

/// The save's language, or English (logged) when the save holds a number that names no table.
Language SavedLanguage();

}  // namespace zk

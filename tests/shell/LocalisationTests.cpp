/*
 * Checks how a label becomes a translated text on screen, and how the language tables travel to
 * and from JSON files. ChangeLanguage sets the static language, stores it in the save and raises
 * LanguageChange, on which the text components fetch their string and font again. DataManager
 * holds the tables in enumeration order, so a Language value doubles as an index. Its file work
 * runs partly in coroutines, which need engine steps before their results can be read. Paths,
 * language and events are static, so the fixture sets or clears them around each test.
 */
#include "economy/SaveManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "shell/BootInstances.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/LanguageFile.h"
#include "shell/LanguageText.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zk {
namespace {

namespace fs = std::filesystem;

/// The managers the texts need: the save, the tables and the controller, on the engine's own scene.
class Localisation : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The flag is static and may still be true from an earlier test, so without this a later
        // check for true would prove nothing.
        DataManager::HasLoaded = false;
        // File names are appended directly to both paths, so each must end in a slash. The
        // languages directory is not created here; tests that put files into it make it first.
        DataManager::languagePath = JoinPath(dataDir(), "languages") + "/";
        DataManager::dataPath = dataDir() + "/";
        Create("SaveManager")->AddComponent<SaveManager>();
        BootInstances::EnsureLanguages(scene());
        data = DataManager::instance;
        controller = LanguageController::instance;
        Step();
    }
    void TearDown() override {
        // Handlers added by a test refer to its local variables and must not outlive it. The
        // language is static too, and the next test expects to begin in English.
        DataManager::LoadStatus.Clear();
        LanguageController::language = Language::English;
        EngineTest::TearDown();
    }
    /// A text element showing `label`.
    LanguageText* AddText(const std::string& label, Language forced = Language::None) {
        GameObject* obj = Create("Text " + label);
        // The Text goes on first, since LanguageText shows its string through the Text of the same
        // object. With Language::None the component follows the controller; any other value ties
        // it to that language.
        obj->AddComponent<Text>();
        return obj->AddComponent<LanguageText>(label, forced);
    }
    static std::string Shown(LanguageText* t) { return t->text->text(); }

    DataManager* data = nullptr;
    LanguageController* controller = nullptr;
};

TEST_F(Localisation, HoldsOneShippedTablePerLanguageInEnumerationOrder) {
    ASSERT_EQ(data->languages.size(), 7u);
    EXPECT_EQ(data->languages[0].languageLabel, "English");
    EXPECT_EQ(data->languages[static_cast<int>(Language::French)].languageLabel, "Français");
    EXPECT_EQ(data->languages[static_cast<int>(Language::ChineseTraditional)].languageLabel, "繁體中文");
    // The pointer leads into the vector itself and not to a copy, which other tests use to alter
    // the current table.
    EXPECT_EQ(data->currentLanguage(), &data->languages[0]);
}

TEST_F(Localisation, AMissingTextFallsBackToEnglishAndIsLoggedEachTime) {
    data->languages[static_cast<int>(Language::French)].settings.clear();
    controller->ChangeLanguage(Language::French);
    // Capturing starts after the switch, so the two lines counted come from the two lookups alone.
    // A lookup that remembered what it had already reported would log only one.
    LogCapture log;
    EXPECT_EQ(controller->GetStringByLabel("settings"), "Settings");
    EXPECT_EQ(controller->GetStringByLabel("settings"), "Settings");
    EXPECT_EQ(log.Count("Missing : settings"), 2u);
    EXPECT_EQ(controller->GetStringByLabel("play"), "Jouer");
    EXPECT_EQ(log.Count("Missing : play"), 0u);
}

// A label that no table knows has no English text to fall back on, so the result is empty and the
// label is logged. An empty label also gives an empty text but is not treated as missing, which
// lets a text element go without a label and not fill the log.
TEST_F(Localisation, UnknownLabelsAreMissingEverywhereAndEmptyLabelsAreSilent) {
    LogCapture log;
    EXPECT_EQ(controller->GetStringByLabel("noSuchLabel"), "");
    EXPECT_TRUE(log.Contains("Missing : noSuchLabel"));
    log.Clear();
    EXPECT_EQ(controller->GetStringByLabel(""), "");
    LanguageText* empty = AddText("");
    EXPECT_EQ(Shown(empty), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Localisation, SwitchingRefreshesEveryTextInTheSameFrameAndStoresTheChoice) {
    LanguageText* play = AddText("play");
    LanguageText* back = AddText("back");
    EXPECT_EQ(Shown(play), "Play");
    // There is no step between this call and the checks, so the texts are refreshed inside
    // ChangeLanguage. The same call writes the save's setting.
    controller->ChangeLanguage(Language::German);
    EXPECT_EQ(Shown(play), "Spielen");
    EXPECT_EQ(Shown(back), "Zurück");
    EXPECT_EQ(play->textString, "Spielen");
    EXPECT_EQ(LanguageController::language, Language::German);
    EXPECT_EQ(SaveManager::instance->saveData->languageSetting, Language::German);
    controller->ChangeLanguage(Language::ChineseSimplified);
    EXPECT_EQ(Shown(play), "开始");
    // The font has to change along with the string. Both Chinese languages share one font, and
    // going back to French must bring the Latin one back.
    EXPECT_EQ(play->text->font, FontLibrary::Cjk());
    controller->ChangeLanguage(Language::ChineseTraditional);
    EXPECT_EQ(play->text->font, FontLibrary::Cjk());
    controller->ChangeLanguage(Language::French);
    EXPECT_EQ(play->text->font, FontLibrary::Latin());
}

TEST_F(Localisation, SwitchingToTheSameLanguageStillAnnouncesIt) {
    int raised = 0;
    // The fixture is given as the owner so that the handler can be removed at the end; it refers
    // to a local counter.
    LanguageController::LanguageChange.Add([&raised] { ++raised; }, this);
    LanguageText* play = AddText("play");
    // Overwriting the text directly leaves the component unaware of it. The announcement for an
    // unchanged language must therefore write the string again, not skip the work because nothing
    // seems to differ.
    play->text->SetText("scribbled over");
    controller->ChangeLanguage(Language::English);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Shown(play), "Play");
    LanguageController::LanguageChange.RemoveOwner(this);
}

TEST_F(Localisation, AForcedLanguageKeepsItsTextAndFontAndHasNoFallback) {
    LanguageText* chinese = AddText("settings", Language::ChineseSimplified);
    controller->ChangeLanguage(Language::German);
    EXPECT_EQ(Shown(chinese), "设置");
    EXPECT_EQ(chinese->text->font, FontLibrary::ForLanguage("zh_CN"));
    data->languages[static_cast<int>(Language::ChineseSimplified)].settings.clear();
    // German is already set; the call only serves to announce a refresh. With its own table's
    // entry empty, the forced text shows nothing, where a text that follows the controller would
    // show the English word.
    controller->ChangeLanguage(Language::German);
    EXPECT_EQ(Shown(chinese), "");
}

TEST_F(Localisation, ATextWithAnOwnFontForALanguageUsesIt) {
    LanguageText* t = AddText("play");
    // There is one slot per language, and a null slot means the usual font of that language. Only
    // French is filled, so Italian falls back to the library's choice.
    t->forcedFont.assign(7, nullptr);
    t->forcedFont[static_cast<int>(Language::French)] = FontLibrary::Cjk();
    controller->ChangeLanguage(Language::French);
    EXPECT_EQ(t->text->font, FontLibrary::Cjk());
    controller->ChangeLanguage(Language::Italian);
    EXPECT_EQ(t->text->font, FontLibrary::ForLanguage("it"));
}

TEST_F(Localisation, ADestroyedTextIgnoresLaterChanges) {
    LanguageText* gone = AddText("play");
    GameObject::Destroy(&gone->gameObject());
    // The step lets the destruction go through before the next change is announced. A handler left
    // behind by the destroyed text would then run on a dead object.
    Step();
    LanguageText* other = AddText("play");
    controller->ChangeLanguage(Language::Spanish);
    EXPECT_EQ(Shown(other), "Jugar");
    // A text element removed on its own leaves the component harmless.
    GameObject::Destroy(other->text.get());
    Step();
    controller->ChangeLanguage(Language::Italian);
    // The string is still the Spanish one: without a Text to write to, the component leaves its
    // own state alone as well.
    EXPECT_EQ(other->textString, "Jugar");
}

TEST_F(Localisation, ALanguageOutsideTheTablesFallsBackToEnglish) {
    LogCapture log;
    // The range is checked before the value is used as an index, so 42 reaches neither the static
    // language nor the save, and the warning names the number.
    controller->ChangeLanguage(static_cast<Language>(42));
    EXPECT_EQ(LanguageController::language, Language::English);
    EXPECT_EQ(SaveManager::instance->saveData->languageSetting, Language::English);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "42"));
    // A value out of range can also come from the save itself, so SavedLanguage checks it again on
    // reading; negative numbers count as outside too.
    SaveManager::instance->saveData->languageSetting = static_cast<Language>(-7);
    EXPECT_EQ(SavedLanguage(), Language::English);
}

TEST_F(Localisation, AutoSelectPicksTheSystemLanguageAndChineseWithoutScriptIsEnglish) {
    // A bare "zh" does not say which of the two Chinese scripts is meant and so gives English,
    // while "zh_TW" settles on the traditional one.
    const std::vector<std::pair<const char*, Language>> cases{
        {"fr_FR", Language::French}, {"zh", Language::English}, {"zh_TW", Language::ChineseTraditional}};
    for (const auto& [locale, expected] : cases) {
        Application::SetSystemLanguageOverride(locale);
        AutoSelectLanguage();
        EXPECT_EQ(LanguageController::language, expected) << locale;
        EXPECT_EQ(SaveManager::instance->saveData->languageSetting, expected) << locale;
    }
    Application::SetSystemLanguageOverride("");
}

TEST_F(Localisation, EveryTextOfEveryTableHasItsGlyphsInItsLanguagesFont) {
    for (int i = 0; i < 7; ++i) {
        const auto lang = static_cast<Language>(i);
        Font* font = controller->FontFor(lang);
        ASSERT_NE(font, nullptr);
        // Fields() gives a name and a member pointer for each text, so an entry added there is
        // covered without a change here. The strings are decoded to code points first, because a
        // letter such as ç takes two bytes in UTF-8 and a font is asked about characters, not
        // bytes.
        for (const auto& field : LanguageData::Fields()) {
            for (const uint32_t c : DecodeUtf8(data->languages[i].*(field.member)))
                EXPECT_TRUE(font->HasGlyph(c)) << LanguageCode(lang) << " " << field.name << " U+" << std::hex << c;
        }
    }
}

TEST_F(Localisation, CurrentTableRoundTripsThroughLanguageJson) {
    controller->ChangeLanguage(Language::Italian);
    fs::create_directories(DataManager::languagePath);
    data->SaveAllToFile();
    const auto written = ReadFile(DataManager::languagePath + "language.json");
    ASSERT_TRUE(written);
    // The current table is written on a single line, unlike the tables written one file per
    // language, which are indented.
    EXPECT_EQ(written->find('\n'), std::string::npos);
    // This must be a copy, since the next line changes the live table through the pointer.
    const LanguageData italian = *data->currentLanguage();
    data->currentLanguage()->play = "changed";
    data->LoadAllFromFile();
    EXPECT_EQ(*data->currentLanguage(), italian);

    // This is valid JSON with a number where a text belongs. The load has to refuse the file and
    // leave the held table as it was, and the error names the file, the field and the value found.
    ASSERT_TRUE(WriteFileAtomic(DataManager::languagePath + "language.json", "{\"play\": 12}"));
    LogCapture log;
    data->LoadAllFromFile();
    EXPECT_EQ(*data->currentLanguage(), italian);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "language.json: play: expected a text of at most 4096 bytes, found 12"));
}

TEST_F(Localisation, AnEmptyLanguageDirectoryGetsEveryHeldTableWritten) {
    // Nothing has been put into the directory, so the held tables are written out instead of being
    // replaced. Each file is named after its index and label, such as 0_English.json, and must
    // read back equal to the table in memory.
    data->StartCoroutine(data->LoadLanguage());
    Step();
    for (int i = 0; i < 7; ++i) {
        const std::string path = DataManager::languagePath + DataManager::TableFileName(i, data->languages[i]);
        std::string error;
        const auto table = LanguageFile::ReadPath(path, error);
        ASSERT_TRUE(table) << error;
        EXPECT_EQ(*table, data->languages[i]);
        EXPECT_NE(ReadFile(path)->find('\n'), std::string::npos) << "written indented";
    }
    EXPECT_TRUE(fs::exists(DataManager::languagePath + "0_English.json"));
}

TEST_F(Localisation, LoadAllPutsEachFileInItsSlotAndKeepsTheHeldTableForABrokenOne) {
    // The number at the start of a file name picks the slot, so 5_Deutsch.json replaces the German
    // table. The French file has a list where a text belongs, and notes.json has no number. The
    // last file ends in .meta and is no table at all.
    fs::create_directories(DataManager::languagePath);
    LanguageData german = data->languages[static_cast<int>(Language::German)];
    german.play = "Los!";
    ASSERT_TRUE(LanguageFile::WritePath(DataManager::languagePath + "5_Deutsch.json", german, true));
    ASSERT_TRUE(WriteFileAtomic(DataManager::languagePath + "3_Français.json", "{\"play\": [1, 2]}"));
    ASSERT_TRUE(WriteFileAtomic(DataManager::languagePath + "notes.json", "{}"));
    ASSERT_TRUE(WriteFileAtomic(DataManager::languagePath + "5_Deutsch.json.meta", "junk"));
    // Copied before loading, so that the comparison afterwards shows the broken file changed
    // nothing in its slot.
    const LanguageData french = data->languages[static_cast<int>(Language::French)];

    std::vector<std::pair<std::string, float>> events;
    DataManager::LoadStatus.Add([&events](const std::string& s, float c) { events.emplace_back(s, c); });
    LogCapture log;
    data->StartCoroutine(data->LoadAll());
    Step(5);

    EXPECT_TRUE(DataManager::HasLoaded);
    // Still seven: files are put into existing slots, and stray ones do not add any.
    EXPECT_EQ(data->languages.size(), 7u);
    EXPECT_EQ(data->languages[static_cast<int>(Language::German)].play, "Los!");
    EXPECT_EQ(data->languages[static_cast<int>(Language::French)], french);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "3_Français.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "notes.json"));
    // Progress goes from 0 to 1 for the language stage, followed by one closing message. The
    // broken and the stray file do not stop the sequence or add a message of their own.
    const std::vector<std::pair<std::string, float>> expected{
        {"Loading Language", 0.0f}, {"Loading Language", 1.0f}, {"Loading Complete", 1.0f}};
    EXPECT_EQ(events, expected);
}

TEST_F(Localisation, ExportedNamesStayInsideTheLanguageDirectory) {
    LanguageData hostile;
    hostile.languageLabel = "../../../etc/passwd";
    // Dots and slashes are dropped from the label, which leaves "etcpasswd" with nothing in it
    // that could lead out of the directory.
    EXPECT_EQ(DataManager::TableFileName(2, hostile), "2_etcpasswd.json");
    hostile.languageLabel = std::string(100, 'x') + "\\..";
    // The label is cut to 64 characters. With the two of "0_" and the five of ".json" the name has
    // 71.
    EXPECT_EQ(DataManager::TableFileName(0, hostile).size(), 2 + 64 + 5u);
}

TEST_F(Localisation, TexturesLoadWithEitherSlashAndMissingFilesAnswerAsDescribed) {
    fs::create_directories(dataDir() + "/pics");
    // Width and height differ, so a mix-up of the two would show in the checks below.
    auto texture = Texture::Create(4, 2);
    ASSERT_TRUE(texture->SavePng(dataDir() + "/pics/icon.png"));

    std::vector<std::shared_ptr<Texture>> results;
    // Texture paths are relative to the data path, and both kinds of slash must find the same
    // file. The callbacks write to local variables, which is why the steps have to run before the
    // test returns.
    for (const char* path : {"pics/icon.png", "pics\\icon.png", "pics/none.png"})
        data->StartCoroutine(data->LoadTextureRoutine(path, [&results](std::shared_ptr<Texture> t) { results.push_back(t); }));
    std::optional<LoadedSprite> sprite;
    data->StartCoroutine(data->LoadSpriteRoutine("pics\\icon.png", [&sprite](std::optional<LoadedSprite> s) { sprite = s; }));
    bool audioAnswered = false;
    data->StartCoroutine(
        data->LoadAudioRoutine(dataDir() + "/none.wav", [&audioAnswered](std::unique_ptr<AudioClip>) { audioAnswered = true; }));
    Step(3);

    ASSERT_EQ(results.size(), 3u);
    // The missing file answers at once, the others a frame later.
    EXPECT_EQ(results[0], nullptr);
    ASSERT_NE(results[1], nullptr);
    ASSERT_NE(results[2], nullptr);
    EXPECT_EQ(results[1]->width(), 4);
    EXPECT_EQ(results[2]->height(), 2);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect.width, 4);
    EXPECT_EQ(sprite->pivot, Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
    // The name keeps the path just as it was passed in, backslash included, although the file was
    // found with a forward slash.
    EXPECT_EQ(sprite->name, "pics\\icon.png");
    // A missing sound gets no callback at all, whereas a missing texture gets one with null. A
    // caller that waits for the sound's answer would wait on.
    EXPECT_FALSE(audioAnswered);
}

}  // namespace
}  // namespace zk

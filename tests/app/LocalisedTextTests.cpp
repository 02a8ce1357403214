// Every screen of the game, built in every language: the labels it asks for exist in all seven tables, and no text
// it shows was written into the code in one language.
#include "app/Game.h"
#include "credits/CreditsContent.h"
#include "economy/SaveManager.h"
#include "platform/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "services/AdNetwork.h"
#include "services/AdSettings.h"
#include "services/AdsManager.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/LanguageFile.h"
#include "shell/LanguageText.h"
#include "tests/app/WholeGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace zk {
namespace {

const char* const SCENES[] = {"QuillorySplash", "Main", "Pinball", "CharacterSelect", "Credits", "Tutorial"};

/// Captions the game shows as they stand in every language: the save reset's countdown, the version label, the
/// YouTube link's mark and the maker's logo.
const std::set<std::string> OWN_CAPTIONS = {"reset", "save", "click", "times", "time", "successful", "ver", "yt", "quillory"};

/// The words in Latin letters of a text, in lower case, rich-text tags left out.
std::vector<std::string> LatinWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inTag = false;
    auto flush = [&] {
        if (word.size() > 1) words.push_back(word);
        word.clear();
    };
    for (const char c : text) {
        if (c == '<') inTag = true;
        if (inTag) {
            flush();
            if (c == '>') inTag = false;
            continue;
        }
        if (c >= 'a' && c <= 'z')
            word += c;
        else if (c >= 'A' && c <= 'Z')
            word += static_cast<char>(c - 'A' + 'a');
        else
            flush();
    }
    flush();
    return words;
}

/// Every label name with its text in a table, read the way the table is written to its file.
nlohmann::json FieldsOf(const LanguageData& table) { return nlohmann::json::parse(LanguageFile::Write(table, false)); }

std::set<std::string> WordsOf(const LanguageData& table) {
    std::set<std::string> words;
    const nlohmann::json fields = FieldsOf(table);
    for (const auto& [label, text] : fields.items())
        if (text.is_string())
            for (auto& w : LatinWords(text.get<std::string>())) words.insert(w);
    return words;
}

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

/// The label names that content files give to texts: any "label" field, or one whose name ends in "Label".
void AssetLabels(const nlohmann::json& j, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            const bool labelKey = key == "label" || (key.size() > 5 && key.ends_with("Label"));
            if (labelKey && value.is_string())
                out.emplace_back(value.get<std::string>(), file);
            else
                AssetLabels(value, file, out);
        }
    } else if (j.is_array()) {
        for (const auto& item : j) AssetLabels(item, file, out);
    }
}

class EveryScreen : public testing::WholeGameTest {
protected:
    void SetUp() override {
        WholeGameTest::SetUp();
        BootGame();
        ASSERT_NE(LanguageController::instance, nullptr);
    }
    /// Loads a scene with the game already in `language`; the Main scene also shows a rewarded ad over itself.
    void Show(const std::string& name, Language language) {
        engine().scenes().LoadScene(name);
        Step(3);
        ASSERT_NE(LanguageController::instance, nullptr) << name;
        LanguageController::instance->ChangeLanguage(language);
        StepSeconds(1.0f);
        if (name == "Main" && AdsManager::instance) {
            AdsManager& ads = *AdsManager::instance;
            // The ad shown in the last language may still be up, and the next loads 3 s after it closes.
            for (int i = 0; i < 900 && !ads.network()->showing() && !ads.CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG); ++i)
                Step();
            if (!ads.network()->showing()) ads.ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, [](bool) {});
            Step(3);
            ASSERT_TRUE(ads.network()->showing());
        }
    }
    std::vector<Scene*> Scenes() {
        std::vector<Scene*> scenes = engine().scenes().loadedScenes();
        scenes.push_back(&engine().scenes().persistentScene());
        return scenes;
    }
    template <typename T>
    std::vector<T*> All() {
        std::vector<T*> all;
        for (Scene* scene : Scenes())
            for (const auto& root : scene->roots())
                for (T* c : root->template GetComponentsInChildren<T>(true)) all.push_back(c);
        return all;
    }
    /// The label is a field of the tables and has text in each of them.
    void ExpectTextInEveryTable(const std::string& label, const std::string& askedBy) {
        const DataManager* data = DataManager::instance;
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->languages.size(), static_cast<size_t>(LANGUAGE_COUNT));
        for (const LanguageData& table : data->languages) {
            const auto fields = FieldsOf(table);
            if (!fields.contains(label)) {
                ADD_FAILURE() << "'" << label << "' (asked for by " << askedBy << ") is no label of the language tables";
                return;
            }
            const auto& text = fields[label];
            EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty())
                << "'" << label << "' (asked for by " << askedBy << ") has no text in " << table.languageLabel;
        }
    }
};

TEST_F(EveryScreen, EveryLabelTheContentNamesHasTextInEveryTable) {
    Show("Main", Language::English);
    std::vector<std::pair<std::string, std::string>> labels;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Application::assetsPath())) {
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "languages") continue;
        std::ifstream in(entry.path());
        const auto json = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << entry.path();
        AssetLabels(json, entry.path().lexically_relative(Application::assetsPath()).string(), labels);
    }
    ASSERT_FALSE(labels.empty());
    for (const auto& [label, file] : labels)
        if (!label.empty()) ExpectTextInEveryTable(label, file);
}

TEST_F(EveryScreen, EveryLabelAScreenAsksForHasTextInEveryLanguage) {
    LogCapture log;
    for (const char* name : SCENES) {
        for (int l = 0; l < LANGUAGE_COUNT; ++l) {
            Show(name, static_cast<Language>(l));
            if (l > 0) continue;
            for (const LanguageText* text : All<LanguageText>())
                if (!text->textLabel.empty()) ExpectTextInEveryTable(text->textLabel, PathOf(text->gameObject()));
        }
    }
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find("Missing : "), std::string::npos) << line.text;
}

/// The credit lines without a label: names of people and libraries, shown as they stand.
std::set<std::string> CreditNames() {
    std::set<std::string> names;
    for (const CreditsContent::Line& line : CreditsContent::Load(Application::assetsPath() + "/credits/credits.json").lines)
        if (line.label.empty()) names.insert(line.text);
    return names;
}

TEST_F(EveryScreen, NoTextIsWrittenInOneLanguageOnly) {
    const std::set<std::string> names = CreditNames();
    for (int l = 1; l < LANGUAGE_COUNT; ++l) {
        const auto language = static_cast<Language>(l);
        for (const char* name : SCENES) {
            Show(name, language);
            std::set<std::string> known = WordsOf(*DataManager::instance->Table(language));
            // The language page names every language in its own words.
            for (const LanguageData& table : DataManager::instance->languages)
                for (auto& w : LatinWords(table.languageLabel)) known.insert(w);
            for (const Text* text : All<Text>()) {
                // Texts that show a label are checked against the tables by the label test; one built inactive
                // fills itself when it first wakes.
                if (text->GetComponent<LanguageText>() || names.contains(text->text())) continue;
                for (const std::string& word : LatinWords(text->text())) {
                    if (known.contains(word) || OWN_CAPTIONS.contains(word)) continue;
                    ADD_FAILURE() << name << " in " << DataManager::instance->Table(language)->languageLabel << ": "
                                  << PathOf(text->gameObject()) << " shows \"" << text->text() << "\"";
                    break;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zk

/*
 * Provides the fixture and the item catalogue for the character select tests. Boot writes the
 * catalogue as JSON into the test's data directory, points UnlocksManager at it, installs the
 * platform, fills the save and only then loads the scene, so that the scene starts from the chosen
 * state. Tests then reach the managers through short accessors and bring up a character with
 * ShowCharacter. The catalogue path, the ad settings and the pointer hooks are static state that
 * outlives a test, so TearDown resets them.
 */
#pragma once
#include "characterselect/CharacterSelect.h"
#include "characterselect/SelectScenes.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterPlatformHolder.h"
#include "economy/CurrencyManager.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/Systems.h"
#include "platform/core/FileUtil.h"
#include "platform/core/SceneManager.h"
#include "services/AdSettings.h"
#include "tests/support/EngineTest.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zk::testing {

/// A small catalogue that shows the screen's rules: two characters (one locked, priced in green only), skins and
/// accessories in themes with known tiers and names, and two tracks.
inline void WriteSelectCatalogue(const std::string& dir) {
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads the catalogue. An existing file is replaced.
    auto WriteFile = [](const std::string& path, const std::string& text) { std::ofstream(path) << text; };
    // Coins go in the order green, yellow, red, universal, and the last is fixed at 0: price(20,
    // 0, 10) gives [20,0,10,0]. No item asks for universal coins; they only fill shortfalls.
    auto price = [](int g, int y, int r) { return fmt::format("[{},{},{},0]", g, y, r); };
    auto skin = [&](const char* id, const char* label, const char* tier, const std::string& cost, const char* themes,
                    const char* look) {
        return fmt::format(R"({{"id":"{}","label":"{}","tier":"{}","price":{},"themes":{},"icon":"Icons/Skins/{}",)"
                           R"("skinMat":"Materials/{}","deathMat":"Materials/{}_death"}})",
                           id, label, tier, cost, themes, label, look, look);
    };
    // Placeholders are filled by position: three skins for the first character, the price of the
    // second, then its two skins. Moving an argument would put a skin where a price belongs.
    // Doubled braces come out as single JSON braces.
    const std::string characters = fmt::format(
        R"([{{"id":"C_000000","label":"spark","group":"Classics","tier":"Free","price":[0,0,0,0],"themes":["All"],)"
        R"("icon":"Icons/Characters/spark","prefab":"Characters/spark","defaultTrack":"T_000000","skins":[{},{},{}]}},)"
        R"({{"id":"C_000001","label":"cube","group":"Classics","tier":"Common","price":{},"themes":["All"],)"
        R"("icon":"Icons/Characters/cube","prefab":"Characters/cube","defaultTrack":"T_000000","skins":[{},{}]}}])",
        skin("S_000000", "spark", "Free", price(0, 0, 0), R"(["All"])", "spark"),
        skin("S_000001", "ice_spark", "Common", price(30, 0, 0), R"(["All","Halloween"])", "ice_spark"),
        skin("S_000002", "darkFire_spark", "Rare", price(20, 0, 10), R"(["All"])", "darkFire_spark"), price(30, 0, 0),
        skin("S_000005", "dice_cube", "Free", price(0, 0, 0), R"(["All"])", "dice_cube"),
        skin("S_000006", "cardboard_cube", "Common", price(0, 10, 10), R"(["All","Halloween"])", "cardboard_cube"));
    // Hats: nine accessories; Eyewear: eight; Face: the two-theme "disguise" and a few more; Footwear: none.
    std::string accessories = "[";
    // Appends one entry to the open array. The text starts as "[", so a length above 1 means an
    // entry is already there and a comma is needed. The number is padded to six digits, so 12
    // becomes A_000012.
    auto accessory = [&](int n, const std::string& label, const char* tier, const std::string& cost, const char* themes) {
        if (accessories.size() > 1) accessories += ",";
        accessories += fmt::format(
            R"({{"id":"A_{:06}","label":"{}","tier":"{}","price":{},"themes":{},"icon":"Icons/Accessories/{}","parts":["Accessories/bowtie"]}})",
            n, label, tier, cost, themes, label);
    };
    accessory(0, "bowtie", "Common", price(30, 0, 0), R"(["All","Face"])");
    accessory(1, "zigzag", "Common", price(10, 0, 0), R"(["All","Face"])");
    accessory(2, "disguise", "Rare", price(20, 0, 0), R"(["All","Face","Eyewear"])");
    accessory(3, "apron", "Common", price(5, 0, 0), R"(["All","Face"])");
    // Ids run from 10 to 18 here and from 20 to 26 below, clear of the four entries above. The
    // disguise also carries the Eyewear theme, which brings the seven lenses to eight.
    for (int i = 0; i < 9; ++i) accessory(10 + i, fmt::format("hat{}", i), "Rare", price(15, 0, 0), R"(["All","Hats"])");
    for (int i = 0; i < 7; ++i) accessory(20 + i, fmt::format("lens{}", i), "Common", price(15, 0, 0), R"(["All","Eyewear"])");
    // Written by hand because it has no price, no parts and an id without a number. It starts with
    // its own comma and closes the array, so it has to stay last.
    accessories += R"(,{"id":"A_NONE","label":"none","tier":"Free","themes":["All"],"icon":"Icons/Accessories/none","parts":[]}])";
    const std::string tracks =
        R"([{"id":"T_000000","label":"chargeUp","tier":"Free","price":[0,0,0,0],"themes":["All"],"icon":"Icons/Tracks/chargeUp","bgm":"Main_Theme","shieldBgm":"Shielded_Main_Theme","bpm":[120,120,120,120,120]},)"
        R"({"id":"T_000001","label":"electroHop","tier":"Common","price":[0,0,10,0],"themes":["All"],"icon":"Icons/Tracks/electroHop","bgm":"Electro_Hiphop","shieldBgm":"Shielded_Electro_Hiphop","bpm":[120,120,120,120,120]}])";
    WriteFile(JoinPath(dir, "characters.json"), characters);
    WriteFile(JoinPath(dir, "accessories.json"), accessories);
    WriteFile(JoinPath(dir, "tracks.json"), tracks);
    WriteFile(JoinPath(dir, "coins.json"), "[]");
}

/// The real scene "CharacterSelect" on the headless platform over the small catalogue, with a chosen tutorial step,
/// wallet and ad fill.
class SelectTest : public EngineTest {
protected:
    // The hooks go first, since they may refer to locals of a finished test and the engine's
    // shutdown must not reach them. The catalogue path and the ad settings are reset after the
    // engine is gone.
    void TearDown() override {
        CharacterSelect::pointAtRect = nullptr;
        CharacterSelect::hidePointer = nullptr;
        EngineTest::TearDown();
        UnlocksManager::catalogueDirectory.clear();
        AdSettings::Current() = savedAds_;
    }
    /// `drawn`: real GL on SDL's offscreen driver, for pixel tests.
    void Boot(TutorialStep step, Currency wallet, AdFill fill = AdFill::Never, bool drawn = false) {
        // Has to come before the two changes below, or TearDown would put the test's own values
        // back.
        savedAds_ = AdSettings::Current();
        AdSettings::Current().fill = fill;
        AdSettings::Current().watchSeconds = 1.0f;
        const std::string catalogue = JoinPath(dataDir(), "catalogue");
        WriteSelectCatalogue(catalogue);
        UnlocksManager::catalogueDirectory = catalogue;
        PlatformOptions options;
        options.headless = true;
        if (drawn) {
            // SDL picks its video driver when video starts, so this has to be set before the
            // platform systems are installed.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
            options.renderOffscreen = true;
        }
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        // The save is created and filled before the scene loads, so that the screen finds the
        // tutorial step when it starts.
        Create("SaveManager")->AddComponent<SaveManager>();
        SaveManager::instance->saveData->tutorialStep = step;
        SaveManager::instance->saveData->player_currency = wallet;
        RegisterSelectScenes();
        engine().scenes().LoadScene("CharacterSelect");
        Step(2);
        ASSERT_NE(CharacterSelect::instance, nullptr);
        screen = CharacterSelect::instance;
        // The live wallet is held apart from the saved one, so it is set here too, once the scene
        // is up.
        CurrencyManager::instance->Currency = wallet;
        // The carousel's entry animation; it turns only after it.
        StepSeconds(0.8f);
    }
    SaveData& save() { return *SaveManager::instance->saveData; }
    UnlocksManager& unlocks() { return *UnlocksManager::instance; }
    Currency Wallet() const { return CurrencyManager::instance->Currency; }
    /// Shows a character of the roster on the screen, as turning the carousel to it would.
    void ShowCharacter(const std::string& id) {
        // The cast gives null for an id that is unknown or not a character, and the assert then
        // stops before SnapTo uses it.
        const auto* wanted = dynamic_cast<const CharacterRewardObject*>(unlocks().GetUnlockWithID(id));
        ASSERT_NE(wanted, nullptr);
        screen->platformHolder->SnapTo(*wanted);
        StepSeconds(0.3f);
        ASSERT_EQ(CharacterManager::instance->currentCharacter.charId, id);
        // Ownership may have changed without a turn (a rental): the screen refreshes as the rental clean-up makes it.
        screen->SetupSelectScreen();
    }

    // Set by Boot and null before it. The scene owns the object, so the pointer is good only while
    // that scene is loaded.
    CharacterSelect* screen = nullptr;

private:
    AdSettings savedAds_;
};

}  // namespace zk::testing

/*
 * Tests how the colour themes file is read and what the manager does when it is missing, damaged
 * or only partly usable. The fixture writes a private file, builds a scene holding a manager and
 * lets it start, after which tests look at the palettes, the colours and the log. The manager and
 * its static colours are reachable from anywhere, so a test that starts several managers must
 * destroy each before the next. The last test holds the shipped file to contrast rules, using the
 * two helpers above it.
 */
#include "customisation/ColorManager.h"
#include "customisation/ColorThemes.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace zk {
namespace {

// One complete palette that the tests join into larger files, so that damage in a case lies only
// where that case puts it.
const std::string GOOD_PALETTE =
    R"({"obstacleColors": ["#ff0000", "#00ff00", "#0000ff"], "backgroundColors": ["#101010", "#202020", "#303030"]})";

struct BadFile {
    const char* what;
    std::string text;
    const char* logged;
};

/// A manager started with the themes file the test writes into a private assets folder.
class ThemesFile : public testing::EngineTest {
protected:
    // Points the shared assets path back at the real assets, since the private folder belongs to
    // this test alone.
    void TearDown() override {
        Application::SetAssetsPath(testing::SourceAssetsDir());
        EngineTest::TearDown();
    }
    // Writes the text, or leaves the file missing when text is null, then loads a scene whose
    // manager already holds scenePalettes. The path must be set before the scene loads, as the
    // manager reads the file when it starts. Returns the current instance, which callers check for
    // null.
    ColorManager* StartWith(const std::string* text, std::vector<ColorPalette> scenePalettes) {
        const std::string assets = dataDir() + "/assets";
        std::filesystem::create_directories(assets + "/colours");
        // Clears the file of an earlier call, so that a null text really means that there is none.
        std::filesystem::remove(assets + "/colours/palettes.json");
        if (text) std::ofstream(assets + "/colours/palettes.json") << *text;
        Application::SetAssetsPath(assets);
        // Built the way a scene builder does it: fields set first, Awake after the builder returns.
        GameObject* object = nullptr;
        // The builder captures local variables by reference, so the scene has to be built before
        // this function returns; the step below sees to that.
        SceneManager::RegisterScene("Colours", [&](Scene& s) {
            object = s.CreateGameObject("ColorManager");
            object->AddComponent<ColorManager>()->colorPalettes = scenePalettes;
        });
        engine().scenes().LoadScene("Colours");
        Step();
        return ColorManager::instance;
    }
};

TEST_F(ThemesFile, BadFileKeepsThePalettesAndColoursAlreadySet) {
    const ColorPalette scene{{Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)}, {Color(0, 0, 0), Color(0, 0, 0), Color(0, 0, 0)}};
    // The cases go from a text that is not JSON, through wrong types, to a single bad colour
    // inside an otherwise complete palette. Each leaves no usable palette, and each message must
    // name the exact place, such as obstacleColors[2].
    const std::vector<BadFile> cases{
        {"broken JSON", R"({"palettes": [)", "palettes.json: expected JSON, found a damaged text"},
        {"not an object", "[1, 2]", "palettes.json: expected an object at the top, found a list"},
        {"no palettes", R"({"battery": {"green": "#00ff00"}})", "palettes.json: palettes: expected a list, found nothing"},
        {"empty list", R"({"palettes": []})", "palettes.json: palettes: no usable palette"},
        {"short list", R"({"palettes": [{"obstacleColors": ["#ff0000"], "backgroundColors": ["#000000", "#000000", "#000000"]}]})",
         "palettes.json: palettes[0].obstacleColors: expected a list of at least 3 colours, found a list"},
        {"bad hex",
         R"({"palettes": [{"obstacleColors": ["#ff0000", "#00ff00", "blue"], "backgroundColors": ["#000000", "#000000", "#000000"]}]})",
         "palettes.json: palettes[0].obstacleColors[2]: expected a colour \"#rrggbb\" or \"#rrggbbaa\", found the text \"blue\""},
    };
    for (const BadFile& c : cases) {
        LogCapture log;
        ColorManager* manager = StartWith(&c.text, {scene, scene});
        ASSERT_NE(manager, nullptr) << c.what;
        // The scene supplied two palettes, so two must remain; the log line below reports the same
        // number.
        EXPECT_EQ(manager->colorPalettes.size(), 2u) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "unusable; keeping the 2 palettes")) << c.what;
        // A file without a usable palette changes no other colour either.
        EXPECT_EQ(ColorManager::highBatteryColor, Color(0.1921569f, 0.7843137f, 0.0f, 1.0f)) << c.what;
        // The manager survives scene loads, so it is removed here; otherwise the next case would
        // find this one still in place and not start from its own file.
        GameObject::Destroy(&manager->gameObject());
        Step();
    }
}

// With neither a file nor scene palettes the manager still has to supply one palette of its own,
// because a theme change needs something to apply.
TEST_F(ThemesFile, MissingFileWithoutScenePalettesStillLeavesOnePalette) {
    LogCapture log;
    ColorManager* manager = StartWith(nullptr, {});
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
    ASSERT_EQ(manager->colorPalettes.size(), 1u);
    manager->ChangeThemedColors();
    EXPECT_EQ(manager->currentPalette, 0);
}

TEST_F(ThemesFile, DamagedEntriesAreSkippedAndTheRestUsed) {
    // Mixes good and bad entries in every section. Of three palettes the middle one has an empty
    // colour list and is dropped, leaving two; yellow is not a colour, \"Mythic\" is not a known
    // tier and \"Premium\" holds a number.
    const std::string text = R"({
        "battery": {"green": "#00ff00", "yellow": "nope", "red": "#ff000080"},
        "rarity": {"Epic": "#8000ff", "Mythic": "#ffffff", "Premium": 7},
        "palettes": [)" + GOOD_PALETTE +
                             R"(, {"obstacleColors": []}, )" + GOOD_PALETTE + "]}";
    LogCapture log;
    ColorManager* manager = StartWith(&text, {});
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->colorPalettes.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Colour themes: 2 palettes from"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "palettes[1].obstacleColors: expected a list of at least 3 colours"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "battery.yellow: expected a colour"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown tier \"Mythic\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "rarity.Premium: expected a colour \"#rrggbb\" or \"#rrggbbaa\", found 7"));

    EXPECT_EQ(manager->postiveBattery, Color(0, 1, 0));
    EXPECT_EQ(manager->neutralBattery, Color(0.9960784f, 0.7803922f, 0.01960784f, 1.0f)) << "bad entry keeps the default";
    // The last two digits are the alpha: \"#ff000080\" is 255, 0, 0 with hex 80, which is 128.
    EXPECT_EQ(manager->negativeBattery, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(ColorManager::highBatteryColor, Color(0, 1, 0)) << "code without the manager sees the file's colours";
    EXPECT_EQ(ColorManager::lowBatteryColor, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(manager->RarityColor(3), Color::FromBytes(128, 0, 255));
    // A manager made outside any scene has read no file, so it supplies the built-in colour that
    // the rejected \"Premium\" entry must leave in place.
    const ColorManager defaults;
    EXPECT_EQ(manager->RarityColor(5), defaults.rarityColors[5]);
}

// ClaimInstance makes the manager findable while the scene is still being built, before it has
// started. A material handed over in that gap must still be in the list once the file has been
// read.
TEST_F(ThemesFile, MaterialsHandedOverWhileTheSceneIsBuiltFollowThePalette) {
    const std::string text = R"({"palettes": [)" + GOOD_PALETTE + "]}";
    std::filesystem::create_directories(dataDir() + "/assets/colours");
    std::ofstream(dataDir() + "/assets/colours/palettes.json") << text;
    Application::SetAssetsPath(dataDir() + "/assets");
    auto wall = Material::Create();
    // Starts as true so that the check below can pass only if the builder ran and the second claim
    // was refused.
    bool secondClaimed = true;
    SceneManager::RegisterScene("Built", [&](Scene& s) {
        s.CreateGameObject("ColorManager")->AddComponent<ColorManager>()->ClaimInstance();
        // Later parts of the same builder find the manager and hand it their materials.
        ASSERT_NE(ColorManager::instance, nullptr);
        ColorManager::instance->backgroundMaterials.push_back(wall);
        secondClaimed = s.CreateGameObject("Copy")->AddComponent<ColorManager>()->ClaimInstance();
    });
    engine().scenes().LoadScene("Built");
    Step(2);
    ASSERT_NE(ColorManager::instance, nullptr);
    EXPECT_FALSE(secondClaimed);
    ColorManager::instance->ChangeThemedColors(0);
    // The palette's first background colour is \"#101010\", and hex 10 is 16 in each channel.
    EXPECT_EQ(wall->color(), Color::FromBytes(16, 16, 16)) << "the file's background at full charge";

    // Loading again runs the builder a second time and creates two more managers while the first
    // still exists, and an instance must be left afterwards.
    engine().scenes().LoadScene("Built");
    Step(2);
    EXPECT_NE(ColorManager::instance, nullptr) << "the manager survives the reload; the copy went";
}

// Relative luminance: each channel is converted from sRGB to linear light, then weighted by how
// bright the eye finds it. The weights add up to 1, so black gives 0 and white 1.
float Luminance(const Color& c) {
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

// The order of the arguments does not matter, as the lighter colour always goes on top. Equal
// colours give 1, and black against white gives 1.05 / 0.05 = 21, the highest ratio possible.
float Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(ShippedThemes, ReadCleanlyAndKeepHazardsReadable) {
    ColorThemes themes;
    std::vector<std::string> errors;
    ASSERT_TRUE(ColorThemes::Load(testing::SourceAssetsDir() + "/colours/palettes.json", themes, errors));
    // The message is built only when the check fails, and then errors has at least one entry for
    // front() to return.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GE(themes.palettes.size(), 3u) << "a new palette on every screen needs a few to choose from";
    for (size_t i = 0; i < themes.palettes.size(); ++i) {
        const ColorPalette& p = themes.palettes[i];
        for (size_t k = 0; k < 3; ++k)
            EXPECT_GE(Contrast(p.obstacleColors[k], p.backgroundColors[0]), 4.5f) << "palette " << i << " obstacle colour " << k;
        // The first background colour must be darker than the third, which the manager uses for
        // the circuit's lines.
        EXPECT_LT(Luminance(p.backgroundColors[0]), Luminance(p.backgroundColors[2])) << "palette " << i << ": lines stand out";
    }
    // Asserted and not just expected, since the contrast check below dereferences these optional
    // colours.
    ASSERT_TRUE(themes.positiveBattery && themes.neutralBattery && themes.negativeBattery);
    // Coins, counters and gauges show the three states side by side.
    EXPECT_GE(Contrast(*themes.positiveBattery, *themes.negativeBattery), 1.5f);
    // Every tier must be set in the shipped file, so none quietly falls back on a built-in colour.
    for (size_t t = 0; t < themes.rarityColors.size(); ++t) EXPECT_TRUE(themes.rarityColors[t].has_value()) << "tier " << t;
}

}  // namespace
}  // namespace zk

/*
 * Checks what the tutorial's loaders make of damaged, mixed and shipped files. The first two tests
 * load through TutorialValues and SheetLoader and compare the result with default-constructed
 * values or with what the guided run needs. The last test goes one level up: it feeds a bad sheet
 * to the scene builder and expects no tutorial at all. Files that are meant to fail are written
 * below dataDir(), while the good ones come from the source assets.
 */
#include "platform/core/FileUtil.h"
#include "run/SheetLoader.h"
#include "tests/tutorial/TutorialSupport.h"
#include "tutorial/TutorialValues.h"

#include <filesystem>

namespace zk::testing {
namespace {

class TutorialContent : public EngineTest {};

TEST_F(TutorialContent, ABrokenOrWrongFileKeepsTheDefaultsOfWhatItCannotRead) {
    const TutorialValues defaults;
    struct Case {
        const char* text;
        std::vector<float> safeSpots;
        float coinsScale;
    };
    // Both fields of a row are wrong or both are right. In the last row 1e308 is a valid JSON
    // number and fits a double, but it is far above the largest float (about 3.4e38), so it must
    // be refused and not become infinity.
    const Case cases[] = {
        {"{ not json", defaults.safeSpots, defaults.batteryCoinsScale},
        {"[1, 2]", defaults.safeSpots, defaults.batteryCoinsScale},
        {R"({"safeSpots": [0, 9, 4], "batteryCoinsScale": "big"})", defaults.safeSpots, defaults.batteryCoinsScale},  // not ascending
        {R"({"safeSpots": [0, 5], "batteryCoinsScale": 1.5})", {0, 5}, 1.5f},
        {R"({"safeSpots": [0, 1e308], "batteryCoinsScale": -1e308})", defaults.safeSpots, defaults.batteryCoinsScale},  // out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dataDir() + "/tutorial.json";
        ASSERT_TRUE(WriteFileAtomic(path, std::string(c.text)));
        const TutorialValues values = TutorialValues::Load(path);
        EXPECT_EQ(values.safeSpots, c.safeSpots);
        EXPECT_FLOAT_EQ(values.batteryCoinsScale, c.coinsScale);
        // No row supplies labels, so the six labels have to come from the defaults even when the
        // other two fields were read from the file.
        EXPECT_EQ(values.instructionLabels.size(), 6u);
    }
    EXPECT_EQ(TutorialValues::Load(dataDir() + "/missing.json").safeSpots, defaults.safeSpots);
}

TEST_F(TutorialContent, TheShippedSheetLoadsWithItsBlockerAndPortalAndTheValuesRead) {
    const std::string dir = SourceAssetsDir() + "/tutorial";
    const TutorialValues values = TutorialValues::Load(dir + "/tutorial.json");
    EXPECT_EQ(values.safeSpots.front(), 0.0f);
    // Comes before the load, so that the blocker's category is known when the sheet's blocks are
    // read.
    TutorialBlocker::Register();
    GameObject* parent = Create("Templates");
    std::string error;
    ObstacleSheet* sheet = SheetLoader::LoadFile(dir + "/sheet.json", "sheet.json", *parent, error);
    ASSERT_NE(sheet, nullptr) << error;
    EXPECT_FALSE(sheet->placedBlocks[TutorialBlocker::CATEGORY].obstacleBlocks.empty());
    EXPECT_FALSE(sheet->placedBlocks[2].obstacleBlocks.empty()) << "a portal";
    // Every stage's score lies on the sheet (a score is a third of the height; the sheet starts at 6).
    EXPECT_GT(sheet->height + ObstacleManager::START_SPAWN_HEIGHT, 25.0f * 3.0f);
}

}  // namespace
}  // namespace zk::testing

namespace zk::testing {
namespace {

TEST_F(TutorialContent, ABrokenTutorialSheetSkipsTheGuidedRunInsteadOfPlayingAnEmptyOne) {
    const std::string root = dataDir() + "/assets";
    std::filesystem::create_directories(root + "/tutorial");
    // The JSON is well formed and has a height; the only block has a kind that does not exist, and
    // that alone must stop the scene.
    ASSERT_TRUE(WriteFileAtomic(root + "/tutorial/sheet.json",
                                std::string(R"({"sheetName": "Tutorial", "height": 70, "blocks": [{"kind": "Nope"}]})")));
    PlatformOptions options;
    options.headless = true;
    ASSERT_TRUE(InstallPlatformSystems(engine(), options));
    EXPECT_EQ(BuildTutorialScene(scene(), root), nullptr);
    EXPECT_EQ(Tutorial::instance, nullptr);
    // A frame runs before the second instance is checked, so nothing half built may turn up later
    // either.
    Step();
    EXPECT_EQ(ObstacleManager::instance, nullptr);
}

}  // namespace
}  // namespace zk::testing

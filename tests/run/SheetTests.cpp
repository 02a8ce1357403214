/*
 * Checks how obstacle sheets are drawn, read from JSON and recycled. The draw tests fill an
 * ObstacleManager with block-less templates whose names tell tier and group, then steer it through
 * its counters, the hero's speed step, the boost flag and the battery level. The loader tests hand
 * documents to BuildSheet or point Load at a folder tree. The pool tests join both: templates
 * built by SheetLoader feed a manager in a scene, and moving the hero up makes it recycle. Boost
 * flag and battery level outlive a test's engine, so the draw fixture puts them back.
 */
#include "platform/core/Device.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "run/BlockRegistry.h"
#include "run/Boost.h"
#include "run/ObstacleBlock.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/Player.h"
#include "run/SheetLoader.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace zk {
namespace {

using nlohmann::json;

// Builds a template that has a name and a height but no blocks. The block lists are still sized to
// the category count, so an index by category stays in range.
ObstacleSheet* Template(GameObject& parent, const std::string& name, float height) {
    auto* sheet = parent.AddChild(name)->AddComponent<ObstacleSheet>();
    sheet->sheetName = name;
    sheet->height = height;
    sheet->placedBlocks.resize(BLOCK_CATEGORY_COUNT);
    return sheet;
}

// Stands in as the manager's prefab for live sheets. No category gets a block prefab here, which
// is enough because the templates of the draw tests place no blocks.
void EmptyLiveSheet(GameObject& root) {
    auto* sheet = root.AddComponent<ObstacleSheet>();
    sheet->live = true;
    sheet->blockPrefabs.resize(BLOCK_CATEGORY_COUNT);
}

/// A manager with one template per tier and group ("E0", "E1", "M0", …), a portal "P" and two
/// power-ups, and a hero whose speed step the test sets.
class SheetDrawTest : public testing::EngineTest {
protected:
    // The charge is pinned because it weighs the two groups against each other, and the boost flag
    // is cleared because it is static and would carry over from another test.
    void SetUp() override {
        EngineTest::SetUp();
        Device::ForceBatteryLevel(0.9f);
        Boost::isBoosting = false;
        player = Create("Player")->AddComponent<Player>();
        GameObject* object = Create("Obstacle Manager");
        // Filled while inactive, as a scene builder does, so the manager wakes with its templates.
        object->SetActive(false);
        GameObject* templates = object->AddChild("Templates");
        // Switched off on its own, so the templates stay inactive when the manager above them is
        // activated at the end.
        templates->SetActive(false);
        manager = object->AddComponent<ObstacleManager>();
        manager->obstacleSheetPrefab = EmptyLiveSheet;
        // The first pair spells out its type so that the list's element type can be deduced; the
        // two braced entries then convert to it.
        for (auto [tier, letter] :
             {std::pair{&manager->easySheets, "E"}, {&manager->mediumSheets, "M"}, {&manager->hardSheets, "H"}}) {
            tier->resize(2);
            for (int g = 0; g < 2; ++g)
                (*tier)[static_cast<size_t>(g)].obstacleSheets.push_back(Template(*templates, letter + std::to_string(g), 10.0f));
        }
        manager->portalSheets.push_back(Template(*templates, "P", 8.0f));
        manager->powerupSheets.push_back(Template(*templates, "U1", 8.0f));
        manager->powerupSheets.push_back(Template(*templates, "U2", 8.0f));
        object->SetActive(true);
        Step();
    }
    void TearDown() override {
        Device::ForceBatteryLevel(-1.0f);
        Boost::isBoosting = false;
        EngineTest::TearDown();
    }
    /// Names of `count` regular draws, keeping the count off the special slots.
    std::map<std::string, int> RegularDraws(int count) {
        std::map<std::string, int> drawn;
        for (int i = 0; i < count; ++i) {
            // Set again before each draw, since a draw advances the counter and a count of 6 would
            // bring a special sheet.
            manager->sheetsSpawned = 1;
            ++drawn[manager->GetNextSheet()->sheetName];
        }
        return drawn;
    }

    Player* player = nullptr;
    ObstacleManager* manager = nullptr;
};

// Specials come six draws apart: draws 7, 13 and 19. Draws 8 to 12 are left unchecked, as the
// first six already show the easy tier.
TEST_F(SheetDrawTest, FirstSpecialIsThePortalAtTheSeventhSheetAndAMissedOneComesBack) {
    player->StartGame();
    std::vector<std::string> names;
    for (int i = 0; i < 13; ++i) names.push_back(manager->GetNextSheet()->sheetName);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(names[static_cast<size_t>(i)][0], 'E') << "draw " << i + 1;
    EXPECT_EQ(names[6], "P");
    EXPECT_EQ(names[12], "P") << "the portal was not passed, so the next special is a portal again";

    // Passing the special is what lets the next one be a power-up. Five draws use up numbers 14 to
    // 18, so the one after them is number 19. Either power-up may come first, hence the check of
    // the first letter alone.
    player->SpecialPassed();
    for (int i = 0; i < 5; ++i) manager->GetNextSheet();
    EXPECT_EQ(manager->GetNextSheet()->sheetName[0], 'U');
}

// With the counter put to 6 before each draw, four specials follow one another. Two templates then
// have to alternate as x, y, x, y; which of them is x depends on the shuffle, so the names are
// compared with each other and not with "U1".
TEST_F(SheetDrawTest, PowerUpSheetsCycleInTheirShuffledOrder) {
    manager->specialIndex = static_cast<int>(SpecialObstacles::PowerUp);
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        manager->sheetsSpawned = 6;
        names.push_back(manager->GetNextSheet()->sheetName);
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_EQ(names[0], names[2]);
    EXPECT_EQ(names[1], names[3]);
}

TEST_F(SheetDrawTest, BatteryStateGroupCountsThreeTimes) {
    struct Case {
        float charge;
        double group0Share;
    };
    for (const Case& c : {Case{0.9f, 0.75}, Case{0.5f, 0.25}, Case{0.1f, 0.5}}) {
        Device::ForceBatteryLevel(c.charge);
        auto drawn = RegularDraws(4000);
        const double share = drawn["E0"] / 4000.0;
        EXPECT_NEAR(share, c.group0Share, 0.03) << "charge " << c.charge;
        EXPECT_EQ(drawn["E0"] + drawn["E1"], 4000);
    }
}

// Neighbouring tiers overlap at steps 3 to 4 and 6 to 9, and the table probes both sides of each
// change. The sets must be equal, so a tier that is missing fails as well as a stray one; 300
// draws give both tiers of a mix ample chance to turn up.
TEST_F(SheetDrawTest, SpeedStepPicksTheTiers) {
    const std::pair<int, std::set<char>> cases[] = {
        {0, {'E'}},      {2, {'E'}},      {3, {'E', 'M'}}, {4, {'E', 'M'}}, {5, {'M'}},
        {6, {'M', 'H'}}, {9, {'M', 'H'}}, {10, {'H'}},     {14, {'H'}},
    };
    for (const auto& [step, tiers] : cases) {
        player->speedIndex = step;
        std::set<char> seen;
        for (const auto& [name, count] : RegularDraws(300)) seen.insert(name[0]);
        EXPECT_EQ(seen, tiers) << "speed step " << step;
    }
}

// One draw after StartGame brings the counter to 1, and ten more under a boost must leave it
// there. Otherwise a boost would bring the next special sheet closer.
TEST_F(SheetDrawTest, SheetsDrawnDuringABoostDoNotAdvanceTheCadence) {
    player->StartGame();
    manager->GetNextSheet();
    Boost::isBoosting = true;
    for (int i = 0; i < 10; ++i) manager->GetNextSheet();
    Boost::isBoosting = false;
    EXPECT_EQ(manager->sheetsSpawned, 1);
}

// Each sheet starts where the one below ends plus a lane. For sheets 10 high and a lane of 3,
// Restart(40) gives 43, 56 and 69, and the next spawn height is 82.
TEST_F(SheetDrawTest, RestartStacksFromThreeAboveWithGapsOfThree) {
    manager->Restart(40.0f);
    ASSERT_EQ(manager->sheetControllers.size(), 3u);
    float expected = 43.0f;
    for (ObstacleSheet* sheet : manager->sheetControllers) {
        EXPECT_FLOAT_EQ(sheet->transform().position().y, expected);
        expected += sheet->height + ObstacleManager::LANE_HEIGHT;
    }
    EXPECT_FLOAT_EQ(manager->currentSpawnHeight, expected);
}

TEST(SheetShuffleTest, ShuffleIsAPermutation) {
    std::vector<int> values{1, 2, 3, 4, 5, 6, 7, 8};
    ObstacleManager::Shuffle(values);
    // A multiset ignores order but keeps duplicates, so a lost or doubled value shows up. The
    // order itself is random and is not checked.
    std::multiset<int> after(values.begin(), values.end());
    EXPECT_EQ(after, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

/// Sheet files on disk, built through the real block kinds.
class SheetLoaderTest : public testing::EngineTest {
protected:
    // Created on first use and then shared by the calls of one test. It is inactive, so the
    // templates built below it do not run as live objects.
    GameObject& Parent() {
        if (!parent_) {
            parent_ = Create("Templates");
            parent_->SetActive(false);
        }
        return *parent_;
    }
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(dataDir()) / "sheets" / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader opens it.
        std::ofstream(path) << text;
    }
    std::string Root() const { return dataDir() + "/sheets"; }

private:
    GameObject* parent_ = nullptr;
};

TEST_F(SheetLoaderTest, BadEntriesNameTheFileAndTheBlock) {
    struct Case {
        const char* document;
        const char* error;
    };
    // Block numbers count from zero: in the first document the Coin is block 0 and the unknown
    // Laser is block 1. One bad block is enough to refuse the whole sheet.
    const Case cases[] = {
        {R"({"sheetName":"S","height":12,"blocks":[{"kind":"Coin"},{"kind":"Laser"}]})", "s.json: block 1: unknown kind \"Laser\""},
        {R"({"sheetName":"S","height":12,"blocks":[{"kind":"Wall","position":[1,2]}]})",
         "s.json: block 0: \"position\" must be an array of three numbers"},
        {R"({"sheetName":"S","height":12,"blocks":[{"kind":"Wall","spinRate":"fast"}]})", "s.json: block 0: "},
        {R"({"sheetName":"S","height":12,"blocks":[{"kind":"Wall","wobble":1}]})", "s.json: block 0: "},
        {R"({"sheetName":"S","height":12,"blocks":[{"position":[0,0,0]}]})", "s.json: block 0: \"kind\" must be a string"},
        {R"({"sheetName":"S","blocks":[]})", "s.json: height: expected a number from 0.01 to 100, found nothing"},
        {R"({"height":3,"blocks":[]})", "s.json: sheetName: expected a text, found nothing"},
        {R"([1,2,3])", "s.json: expected a sheet {\"sheetName\", \"height\", \"blocks\"}, found a list"},
        {R"({"sheetName":"S","height":1e308,"blocks":[]})", "s.json: height: expected a number from 0.01 to 100, found 1e+308"},
        {R"({"sheetName":"S","height":3,"blocks":{}})", "s.json: blocks: expected a list, found an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SheetLoader::BuildSheet("s.json", json::parse(c.document), Parent(), error), nullptr) << c.document;
        // rfind from position 0 tests for a prefix. The entries for "spinRate" and "wobble" rely
        // on this: they fix the file and block number and leave the rest of the message open.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

// The negative x scale has to survive as it is, because a block can be mirrored that way.
// Categories are looked up in the registry, so the test does not depend on their numbers.
TEST_F(SheetLoaderTest, ReadsPlacementsIntoTheirCategories) {
    std::string error;
    const json document = json::parse(R"({"sheetName":"Zigzag","height":12,"blocks":[
        {"kind":"Wall","position":[1,2,0],"rotation":[0,0,90],"scale":[-2,1,1]},
        {"kind":"Coin","position":[0,5,0]},{"kind":"Coin","position":[0,6,0]}]})");
    ObstacleSheet* sheet = SheetLoader::BuildSheet("z.json", document, Parent(), error);
    ASSERT_NE(sheet, nullptr) << error;
    EXPECT_EQ(sheet->sheetName, "Zigzag");
    EXPECT_FLOAT_EQ(sheet->height, 12.0f);
    const int wall = BlockRegistry::Find("Wall")->category;
    const int coin = BlockRegistry::Find("Coin")->category;
    // Fatal on failure, since the first element of this list is read below.
    ASSERT_EQ((*sheet->templateList)[static_cast<size_t>(wall)].obstacleBlocks.size(), 1u);
    EXPECT_EQ((*sheet->templateList)[static_cast<size_t>(coin)].obstacleBlocks.size(), 2u);
    const Transform& placed = (*sheet->templateList)[static_cast<size_t>(wall)].obstacleBlocks[0]->transform();
    EXPECT_FLOAT_EQ(placed.localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(placed.localScale().x, -2.0f);
    EXPECT_NEAR(placed.localEulerAngles().z, 90.0f, 1e-3f);
}

// Load must go on after a fault and collect the rest. Four errors are expected: the damaged file,
// medium/group1, which is left without a usable sheet because of it, and hard/group1 and powerup,
// for which nothing was written.
TEST_F(SheetLoaderTest, BrokenFilesAndEmptyGroupsAreReported) {
    const std::string good = R"({"sheetName":"S","height":10,"blocks":[{"kind":"Wall"}]})";
    for (const char* tier : {"easy", "medium", "hard"}) Write(std::string(tier) + "/group0/a.json", good);
    Write("easy/group1/a.json", good);
    Write("medium/group1/broken.json", "{\"sheetName\": ");
    Write("portal/p.json", good);
    auto* manager = Create("Manager")->AddComponent<ObstacleManager>();
    std::vector<std::string> errors;
    EXPECT_FALSE(SheetLoader::Load(Root(), Parent(), *manager, errors));
    const std::set<std::string> found(errors.begin(), errors.end());
    // Matched by prefix, as more detail may follow the text. The other three messages are compared
    // in full, and the total of four rules out extra ones.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.starts_with("sheets/medium/group1/broken.json: expected JSON, found a damaged text");
                            }),
              1)
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(found.count("sheets/medium/group1: no sheet templates"));
    EXPECT_TRUE(found.count("sheets/hard/group1: no sheet templates"));
    EXPECT_TRUE(found.count("sheets/powerup: no sheet templates"));
    EXPECT_EQ(errors.size(), 4u);
}

TEST_F(SheetLoaderTest, ShippedSheetsLoadCompletely) {
    auto* manager = Create("Manager")->AddComponent<ObstacleManager>();
    std::vector<std::string> errors;
    ASSERT_TRUE(SheetLoader::Load(testing::SourceAssetsDir() + "/run/sheets", Parent(), *manager, errors))
        << ::testing::PrintToString(errors);
    for (const auto* tier : {&manager->easySheets, &manager->mediumSheets, &manager->hardSheets})
        for (int g = 0; g < 2; ++g) EXPECT_GE((*tier)[static_cast<size_t>(g)].obstacleSheets.size(), 4u);
    EXPECT_GE(manager->portalSheets.size(), 3u);
    // Counts sheets, not blocks: a sheet adds one to a kind however many such blocks it holds, and
    // may add to several kinds.
    std::map<int, int> powerups;
    for (ObstacleSheet* sheet : manager->powerupSheets)
        for (int kind : {12, 13, 14})
            powerups[kind] += sheet->templateList->at(static_cast<size_t>(kind)).obstacleBlocks.empty() ? 0 : 1;
    for (int kind : {12, 13, 14}) EXPECT_GE(powerups[kind], 1) << BLOCK_CATEGORY_NAMES[static_cast<size_t>(kind)];
}

// Counts the object itself and its descendants without looking at their active state, so pooled
// blocks that are switched off can be included.
size_t CountObjects(const GameObject& object) {
    size_t n = 1;
    for (size_t i = 0; i < object.childCount(); ++i) n += CountObjects(*object.GetChild(i));
    return n;
}

/// A small "Main" scene: two real templates, the manager and a hero placed by the test.
class SheetPoolTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder captures this fixture and fills its player and manager pointers when the
        // scene is built, so neither may be used before the load.
        SceneManager::RegisterScene("Main", [this](Scene& scene) {
            player = scene.CreateGameObject("Player")->AddComponent<Player>();
            GameObject* object = scene.CreateGameObject("Obstacle Manager");
            GameObject* templates = object->AddChild("Templates");
            templates->SetActive(false);
            manager = object->AddComponent<ObstacleManager>();
            manager->obstacleSheetPrefab = [](GameObject& root) {
                auto* sheet = root.AddComponent<ObstacleSheet>();
                sheet->live = true;
                sheet->blockPrefabs.resize(BLOCK_CATEGORY_COUNT);
                // A category without a registered kind keeps its empty prefab slot.
                for (int i = 0; i < BLOCK_CATEGORY_COUNT; ++i)
                    if (const BlockKind* kind = BlockRegistry::ForCategory(i))
                        sheet->blockPrefabs[static_cast<size_t>(i)] = kind->prefab;
            };
            std::string error;
            auto build = [&](const char* text) {
                ObstacleSheet* sheet = SheetLoader::BuildSheet("t.json", json::parse(text), *templates, error);
                EXPECT_NE(sheet, nullptr) << error;
                return sheet;
            };
            // The two templates peak in different categories: A has 3 walls and 1 coin, B has 1
            // wall and 5 coins. A pool that serves both needs 3 walls and 5 coins, which neither
            // template has by itself.
            ObstacleSheet* a = build(
                R"({"sheetName":"A","height":9,"blocks":[{"kind":"Wall"},{"kind":"Wall"},{"kind":"Wall"},{"kind":"Coin"}]})");
            ObstacleSheet* b = build(
                R"({"sheetName":"B","height":12,"blocks":[{"kind":"Wall"},{"kind":"Coin"},{"kind":"Coin"},{"kind":"Coin"},{"kind":"Coin"},{"kind":"Coin"}]})");
            // Each tier holds A in one group and B in the other, so both can be drawn whatever the
            // speed step.
            for (auto* tier : {&manager->easySheets, &manager->mediumSheets, &manager->hardSheets}) {
                tier->resize(2);
                (*tier)[0].obstacleSheets = {a};
                (*tier)[1].obstacleSheets = {b};
            }
            manager->portalSheets = {a};
            manager->powerupSheets = {b};
        });
        engine().scenes().LoadScene("Main");
        Step();
    }
    void TearDown() override {
        // The registered builder points at this fixture, which is about to be destroyed. An empty
        // one takes its place so that a later load of "Main" cannot call into it.
        SceneManager::RegisterScene("Main", [](Scene&) {});
        EngineTest::TearDown();
    }
    int ActiveBlocks(const ObstacleSheet& sheet, int category) const {
        int n = 0;
        for (ObstacleBlock* block : sheet.obstacleList[static_cast<size_t>(category)].obstacleBlocks)
            n += block->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    Player* player = nullptr;
    ObstacleManager* manager = nullptr;
};

// Each live sheet must own 3 walls and 5 coins from the start, with just those of its current
// template active. Recycling then switches blocks on and off, and the object count stays the same.
TEST_F(SheetPoolTest, PoolsAreSizedOverAllTemplatesAndRecyclingCreatesNothing) {
    const int wall = BlockRegistry::Find("Wall")->category;
    const int coin = BlockRegistry::Find("Coin")->category;
    ASSERT_EQ(manager->sheetControllers.size(), 3u);
    for (ObstacleSheet* sheet : manager->sheetControllers) {
        EXPECT_EQ(sheet->obstacleList[static_cast<size_t>(wall)].obstacleBlocks.size(), 3u);
        EXPECT_EQ(sheet->obstacleList[static_cast<size_t>(coin)].obstacleBlocks.size(), 5u);
        const bool isA = sheet->gameObject().name() == "A";
        EXPECT_EQ(ActiveBlocks(*sheet, wall), isA ? 3 : 1);
        EXPECT_EQ(ActiveBlocks(*sheet, coin), isA ? 1 : 5);
    }
    const size_t objects = CountObjects(manager->gameObject());
    player->gameStarted = true;
    int mirrored = 0;
    for (int i = 0; i < 60; ++i) {
        // Just past the end of the lowest sheet, which makes one recycle due in this step. The
        // height is read anew each round because recycling changes which sheet is lowest.
        player->transform().SetPosition(Vec3(0, manager->endOfLowestSheet + 0.1f, 0));
        Step();
        // A recycled sheet moves to the top of the stack, which is the back of the list.
        const ObstacleSheet* top = manager->sheetControllers.back();
        mirrored += top->reversed ? 1 : 0;
        EXPECT_FLOAT_EQ(top->transform().localScale().x, top->reversed ? -1.0f : 1.0f);
        const bool isA = top->gameObject().name() == "A";
        EXPECT_EQ(ActiveBlocks(*top, wall), isA ? 3 : 1);
        EXPECT_EQ(ActiveBlocks(*top, coin), isA ? 1 : 5);
    }
    EXPECT_EQ(CountObjects(manager->gameObject()), objects);
    // Three sheets from the first fill plus 60 recycled ones.
    EXPECT_EQ(manager->totalSheetsDrawn, 63);
    // With an even chance of mirroring, 60 draws average 30 with a standard deviation of about
    // 3.9, so these bounds lie nearly four deviations out on either side.
    EXPECT_GT(mirrored, 15);
    EXPECT_LT(mirrored, 45);
}

// The hero jumps far up the track, which leaves more than one sheet due, yet a single step may
// recycle just one. With gameOver set, five further steps must leave the total alone although the
// hero is still up there.
TEST_F(SheetPoolTest, AtMostOneSheetRecyclesPerFrameAndNoneWhileDead) {
    player->gameStarted = true;
    const int before = manager->totalSheetsDrawn;
    player->transform().SetPosition(Vec3(0, 1000.0f, 0));
    Step();
    EXPECT_EQ(manager->totalSheetsDrawn, before + 1);
    player->gameOver = true;
    Step(5);
    EXPECT_EQ(manager->totalSheetsDrawn, before + 1);
}

}  // namespace
}  // namespace zk

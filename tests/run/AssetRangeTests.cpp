/*
 * Checks that numbers outside their range are refused with a message that names the entry. The
 * first test edits one number in a copy of a shipped table, runs the table's own loader on it and
 * expects one report and the fallback value. Small adapters bring the loaders, which differ in
 * signature and in how they report, to the common Loaded shape, so one loop can judge them all.
 * The second test skips files and hands single block entries straight to the registry's parameter
 * readers.
 */
#include "customisation/CharacterLooks.h"
#include "economy/RewardCatalogue.h"
#include "pinball/table/PinballTableConfig.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "run/BlockRegistry.h"
#include "run/ObstacleBlock.h"
#include "run/RunSceneValues.h"
#include "run/SheetLoader.h"
#include "tests/support/EngineTest.h"
#include "wheel/WheelTypes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zk {
namespace {

using nlohmann::json;

/// What a loader made of a table: the lines it reported (returned or logged) and the value under test.
struct Loaded {
    std::vector<std::string> lines;
    // A double holds a tuned number, a count or a success flag alike, so one comparison serves
    // every case.
    double value = 0;
};

class AssetRange : public testing::EngineTest {
protected:
    std::string Shipped(const std::string& relative) const { return JoinPath(testing::SourceAssetsDir(), relative); }
    /// The shipped table with the number at `pointer` replaced, written to the data directory.
    std::string Edited(const std::string& relative, const std::string& pointer, double number) {
        json doc = json::parse(ReadFile(Shipped(relative)).value());
        // `at` throws when the pointer leads nowhere, so a renamed or removed field fails the test
        // instead of being added as a new entry that the loader would ignore.
        doc.at(json::json_pointer(pointer)) = number;
        // The copy keeps the shipped file name, because the test later looks for that name in the
        // reported line.
        const std::string path = JoinPath(dataDir(), std::filesystem::path(relative).filename().string());
        EXPECT_TRUE(WriteFileAtomic(path, doc.dump()));
        return path;
    }
};

TEST_F(AssetRange, AHugeTunedNumberIsReportedWithItsFileAndEntryAndTheDefaultStays) {
    struct Case {
        const char* table;
        const char* pointer;
        const char* entry;  // named in the reported line
        std::function<Loaded(const std::string& path)> load;
        // Expected value once the number is refused: the default of a freshly built object where
        // the loader keeps its defaults, or 0 where nothing usable should remain.
        double fallback;
    };
    // Wraps loaders that report through the log instead of a list. The capture has to exist before
    // `load` runs, and its texts are copied out before it ends with this scope.
    const auto logged = [](const std::function<double()>& load) {
        LogCapture log;
        Loaded out;
        out.value = load();
        for (const auto& line : log.lines()) out.lines.push_back(line.text);
        return out;
    };
    const std::vector<Case> cases{
        {"run/scene.json", "/xBound", "xBound",
         [](const std::string& path) {
             Loaded out;
             RunSceneValues values;
             RunSceneValues::Load(path, values, out.lines);
             out.value = values.xBound;
             return out;
         },
         RunSceneValues{}.xBound},
        {"run/scene.json", "/runningPoses/1/fieldOfView", "runningPoses[1].fieldOfView",
         [](const std::string& path) {
             Loaded out;
             RunSceneValues values;
             RunSceneValues::Load(path, values, out.lines);
             // `at(1)` also demands that the list of poses survives: one bad field must not drop
             // the pose that holds it.
             out.value = values.runningPoses.at(1).fieldOfView;
             return out;
         },
         CameraPose{}.fieldOfView},
        {"run/scene.json", "/hero/magnetRadius", "hero.magnetRadius",
         [](const std::string& path) {
             Loaded out;
             RunSceneValues values;
             RunSceneValues::Load(path, values, out.lines);
             out.value = values.magnetRadius;
             return out;
         },
         RunSceneValues{}.magnetRadius},
        {"pinball/table.json", "/ballRadius", "ballRadius",
         [](const std::string& path) {
             Loaded out;
             out.value = PinballTableConfig::Load(path, out.lines).ballRadius;
             return out;
         },
         PinballTableConfig{}.ballRadius},
        {"pinball/table.json", "/gravity/1", "gravity",
         [](const std::string& path) {
             Loaded out;
             // Element 1 of the JSON array is y. The report is expected under the name of the
             // whole vector, without an index.
             out.value = PinballTableConfig::Load(path, out.lines).gravity.y;
             return out;
         },
         PinballTableConfig{}.gravity.y},
        {"wheel/wheel.json", "/spinThreshold", "spinThreshold",
         [&](const std::string& path) { return logged([&] { return WheelContent::Load(path).spinThreshold; }); },
         WheelContent{}.spinThreshold},
        {"catalogue/tracks.json", "/0/bpm/0", "bpm[0]",
         [&](const std::string& path) {
             return logged([&] {
                 // The catalogue is parsed from four sources together. Only the tracks come from
                 // the edited copy; the other three are read as shipped, so they add no complaints
                 // of their own.
                 const auto shipped = [&](const char* name) {
                     return RewardCatalogue::Source{name, ReadFile(Shipped(std::string("catalogue/") + name)).value()};
                 };
                 RewardCatalogue::Sources sources{{"tracks.json", ReadFile(path).value()},
                                                  shipped("accessories.json"),
                                                  shipped("characters.json"),
                                                  shipped("coins.json")};
                 // The track itself must still be present; only its tempo falls back to 0.
                 return static_cast<double>(RewardCatalogue::Parse(sources).tracks.at(0)->bpm[0]);
             });
         },
         0.0},
        {"characters/fish.json", "/models/Characters~1fish/shapes/0/radius", "radius",
         [](const std::string& path) {
             Loaded out;
             CharacterLooks looks;
             // Read receives parsed JSON and no path, so the file name for its messages is passed
             // separately.
             looks.Read(json::parse(ReadFile(path).value()), "fish.json", out.lines);
             // Gives 1 if the model was kept and 0 if it was dropped, so the fallback of 0 means
             // that one bad radius refuses the whole model. In the case's pointer `~1` is the JSON
             // Pointer escape for a slash, which leads to this same key.
             out.value = static_cast<double>(looks.models.count("Characters/fish"));
             return out;
         },
         0.0},
        {"run/sheets/easy/group0/01-zigzag.json", "/blocks/0/position/0", "position",
         [this](const std::string& path) {
             Loaded out;
             std::string error;
             // A sheet loads whole or not at all: 1 for success, 0 for a refusal.
             out.value = SheetLoader::LoadFile(path, "01-zigzag.json", *Create("Templates"), error) ? 1 : 0;
             // The text is added even when it is empty, which is why the check of the shipped
             // files also accepts a single empty line.
             out.lines.push_back(error);
             return out;
         },
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + c.pointer);
        // The untouched table goes first as a control: if it loads without a report, a line seen
        // later comes from the edit. The message can read `lines[0]` because it is evaluated only
        // on failure, when the list is not empty.
        const Loaded shipped = c.load(Shipped(c.table));
        EXPECT_TRUE(shipped.lines.empty() || shipped.lines == std::vector<std::string>{""}) << shipped.lines[0];
        // Both values are finite as doubles but far beyond the largest float, about 3.4e38, so a
        // plain narrowing could not hold them. The two signs try both ends of the range.
        for (const double huge : {1e308, -1e308}) {
            const Loaded loaded = c.load(Edited(c.table, c.pointer, huge));
            const std::string file = std::filesystem::path(c.table).filename().string();
            // Counts the lines that hold both the file name and the entry. Exactly one is
            // required, so silence and a repeated report both fail, while unrelated lines do not
            // count.
            size_t naming = 0;
            for (const auto& line : loaded.lines)
                naming += line.find(file) != std::string::npos && line.find(c.entry) != std::string::npos;
            EXPECT_EQ(naming, 1u) << ::testing::PrintToString(loaded.lines);
            EXPECT_EQ(loaded.value, c.fallback);
        }
    }
}

TEST_F(AssetRange, ABlockFieldOutsideItsRangeIsRefusedLikeOneOfTheWrongType) {
    struct Case {
        const char* entry;
        const char* error;
    };
    // A wrong range and a wrong type share the form "expected ..., found ...": `onTime` -1 has the
    // right type but lies below 0, while `startRaised` 1 is a number where a boolean belongs. A
    // bad number inside a `spinMovement` key is reported as a malformed key instead.
    const std::vector<Case> cases{
        {R"({"kind": "Wall", "spinRate": 1e308})", "spinRate: expected a number from -90 to 90, found 1e+308"},
        {R"({"kind": "Fan", "bladeCount": 0})", "bladeCount: expected a whole number from 1 to 16, found 0"},
        {R"({"kind": "Fan", "spinMovement": [[0, 1], [1e308, 2]]})", "spinMovement: each key is [time, value]"},
        {R"({"kind": "ElectricGate", "onTime": -1})", "onTime: expected a number from 0 to 3600, found -1"},
        {R"({"kind": "Mole", "startRaised": 1})", "startRaised: expected true or false, found 1"},
    };
    for (const Case& c : cases) {
        const json entry = json::parse(c.entry);
        const BlockKind* kind = BlockRegistry::Find(entry["kind"].get<std::string>());
        // An assertion that ends the test, since the next line dereferences the kind.
        ASSERT_NE(kind, nullptr);
        ObstacleBlock* block = kind->addComponent(*Create("Template"));
        std::string error;
        EXPECT_FALSE(kind->readParameters(entry, *block, error)) << c.entry;
        // Only the start of the message is compared, so a reader may append further detail.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

}  // namespace
}  // namespace zk

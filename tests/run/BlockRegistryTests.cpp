/*
 * Checks the registry that maps a block's name or category number to the functions that build and
 * configure it. A kind's prefab makes the playable object, its addComponent puts a bare block on
 * an inactive template, and its readParameters fills that template from a sheet's JSON entry or
 * returns false with an error text. Most tests follow that path: find the kind, make a template,
 * parse an entry, then inspect the block or the message.
 */
#include "run/BlockRegistry.h"
#include "run/Fan.h"
#include "run/Mole.h"
#include "run/ObstacleBlock.h"
#include "run/Wall.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace zk {
namespace {

class BlockRegistryTest : public testing::EngineTest {
protected:
    // Makes a block that only carries field values: the object is switched off before the
    // component is added, so the block is never active. The kind must be registered, since the
    // lookup is dereferenced unchecked, and T must match what the kind adds, or the cast yields
    // null.
    template <typename T = ObstacleBlock>
    T* TemplateOf(const char* kind) {
        GameObject* object = Create(std::string(kind) + " template");
        object->SetActive(false);
        return dynamic_cast<T*>(BlockRegistry::Find(kind)->addComponent(*object));
    }
};

TEST_F(BlockRegistryTest, EveryCategoryHasOneKindAndItsBlocksKnowTheirCategory) {
    std::set<std::string> names;
    for (int category = 0; category < BLOCK_CATEGORY_COUNT; ++category) {
        SCOPED_TRACE(BLOCK_CATEGORY_NAMES[static_cast<size_t>(category)]);
        const BlockKind* kind = BlockRegistry::ForCategory(category);
        if (category == 15) continue;  // the tutorial's blocker registers itself from its own folder
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->category, category);
        // Compares addresses, so both lookups must lead to the same stored entry and not to equal
        // copies.
        EXPECT_EQ(BlockRegistry::Find(kind->name), kind);
        EXPECT_TRUE(names.insert(kind->name).second) << kind->name << " twice";

        // A block can come from the prefab or from addComponent, and each path has to set the
        // category itself, so both are checked.
        GameObject* pooled = Instantiate(kind->prefab, kind->name);
        auto* block = pooled->GetComponent<ObstacleBlock>();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->category, category);
        EXPECT_EQ(TemplateOf(kind->name.c_str())->category, category);
    }
    // A beginning of "Wall" must not match, and the count, one past the last category, must give
    // null rather than read beyond the end.
    EXPECT_EQ(BlockRegistry::Find("Wal"), nullptr);
    EXPECT_EQ(BlockRegistry::ForCategory(BLOCK_CATEGORY_COUNT), nullptr);
}

TEST_F(BlockRegistryTest, SheetFieldsLandOnTheBlockAndLoaderKeysAreLeftAlone) {
    auto* fan = TemplateOf<Fan>("Fan");
    // The keys kind, position, rotation and scale belong to the sheet loader. The reader has to
    // let them pass without storing them or reporting them as unknown fields.
    const auto entry = nlohmann::json::parse(R"({"kind": "Fan", "position": [0, 1, 0], "rotation": [0, 0, 0],
        "scale": [-1, 1, 1], "bladeCount": 5, "spinRate": 1.5, "useCurveForRate": false,
        "spinMovement": {"keys": [[0, 0], [2, 90]], "wrap": "PingPong"}})");
    std::string error;
    ASSERT_TRUE(BlockRegistry::Find("Fan")->readParameters(entry, *fan, error)) << error;
    EXPECT_EQ(fan->bladeCount, 5);
    EXPECT_FLOAT_EQ(fan->spinRate, 1.5f);
    EXPECT_FALSE(fan->useCurveForRate);
    EXPECT_EQ(fan->spinMovement.wrap(), AnimationCurve::Wrap::PingPong);
    EXPECT_FLOAT_EQ(fan->spinMovement.Evaluate(2), 90.0f);
    // Ping-pong mirrors time 3 around the last key at 2, giving time 1, which lies midway between
    // the values 0 and 90.
    EXPECT_FLOAT_EQ(fan->spinMovement.Evaluate(3), 45.0f) << "ping-pong half way back";

    auto* mole = TemplateOf<Mole>("Mole");
    ASSERT_TRUE(BlockRegistry::Find("Mole")->readParameters(nlohmann::json::parse(R"({"kind": "Mole"})"), *mole, error));
    // Compared with a freshly constructed Mole instead of a number, so the check survives a change
    // of the default.
    EXPECT_FLOAT_EQ(mole->changeFrequency, Mole().changeFrequency) << "absent fields keep the kind's default";
}

TEST_F(BlockRegistryTest, BadSheetFieldsAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* kind;
        const char* entry;
        const char* error;
    };
    // Field names are case-sensitive and belong to a kind: spinRate is known to Wall, but spinrate
    // is not, and Coin refuses even the correct spelling.
    const Case cases[] = {
        {"Wall", R"({"spinRate": "fast"})", "spinRate: expected a number"},
        {"Wall", R"({"spinrate": 3})", "unknown field \"spinrate\""},
        {"Coin", R"({"spinRate": 3})", "unknown field \"spinRate\""},
        {"Fan", R"({"bladeCount": 2.5})", "bladeCount: expected a whole number"},
        {"Fan", R"({"useCurveForRate": 1})", "useCurveForRate: expected true or false"},
        {"Fan", R"({"spinMovement": [[0, 1], [0, 2]]})", "spinMovement: key times must increase"},
        {"Fan", R"({"spinMovement": [[0, 1, 2]]})", "spinMovement: each key is [time, value] or [time, value, inTangent, outTangent]"},
        {"Fan", R"({"spinMovement": []})", "spinMovement: expected a list of keys"},
        {"Fan", R"({"spinMovement": {"keys": [[0, 1]], "wrap": "Bounce"}})", "spinMovement: wrap must be"},
        {"Mole", R"({"startRaised": "yes"})", "startRaised: expected true or false"},
        {"ElectricGate", R"({"offTime": null})", "offTime: expected a number"},
        {"Lines", R"([1, 2])", "the entry is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.entry);
        const BlockKind* kind = BlockRegistry::Find(c.kind);
        // Fatal, because both the call below and TemplateOf dereference the kind.
        ASSERT_NE(kind, nullptr);
        std::string error;
        // Each case gets a new template, so values read before a refusal cannot carry over into
        // the next one.
        EXPECT_FALSE(kind->readParameters(nlohmann::json::parse(c.entry), *TemplateOf(c.kind), error));
        // Searches for a fragment, since some messages go on after the expected part, as the one
        // about wrap does.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(BlockRegistryTest, ParametersForAnotherKindAreRefused) {
    std::string error;
    // The empty entry has no field to complain about, so the refusal can only come from the
    // block's actual type, which the reader must check at run time.
    EXPECT_FALSE(BlockRegistry::Find("Wall")->readParameters(nlohmann::json::object(), *TemplateOf("Fan"), error));
    EXPECT_EQ(error, "the block is not a Wall");
}

TEST_F(BlockRegistryTest, AFolderOutsideTheRunCanRegisterTheTutorialCategory) {
    // Kept across both registrations below to show that adding or replacing a kind leaves existing
    // entries at their address; code holding a BlockKind pointer depends on that.
    const BlockKind* wall = BlockRegistry::Find("Wall");
    BlockKind blocker;
    blocker.name = "TestBlocker";
    blocker.category = 15;
    blocker.prefab = [](GameObject& root) { root.AddComponent<ObstacleBlock>()->category = 15; };
    BlockRegistry::Register(blocker);
    ASSERT_NE(BlockRegistry::ForCategory(15), nullptr);
    EXPECT_EQ(BlockRegistry::ForCategory(15)->name, "TestBlocker");
    blocker.category = 15;
    // The empty prefab marks the second registration, so the lookup below can tell which of the
    // two is stored.
    blocker.prefab = {};
    BlockRegistry::Register(blocker);
    EXPECT_FALSE(BlockRegistry::Find("TestBlocker")->prefab) << "registering a name again replaces it";
    EXPECT_EQ(BlockRegistry::Find("Wall"), wall) << "earlier kinds stay where they were";
}

}  // namespace
}  // namespace zk

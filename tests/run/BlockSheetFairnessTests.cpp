#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/BlockRegistry.h"
#include "run/ObstacleBlock.h"
#include "run/SideLift.h"
#include "tests/support/EngineTest.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

namespace zk {
namespace {

using nlohmann::json;

constexpr float X_BOUND = 2.5f;
constexpr float HERO_RADIUS = 0.32f + 0.02f;
constexpr float DT = 1.0f / 60.0f;
constexpr float CELL = 0.1f;
constexpr int CELLS = static_cast<int>(2 * X_BOUND / CELL) + 1;
/// How long a player may hang in the gap below a sheet, releasing and pressing, before going in.
constexpr float LONGEST_WAIT = 3.0f;

/// A deadly box as it stood on one frame: centre and the half-extent vector along each of its axes.
struct DeadlyBox {
    Vec3 center;
    std::array<Vec3, 3> halfAxes;
    /// Half the height of its world bounds, to skip it quickly for rows far above or below.
    float halfHeight = 0;
};

void CollectDeadly(const GameObject& object, std::vector<DeadlyBox>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        auto* box = dynamic_cast<BoxCollider*>(component.get());
        if (!box || !box->enabled() || box->isTrigger() || !object.CompareTag("Obstacle")) continue;
        const Mat4& m = object.transform().localToWorldMatrix();
        DeadlyBox d{Vec3(m * Vec4(box->center(), 1)), {}};
        for (int i = 0; i < 3; ++i) {
            d.halfAxes[static_cast<size_t>(i)] = Vec3(m[i]) * (box->size()[i] * 0.5f);
            d.halfHeight += std::fabs(d.halfAxes[static_cast<size_t>(i)].y);
        }
        out.push_back(d);
    }
    for (size_t i = 0; i < object.childCount(); ++i) CollectDeadly(*object.GetChild(i), out);
}

bool Touches(const std::vector<DeadlyBox>& boxes, Vec3 hero) {
    for (const DeadlyBox& b : boxes) {
        if (std::fabs(hero.y - b.center.y) > b.halfHeight + HERO_RADIUS) continue;
        Vec3 closest = b.center;
        const Vec3 d = hero - b.center;
        for (const Vec3& half : b.halfAxes) {
            const float extent = glm::length(half);
            if (extent < 1e-6f) continue;
            const Vec3 axis = half / extent;
            closest += axis * std::clamp(glm::dot(d, axis), -extent, extent);
        }
        const Vec3 gap = hero - closest;
        if (glm::dot(gap, gap) < HERO_RADIUS * HERO_RADIUS) return true;
    }
    return false;
}

struct SheetFile {
    std::string path;
    std::string tier;
    json document;
};

std::vector<SheetFile> RegularSheets() {
    std::vector<SheetFile> out;
    const std::filesystem::path root = testing::SourceAssetsDir() + "/run/sheets";
    for (const char* tier : {"easy", "medium", "hard", "portal", "powerup"}) {
        if (!std::filesystem::exists(root / tier)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / tier)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            out.push_back({entry.path().lexically_relative(root).string(), tier, json::parse(in, nullptr, false)});
        }
    }
    std::sort(out.begin(), out.end(), [](const SheetFile& a, const SheetFile& b) { return a.path < b.path; });
    return out;
}

/// Plays one sheet against a hero that may wait below it, then climbs straight through at a fixed
/// speed, moving sideways at will but never through an obstacle: the layout is fair if some wait
/// gets it through whenever it arrives.
class SheetFairnessTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<PhysicsSystem>());
    }

    /// Builds the sheet's blocks as a live sheet would (pose, then parameters, then activation).
    GameObject* Build(const json& document, bool& hasLift) {
        GameObject* sheet = Create("Sheet");
        GameObject* templates = Create("Templates");
        templates->SetActive(false);
        hasLift = false;
        for (const json& entry : document["blocks"]) {
            const BlockKind* kind = BlockRegistry::Find(entry["kind"].get<std::string>());
            if (!kind) continue;
            hasLift = hasLift || kind->name == "SideLift";
            GameObject* templateObject = templates->AddChild(kind->name);
            ObstacleBlock* source = kind->addComponent(*templateObject);
            std::string error;
            EXPECT_TRUE(kind->readParameters(entry, *source, error)) << error;
            GameObject* block = Instantiate(kind->prefab, kind->name, sheet);
            block->SetActive(false);
            auto vec = [&](const char* key, Vec3 fallback) {
                return entry.contains(key) ? Vec3(entry[key][0].get<float>(), entry[key][1].get<float>(), entry[key][2].get<float>())
                                           : fallback;
            };
            block->transform().SetLocalPosition(vec("position", Vec3(0)));
            block->transform().SetLocalEulerAngles(vec("rotation", Vec3(0)));
            block->transform().SetLocalScale(vec("scale", Vec3(1)));
            block->GetComponent<ObstacleBlock>()->Setup(*source);
            block->SetActive(true);
        }
        return sheet;
    }

    /// The sheet's deadly boxes on each frame from activation, with a stand-in hero at `heroY(frame)`
    /// so that side lifts see it coming.
    std::vector<std::vector<DeadlyBox>> Record(const json& document, int frames, const std::function<float(int)>& heroY) {
        bool hasLift = false;
        GameObject* sheet = Build(document, hasLift);
        GameObject* hero = Create("Hero");
        hero->SetTag("Player");
        auto* body = hero->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        hero->AddComponent<SphereCollider>()->SetRadius(0.38f);
        std::vector<std::vector<DeadlyBox>> record(static_cast<size_t>(frames));
        for (int f = 0; f < frames; ++f) {
            hero->transform().SetPosition(Vec3(0, heroY ? heroY(f) : -50.0f, 0));
            Step(1, DT);
            CollectDeadly(*sheet, record[static_cast<size_t>(f)]);
        }
        GameObject::Destroy(sheet);
        GameObject::Destroy(hero);
        Step();
        return record;
    }

    /// Whether the layout lets the hero through at every speed, whenever it arrives; `why` says where not.
    bool IsFair(const json& document, const std::vector<float>& speeds, std::string& why) {
        const float height = document["height"].get<float>();
        bool hasLift = false;
        for (const json& entry : document["blocks"]) hasLift = hasLift || entry["kind"] == "SideLift";

        const std::vector<float> arrivals = {0.0f, 0.7f, 1.4f, 2.1f};
        const int waitFrames = static_cast<int>(LONGEST_WAIT / DT);
        const int lastEntry = static_cast<int>(arrivals.back() / DT) + waitFrames;
        for (float speed : speeds) {
            const int climbFrames = static_cast<int>((height + 2.0f) / (speed * DT)) + 2;
            std::optional<std::vector<std::vector<DeadlyBox>>> shared;
            std::map<int, bool> passes;
            auto passesAt = [&](int entryFrame) {
                auto found = passes.find(entryFrame);
                if (found != passes.end()) return found->second;
                bool through = false;
                if (hasLift) {
                    // A lift moves for the hero in front of it: replay the sheet for each try.
                    const auto record = Record(document, entryFrame + climbFrames, [&](int f) {
                        return f < entryFrame ? -50.0f : -1.0f + speed * DT * static_cast<float>(f - entryFrame);
                    });
                    through = Passes(record, entryFrame, speed, height);
                } else {
                    if (!shared) shared = Record(document, lastEntry + climbFrames, {});
                    through = Passes(*shared, entryFrame, speed, height);
                }
                passes[entryFrame] = through;
                return through;
            };
            // Arrivals spread over the hazards' cycles (every hazard here repeats within three seconds);
            // tries go every fifth of a second.
            for (float arrival : arrivals) {
                const int first = static_cast<int>(arrival / DT) / 12 * 12;
                bool through = false;
                for (int entryFrame = first; entryFrame <= first + waitFrames && !through; entryFrame += 12)
                    through = passesAt(entryFrame);
                if (!through) {
                    why = fmt::format("no way through at climbing speed {} arriving {} s in", speed, arrival);
                    return false;
                }
            }
        }
        return true;
    }

    /// Whether a hero climbing at `speed` from one unit below the sheet, starting on frame `entry`,
    /// finds a way through the recorded frames.
    static bool Passes(const std::vector<std::vector<DeadlyBox>>& record, int entry, float speed, float height) {
        std::vector<bool> reach(CELLS, true);
        for (int f = entry;; ++f) {
            const float y = -1.0f + speed * DT * static_cast<float>(f - entry);
            if (y > height + 1.0f) return true;
            if (f >= static_cast<int>(record.size())) return false;
            std::vector<bool> free(CELLS);
            for (int c = 0; c < CELLS; ++c)
                free[static_cast<size_t>(c)] = !Touches(record[static_cast<size_t>(f)], Vec3(-X_BOUND + CELL * c, y, 0));
            // Sideways moves are quick but cannot cross an obstacle: a free run of cells is reachable as a
            // whole when any of its cells was reachable a frame ago.
            std::vector<bool> next(CELLS, false);
            bool any = false;
            for (int start = 0; start < CELLS;) {
                if (!free[static_cast<size_t>(start)]) {
                    ++start;
                    continue;
                }
                int end = start;
                bool touched = false;
                for (; end < CELLS && free[static_cast<size_t>(end)]; ++end)
                    if (reach[static_cast<size_t>(end)]) touched = true;
                for (int c = start; c < end; ++c) next[static_cast<size_t>(c)] = touched;
                any = any || touched;
                start = end;
            }
            if (!any) return false;
            reach = std::move(next);
        }
    }
};

/// Climbing speeds (3 × target speed) at the lowest and highest speed step that draws each tier;
/// hard sheets, drawn at every step from 6 on, are also checked at step 15 (a long run).
const std::map<std::string, std::vector<float>> TIER_SPEEDS = {{"easy", {6.75f, 8.55f}},
                                                               {"medium", {7.65f, 10.8f}},
                                                               {"hard", {9.45f, 12.15f, 15.0f}},
                                                               {"portal", {6.75f, 12.15f}},
                                                               {"powerup", {6.75f, 12.15f}}};

TEST_F(SheetFairnessTest, TheCheckTellsAFairLayoutFromAnUnfairOne) {
    struct Case {
        const char* blocks;
        bool fair;
    };
    const Case cases[] = {
        {R"([{"kind": "Wall", "position": [-1, 3, 0], "scale": [1.5, 1, 1], "spinRate": 0}])", true},
        {R"([{"kind": "Wall", "position": [0, 3, 0], "scale": [2.6, 1, 1], "spinRate": 0}])", false},
        {R"([{"kind": "Wall", "position": [-1.5, 3, 0], "scale": [1, 1, 1], "spinRate": 0},
             {"kind": "Wall", "position": [1.2, 3, 0], "scale": [1, 1, 1], "spinRate": 0}])",
         false},
        {R"([{"kind": "ElectricGate", "position": [0, 3, 0], "onTime": 1, "offTime": 2}])", true},
        {R"([{"kind": "ElectricGate", "position": [0, 3, 0], "onTime": 1000, "offTime": 0.1}])", false},
        {R"([{"kind": "Thwomp", "position": [0, 3, 0]}])", true},
        // A door between two walls: fair only because it slides aside as the hero comes.
        {R"([{"kind": "Wall", "position": [-2, 3, 0], "scale": [0.5, 1, 1], "spinRate": 0},
             {"kind": "Wall", "position": [2, 3, 0], "scale": [0.5, 1, 1], "spinRate": 0},
             {"kind": "SideLift", "position": [0, 3, 0], "startPosY": 3, "limitPosY": 3, "limitPosX": -1.3, "moveDuration": 0.3}])",
         true},
        {R"([{"kind": "Wall", "position": [-2, 3, 0], "scale": [0.5, 1, 1], "spinRate": 0},
             {"kind": "Wall", "position": [2, 3, 0], "scale": [0.5, 1, 1], "spinRate": 0},
             {"kind": "SideLift", "position": [0, 3, 0], "startPosY": 3, "limitPosY": 3, "limitPosX": 0, "moveDuration": 0.3}])",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks);
        const json document = {{"sheetName", "T"}, {"height", 6.0}, {"blocks", json::parse(c.blocks)}};
        std::string why;
        EXPECT_EQ(IsFair(document, TIER_SPEEDS.at("easy"), why), c.fair) << why;
    }
}

TEST_F(SheetFairnessTest, EveryShippedSheetHasAWayThroughAtTheSpeedsItsTierIsDrawnAt) {
    const auto sheets = RegularSheets();
    ASSERT_GE(sheets.size(), 30u);
    for (const SheetFile& file : sheets) {
        SCOPED_TRACE(file.path);
        ASSERT_TRUE(file.document.is_object());
        const float height = file.document["height"].get<float>();
        for (const json& entry : file.document["blocks"]) {
            const auto& p = entry["position"];
            EXPECT_LE(std::fabs(p[0].get<float>()), X_BOUND) << entry.dump();
            EXPECT_GE(p[1].get<float>(), 0.0f) << entry.dump();
            EXPECT_LE(p[1].get<float>(), height) << entry.dump();
        }
        std::string why;
        EXPECT_TRUE(IsFair(file.document, TIER_SPEEDS.at(file.tier), why)) << why;
    }
}

}  // namespace
}  // namespace zk

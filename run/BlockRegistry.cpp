/*
 * Keeps the table that leads from a block kind's name or category to the functions that build it,
 * read its sheet fields and add its bare component. MakeKind hides each component type inside
 * closures, so callers handle only BlockKind and ObstacleBlock. The built-in kinds are made on the
 * first call to any registry method; Register then replaces an entry or appends one to the same
 * table. Lookups scan in table order and return the first match.
 */
#include "run/BlockRegistry.h"

#include "run/BlockFields.h"
#include "run/BlockPrefabs.h"
#include "run/Boost.h"
#include "run/BumperBlock.h"
#include "run/Coin.h"
#include "run/ElectricGate.h"
#include "run/Fan.h"
#include "run/Field.h"
#include "run/Lines.h"
#include "run/Magnet.h"
#include "run/Mole.h"
#include "run/Portal.h"
#include "run/Shield.h"
#include "run/SideLift.h"
#include "run/Spinner.h"
#include "run/SpinningElectricGate.h"
#include "run/Thwomp.h"
#include "run/Wall.h"

#include <deque>

namespace zk {

namespace {

// A plain function pointer, so the lambdas passed from BuildKinds must capture nothing. Null means
// the kind has no fields of its own.
template <typename T>
using Reader = void (*)(BlockFields&, T&);

/// One kind's table entry: its component type, category, model and the fields a sheet may set.
template <typename T>
BlockKind MakeKind(const std::string& name, int category, Prefab prefab, Reader<T> read) {
    BlockKind kind;
    kind.name = name;
    kind.category = category;
    kind.prefab = std::move(prefab);
    // The closure outlives this call, so it copies name and read instead of referring to them.
    kind.readParameters = [name, read](const nlohmann::json& entry, ObstacleBlock& block, std::string& error) {
        // A block of another type is turned away before any field is read. A derived type passes:
        // a SpinningElectricGate is accepted by the ElectricGate reader.
        auto* typed = dynamic_cast<T*>(&block);
        if (!typed) {
            error = "the block is not a " + name;
            return false;
        }
        BlockFields fields(entry, error);
        if (read) read(fields, *typed);
        // Finish runs even without a reader, so its verdict decides the result for kinds such as
        // Coin too.
        return fields.Finish();
    };
    kind.addComponent = [category](GameObject& object) -> ObstacleBlock* {
        T* block = object.AddComponent<T>();
        // The prefab builders set the category from their own literals, so the number given to
        // MakeKind must match the one in the kind's builder.
        block->category = category;
        return block;
    };
    return kind;
}

// The sane ranges of the blocks' fields; a value far outside them can only be a slip of the pen.
constexpr float MAX_SPIN_RATE = 90.0f;  // degrees per rendered frame
constexpr float MAX_SECONDS = 3600.0f;
// The floor for moveDuration and changeFrequency, which must not be zero; waits such as onTime and
// delayDuration may be.
constexpr float MIN_DURATION = 0.01f;
constexpr float MAX_DISTANCE = 100.0f;

// Takes the base type, so Wall, Field and Spinner each wrap it in a lambda: a Reader<Wall> cannot
// point at a function taking SpinningBlock&. Negative rates are accepted as well as positive ones.
void ReadSpin(BlockFields& f, SpinningBlock& b) { f.Float("spinRate", b.spinRate, -MAX_SPIN_RATE, MAX_SPIN_RATE); }

void ReadGate(BlockFields& f, ElectricGate& b) {
    f.Float("onTime", b.onTime, 0.0f, MAX_SECONDS);
    f.Float("offTime", b.offTime, 0.0f, MAX_SECONDS);
    f.Float("startTime", b.startTime, 0.0f, MAX_SECONDS);
}

// Category 15 has no entry here, so ForCategory(15) returns null until a kind is registered for
// it.
std::deque<BlockKind> BuildKinds() {
    std::deque<BlockKind> kinds;
    kinds.push_back(MakeKind<Coin>("Coin", 0, BuildCoinBlock, nullptr));
    kinds.push_back(MakeKind<Wall>("Wall", 1, BuildWallBlock, [](BlockFields& f, Wall& b) { ReadSpin(f, b); }));
    kinds.push_back(MakeKind<Portal>("Portal", 2, BuildPortalBlock, nullptr));
    kinds.push_back(MakeKind<SideLift>("SideLift", 3, BuildSideLiftBlock, [](BlockFields& f, SideLift& b) {
        f.Float("startPosX", b.startPosX, -MAX_DISTANCE, MAX_DISTANCE);
        f.Float("limitPosX", b.limitPosX, -MAX_DISTANCE, MAX_DISTANCE);
        f.Float("startPosY", b.startPosY, -MAX_DISTANCE, MAX_DISTANCE);
        f.Float("limitPosY", b.limitPosY, -MAX_DISTANCE, MAX_DISTANCE);
        f.Float("moveDuration", b.moveDuration, MIN_DURATION, MAX_SECONDS);
    }));
    kinds.push_back(MakeKind<Thwomp>("Thwomp", 4, BuildThwompBlock, [](BlockFields& f, Thwomp& b) {
        f.Float("speed", b.speed, 0.0f, MAX_DISTANCE);
        // The offset may be negative, unlike the gates' startTime.
        f.Float("offset", b.offset, -MAX_SECONDS, MAX_SECONDS);
    }));
    kinds.push_back(MakeKind<Field>("Field", 5, BuildFieldBlock, [](BlockFields& f, Field& b) { ReadSpin(f, b); }));
    kinds.push_back(MakeKind<Spinner>("Spinner", 6, BuildSpinnerBlock, [](BlockFields& f, Spinner& b) { ReadSpin(f, b); }));
    kinds.push_back(MakeKind<BumperBlock>("BumperBlock", 7, BuildBumperBlock, nullptr));
    kinds.push_back(MakeKind<ElectricGate>("ElectricGate", 8, BuildElectricGateBlock, ReadGate));
    kinds.push_back(MakeKind<SpinningElectricGate>("SpinningElectricGate", 9, BuildSpinningElectricGateBlock,
                                                   [](BlockFields& f, SpinningElectricGate& b) {
                                                       // Both reads share one BlockFields, so the gate's
                                                       // fields and the spin rate are judged together by a
                                                       // single Finish.
                                                       ReadGate(f, b);
                                                       f.Float("spinRate", b.spinRate, -MAX_SPIN_RATE, MAX_SPIN_RATE);
                                                   }));
    kinds.push_back(MakeKind<Mole>("Mole", 10, BuildMoleBlock, [](BlockFields& f, Mole& b) {
        f.Bool("startRaised", b.startRaised);
        f.Float("changeFrequency", b.changeFrequency, MIN_DURATION, MAX_SECONDS);
    }));
    kinds.push_back(MakeKind<Lines>("Lines", 11, BuildLinesBlock, [](BlockFields& f, Lines& b) {
        f.Float("maxChildPosX", b.maxChildPosX, -MAX_DISTANCE, MAX_DISTANCE);
        f.Float("moveDuration", b.moveDuration, MIN_DURATION, MAX_SECONDS);
        f.Float("delayDuration", b.delayDuration, 0.0f, MAX_SECONDS);
    }));
    kinds.push_back(MakeKind<Boost>("Boost", 12, BuildBoostBlock, nullptr));
    kinds.push_back(MakeKind<Shield>("Shield", 13, BuildShieldBlock, nullptr));
    kinds.push_back(MakeKind<Magnet>("Magnet", 14, BuildMagnetBlock, nullptr));
    kinds.push_back(MakeKind<Fan>("Fan", 16, BuildFanBlock, [](BlockFields& f, Fan& b) {
        f.Int("bladeCount", b.bladeCount, 1, Fan::MAX_BLADES);
        f.Float("spinRate", b.spinRate, -MAX_SPIN_RATE, MAX_SPIN_RATE);
        f.Bool("useCurveForRate", b.useCurveForRate);
        f.Curve("spinMovement", b.spinMovement);
    }));
    return kinds;
}

// A deque, so adding a kind leaves the pointers handed out by Find valid.
std::deque<BlockKind>& Kinds() {
    // Built on first use, so a Register call made during another file's static initialisation
    // still finds the built-in kinds in place.
    static std::deque<BlockKind> kinds = BuildKinds();
    return kinds;
}

}  // namespace

// The match is exact, including case; an unknown name gives null.
const BlockKind* BlockRegistry::Find(std::string_view kind) {
    for (const BlockKind& k : Kinds())
        if (k.name == kind) return &k;
    return nullptr;
}

// Categories are not checked for duplicates: a kind registered under a new name with a category
// already taken stays hidden here behind the earlier entry.
const BlockKind* BlockRegistry::ForCategory(int category) {
    for (const BlockKind& k : Kinds())
        if (k.category == category) return &k;
    return nullptr;
}

void BlockRegistry::Register(BlockKind kind) {
    auto& kinds = Kinds();
    for (BlockKind& k : kinds) {
        if (k.name == kind.name) {
            // Assigning in place keeps the entry's address, so pointers handed out earlier now
            // read the new kind.
            k = std::move(kind);
            return;
        }
    }
    kinds.push_back(std::move(kind));
}

}  // namespace zk

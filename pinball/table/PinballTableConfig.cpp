/*
 * Produces the table's layout by laying a JSON file over a complete built-in table. Load and Parse
 * both start from Defaults, so a file needs to name only what it changes, and an unreadable one
 * still yields a playable table. Small reader functions handle one kind of element each, pass the
 * allowed range along with each number and add problems to a shared error list instead of
 * stopping. Single values are changed in place, whereas lists such as walls or flippers are
 * replaced as a whole.
 */
#include "pinball/table/PinballTableConfig.h"

#include "customisation/ColorThemes.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zk {

namespace {

using nlohmann::json;

// Splits 0xrrggbb into bytes; each cast keeps the lowest eight bits. 0x2f9e5b gives red 0x2f,
// green 0x9e and blue 0x5b.
Color Hex(uint32_t rgb) {
    return Color::FromBytes(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// The table is some tens of units across; a point or scale beyond this can only be a slip of the pen.
constexpr float MAX_TABLE_DISTANCE = 1000.0f;
constexpr auto REQUIRED = JsonReader::Presence::Required;
constexpr size_t MAX_NAME_BYTES = 256;

// Returns whether a point was read, so that callers can refuse an element lacking a required one;
// for optional points the result may be ignored.
bool Point(const JsonReader& read, const json& o, const char* key, Vec2& out,
           JsonReader::Presence presence = JsonReader::Presence::Optional) {
    return read.Read(o, key, out, -MAX_TABLE_DISTANCE, MAX_TABLE_DISTANCE, presence);
}

void Point3(const JsonReader& read, const json& o, const char* key, Vec3& out) {
    read.Read(o, key, out, -MAX_TABLE_DISTANCE, MAX_TABLE_DISTANCE);
}

void Colors(const JsonReader& read, const json& doc, const char* key, std::array<Color, 4>& out) {
    const json* list = read.Array(doc, key);
    if (!list) return;
    // A list of the wrong length is reported and dropped whole, so the four colours never come
    // partly from a list whose order is in doubt.
    if (list->size() != out.size()) return read.Fail(key, "four colours \"#rrggbb\" (green, yellow, red, multi)", list);
    for (size_t i = 0; i < out.size(); ++i) read.In(key).At(i).HexColor((*list)[i], out[i]);
}

/// A list of objects; each element that is not an object, or that `readOne` refuses, is reported and skipped.
template <typename T, typename Fn>
void List(const JsonReader& read, const json& doc, const char* key, std::vector<T>& out, Fn readOne) {
    // With no list to read, `out` keeps the built-in elements. An empty list is different: it
    // replaces them with nothing.
    const json* list = read.Array(doc, key);
    if (!list) return;
    std::vector<T> kept;
    for (size_t i = 0; i < list->size(); ++i) {
        const JsonReader at = read.In(key).At(i);
        if (!(*list)[i].is_object()) {
            at.Fail("", "an object", &(*list)[i]);
            continue;
        }
        // Each element starts from its type's own defaults, not from the built-in element at the
        // same index.
        T item{};
        if (readOne(at, (*list)[i], item)) kept.push_back(std::move(item));
    }
    // Happens even if every element was refused, so a list full of mistakes ends up empty instead
    // of falling back to the built-in one.
    out = std::move(kept);
}

// Refuses a wall without two distinct end points, because its direction and length are derived
// from them. It may already have written to `w` by then, so a caller that gets false must discard
// the value.
bool Wall(const JsonReader& read, const json& o, TableWall& w) {
    const bool from = Point(read, o, "from", w.from, REQUIRED);
    // "to" is read before the result for "from" is tested, so a wall lacking both gets both
    // reported in one go.
    if (!Point(read, o, "to", w.to, REQUIRED) || !from) return false;
    read.Read(o, "thickness", w.thickness, 0.05f, 5.0f);
    read.Read(o, "bounce", w.bounce, 0.0f, 1.5f);
    if (glm::length(w.to - w.from) < 1e-3f) {
        read.Fail("", "\"from\" and \"to\" are the same point");
        return false;
    }
    return true;
}

bool Arc(const JsonReader& read, const json& o, TableArc& a) {
    const bool center = Point(read, o, "center", a.center, REQUIRED);
    if (!read.Read(o, "radius", a.radius, 0.1f, 50.0f, REQUIRED) || !center) return false;
    read.Read(o, "from", a.fromDegrees, -720.0f, 720.0f);
    read.Read(o, "to", a.toDegrees, -720.0f, 720.0f);
    // At least 1, because the table builder divides the arc's angle by this count.
    read.Read(o, "segments", a.segments, 1, 64);
    read.Read(o, "thickness", a.thickness, 0.05f, 5.0f);
    read.Read(o, "bounce", a.bounce, 0.0f, 1.5f);
    return true;
}

bool Post(const JsonReader& read, const json& o, TablePost& p) {
    if (!Point(read, o, "position", p.position, REQUIRED)) return false;
    read.Read(o, "radius", p.radius, 0.05f, 5.0f);
    read.Read(o, "kick", p.kick, 0.0f, 40.0f);
    return true;
}

// The side is settled first, since the default name depends on it. A missing side or pivot, or
// hinge limits in the wrong order, refuses the flipper; other values are optional.
bool Flipper(const JsonReader& read, const json& o, FlipperConfig& f) {
    std::string side;
    if (!read.Read(o, "side", side, MAX_NAME_BYTES, REQUIRED)) return false;
    if (side != "left" && side != "right") {
        // Indexing a const object needs the key to exist, which the successful required read above
        // guarantees.
        read.Fail("side", "\"left\" or \"right\"", &o["side"]);
        return false;
    }
    if (!Point(read, o, "pivot", f.pivot, REQUIRED)) return false;
    f.left = side == "left";
    // Set before the optional name is read, so a flipper without one is still named after its
    // side.
    f.name = f.left ? "Left Flipper" : "Right Flipper";
    read.Read(o, "name", f.name, MAX_NAME_BYTES);
    read.Read(o, "length", f.length, 0.3f, 10.0f);
    read.Read(o, "baseRadius", f.baseRadius, 0.05f, 2.0f);
    read.Read(o, "tipRadius", f.tipRadius, 0.05f, 2.0f);
    read.Read(o, "restAngle", f.restAngle, -90.0f, 90.0f);
    read.Read(o, "restPosition", f.restPosition, -180.0f, 180.0f);
    read.Read(o, "pressedPosition", f.pressedPosition, -180.0f, 180.0f);
    read.Read(o, "limitMin", f.limitMin, -180.0f, 180.0f);
    read.Read(o, "limitMax", f.limitMax, -180.0f, 180.0f);
    // Equal limits are refused too, as the hinge would have no room to swing.
    if (f.limitMax <= f.limitMin) {
        read.Fail("limitMax", "must be above limitMin");
        return false;
    }
    read.Read(o, "flipperStrength", f.flipperStrength, 0.0f, 1e7f);
    read.Read(o, "flipperDamper", f.flipperDamper, 0.0f, 1e6f);
    read.Read(o, "mass", f.mass, 0.01f, 1000.0f);
    return true;
}

void Bumpers(const JsonReader& read, const json& doc, const char* key, BumperKind& b) {
    const json* v = read.Object(doc, key);
    if (!v) return;
    const JsonReader in = read.In(key);
    in.Read(*v, "radius", b.radius, 0.1f, 5.0f);
    in.Read(*v, "maxTimesHit", b.maxTimesHit, 0u, 1000u);
    in.Read(*v, "kick", b.kick, 0.0f, 40.0f);
    if (const json* slots = in.Array(*v, "slots")) {
        // Slots replace the built-in ones together, and a slot that cannot be read is left out.
        // The radius, hit count and kick are independent of this and can be changed without
        // listing slots.
        std::vector<Vec2> kept;
        for (size_t i = 0; i < slots->size(); ++i)
            if (Vec2 p; in.In("slots").At(i).Vector((*slots)[i], p, -MAX_TABLE_DISTANCE, MAX_TABLE_DISTANCE)) kept.push_back(p);
        b.slots = std::move(kept);
    }
}

void Pose(const JsonReader& read, const json& doc, const char* key, PoseConfig& p) {
    const json* v = read.Object(doc, key);
    if (!v) return;
    const JsonReader in = read.In(key);
    Point3(in, *v, "position", p.position);
    Point3(in, *v, "rotation", p.eulerAngles);
    // Kept below 180 degrees, where a perspective view has no finite projection.
    in.Read(*v, "fieldOfView", p.fieldOfView, 1.0f, 179.0f);
}

}  // namespace

// The built-in table. Fields not mentioned here, such as the ball's and the pump's, keep the
// initial values of their types.
PinballTableConfig PinballTableConfig::Defaults() {
    PinballTableConfig c;
    c.walls = {
        {{-4.65f, -4.6f}, {-4.65f, 13.5f}, 0.3f, 0.35f},  // left side
        {{5.95f, -4.6f}, {5.95f, 13.5f}, 0.3f, 0.35f},    // right side
        {{4.65f, -4.6f}, {4.65f, 10.6f}, 0.3f, 0.2f},     // launch lane divider
        {{-2.0f, 16.15f}, {3.3f, 16.15f}, 0.3f, 0.35f},   // top
        {{-4.6f, -4.6f}, {5.9f, -4.6f}, 0.3f, 0.0f},      // floor under the drain
        {{-4.5f, 1.3f}, {-3.05f, -0.38f}, 0.25f, 0.3f},   // left inlane
        {{4.5f, 1.3f}, {3.05f, -0.38f}, 0.25f, 0.3f},     // right inlane
    };
    // Quarter circles that round the top corners, and their ends must meet the walls. The first
    // runs from (5.95, 13.5), the top of the right side, to (3.3, 16.15), the right end of the top
    // wall; the second does the same on the left.
    c.arcs = {
        {{3.3f, 13.5f}, 2.65f, 0.0f, 90.0f, 10, 0.3f, 0.2f},
        {{-2.0f, 13.5f}, 2.65f, 90.0f, 180.0f, 10, 0.3f, 0.3f},
    };
    c.posts = {
        {{-3.4f, 3.4f}, 0.32f, 7.0f},
        {{3.4f, 3.4f}, 0.32f, 7.0f},
        {{0.0f, 2.6f}, 0.25f, 5.0f},
    };
    FlipperConfig left;
    left.name = "Left Flipper";
    left.left = true;
    left.pivot = {-2.6f, -0.8f};
    // Copied from the left flipper, so the two differ only in name, side and pivot, and a change
    // to the shared values belongs above this line.
    FlipperConfig right = left;
    right.name = "Right Flipper";
    right.left = false;
    right.pivot = {2.6f, -0.8f};
    c.flippers = {left, right};
    // Three small slots and two big ones make five, the number of prizes the development round
    // asks for.
    c.smallBumper = {0.55f, 3, 8.0f, {{-2.2f, 10.0f}, {0.0f, 12.4f}, {2.2f, 10.0f}}};
    c.bigBumper = {0.85f, 5, 9.0f, {{-1.7f, 6.4f}, {1.7f, 6.4f}}};
    // Reaches from the top of the lane divider to the inner face of the right side: 5.95 less half
    // its 0.3 thickness is 5.8.
    c.laneGate = {{4.65f, 10.6f}, {5.8f, 11.3f}, 0.2f, 0.2f};
    c.camera.full = {{0.65f, 5.9f, -19.5f}, {0, 0, 0}, 60.0f};
    c.camera.starting = {{3.0f, 1.0f, -13.0f}, {0, 0, 0}, 55.0f};
    c.camera.following = {{0.65f, 2.0f, -12.0f}, {0, 0, 0}, 55.0f};
    // Each colour list is in the order green, yellow, red, multi, and the table builder picks from
    // all three with the same case index.
    c.caseColors = {Hex(0x2f9e5b), Hex(0xd9a21b), Hex(0xc8373a), Hex(0x7b4fd0)};
    c.floorColors = {Hex(0x12301f), Hex(0x3a2d0c), Hex(0x3a1214), Hex(0x241640)};
    c.pumpColors = {Hex(0x6de39a), Hex(0xffd35c), Hex(0xff6b6b), Hex(0xb48cff)};
    return c;
}

PinballTableConfig PinballTableConfig::Load(const std::string& path, std::vector<std::string>& errors) {
    // Stays as it is if the file's text never reaches the callback, so the caller gets a full
    // table either way.
    PinballTableConfig config = Defaults();
    ReadContentFile(
        path, errors, [&](std::string_view text) { config = Parse(text, path, errors); }, 64u << 20, "the built-in table is used");
    return config;
}

PinballTableConfig PinballTableConfig::Parse(std::string_view text, const std::string& fileName, std::vector<std::string>& errors) {
    PinballTableConfig c = Defaults();
    const JsonReader read(fileName, errors);
    const auto root = read.ParseObject(text);
    // Text that does not parse to an object leaves the built-in table untouched.
    if (!root) return c;
    const json& doc = *root;
    Point3(read, doc, "gravity", c.gravity);
    read.Read(doc, "ballRadius", c.ballRadius, 0.05f, 2.0f);
    read.Read(doc, "ballMass", c.ballMass, 0.01f, 100.0f);
    read.Read(doc, "ballDrag", c.ballDrag, 0.0f, 10.0f);
    read.Read(doc, "maxBallSpeed", c.maxBallSpeed, 1.0f, 500.0f);
    List(read, doc, "walls", c.walls, Wall);
    List(read, doc, "arcs", c.arcs, Arc);
    List(read, doc, "posts", c.posts, Post);
    List(read, doc, "flippers", c.flippers, Flipper);
    Bumpers(read, doc, "smallBumper", c.smallBumper);
    Bumpers(read, doc, "bigBumper", c.bigBumper);
    if (const json* p = read.Object(doc, "plunger")) {
        const JsonReader in = read.In("plunger");
        PlungerConfig& pl = c.plunger;
        Point(in, *p, "position", pl.position);
        in.Read(*p, "width", pl.width, 0.1f, 5.0f);
        in.Read(*p, "pullDepth", pl.pullDepth, 0.05f, 5.0f);
        in.Read(*p, "overshoot", pl.overshoot, 0.0f, 5.0f);
        in.Read(*p, "pullPower", pl.pullPower, 0.0f, 1000.0f);
        in.Read(*p, "maxPull", pl.maxPull, 0.01f, 100.0f);
        in.Read(*p, "maxPercent", pl.maxPercent, 1.0f, 10.0f);
        in.Read(*p, "launchHeight", pl.launchHeight, -100.0f, 100.0f);
        in.Read(*p, "releaseSeconds", pl.releaseSeconds, 0.01f, 2.0f);
    }
    if (const json* g = read.Object(doc, "laneGate")) {
        // Read into a copy, because Wall can overwrite one end point before it refuses the other.
        // The copy also supplies the built-in thickness and bounce when the file gives just the
        // two points, which are required.
        TableWall gate = c.laneGate;
        if (Wall(read.In("laneGate"), *g, gate)) c.laneGate = gate;
    }
    Point(read, doc, "laneSensorCenter", c.laneSensorCenter);
    Point(read, doc, "laneSensorSize", c.laneSensorSize);
    Point(read, doc, "drainCenter", c.drainCenter);
    Point(read, doc, "drainSize", c.drainSize);
    Point(read, doc, "laneReturn", c.laneReturn);
    if (const json* p = read.Object(doc, "pump")) {
        const JsonReader in = read.In("pump");
        PumpConfig& pu = c.pump;
        Point(in, *p, "position", pu.position);
        Point3(in, *p, "pumpStartSca", pu.pumpStartSca);
        Point3(in, *p, "pumpEndSca", pu.pumpEndSca);
        Point3(in, *p, "pumpStartPos", pu.pumpStartPos);
        Point3(in, *p, "pumpEndPos", pu.pumpEndPos);
        in.Read(*p, "idleSeconds", pu.idleSeconds, 0.1f, 60.0f);
        // Zero is allowed and asks for no extra balls.
        in.Read(*p, "extraBalls", pu.extraBalls, 0, 20);
        in.Read(*p, "extraBallInterval", pu.extraBallInterval, 0.0f, 60.0f);
        in.Read(*p, "spawnDelay", pu.spawnDelay, 0.0f, 60.0f);
    }
    if (const json* cam = read.Object(doc, "camera")) {
        const JsonReader in = read.In("camera");
        Pose(in, *cam, "full", c.camera.full);
        Pose(in, *cam, "starting", c.camera.starting);
        Pose(in, *cam, "following", c.camera.following);
        in.Read(*cam, "minPinballY", c.camera.minPinballY, -1000.0f, 1000.0f);
        in.Read(*cam, "maxPinballY", c.camera.maxPinballY, -1000.0f, 1000.0f);
        in.Read(*cam, "smoothTime", c.camera.smoothTime, 0.0f, 5.0f);
        // Checked after both reads, since a file may give just one end and push it past the
        // built-in other. Both ends are then reset together, as it is not known which was meant.
        if (c.camera.maxPinballY <= c.camera.minPinballY) {
            in.Fail("maxPinballY", "must be above minPinballY; the built-in range is used");
            c.camera.minPinballY = Defaults().camera.minPinballY;
            c.camera.maxPinballY = Defaults().camera.maxPinballY;
        }
    }
    Colors(read, doc, "caseColors", c.caseColors);
    Colors(read, doc, "floorColors", c.floorColors);
    Colors(read, doc, "pumpColors", c.pumpColors);
    // Reached by an empty list or by one whose flippers were all refused. It is only reported: the
    // configuration is still returned and the table is built without flippers.
    if (c.flippers.empty()) read.Fail("flippers", "lists no flipper; the table cannot be played");
    return c;
}

}  // namespace zk

#include "pinball/table/PinballTableConfig.h"

#include "platform/core/FileUtil.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace zk {

namespace {

using nlohmann::json;

Color Hex(uint32_t rgb) {
    return Color::FromBytes(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// The table is some tens of units across; a point or scale beyond this can only be a slip of the pen.
constexpr float MAX_TABLE_DISTANCE = 1000.0f;

/// Reads one table file, keeping the default of every entry it cannot use and saying why.
class Reader {
public:
    Reader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    void Fail(const std::string& field, const std::string& reason) {
        errors_.push_back(fmt::format("{}: {}: {}", file_, field, reason));
    }

    const json* Find(const json& doc, const char* key) const {
        auto it = doc.find(key);
        return it == doc.end() ? nullptr : &*it;
    }

    void Float(const json& doc, const char* key, const std::string& path, float& out, float min, float max) {
        const json* v = Find(doc, key);
        if (!v) return;
        if (!v->is_number()) return Fail(path + key, "must be a number");
        const float f = v->get<float>();
        if (!(f >= min && f <= max)) return Fail(path + key, fmt::format("must be between {} and {}", min, max));
        out = f;
    }
    void Int(const json& doc, const char* key, const std::string& path, int& out, int min, int max) {
        const json* v = Find(doc, key);
        if (!v) return;
        if (!v->is_number_integer()) return Fail(path + key, "must be a whole number");
        const int64_t i = v->get<int64_t>();
        if (i < min || i > max) return Fail(path + key, fmt::format("must be between {} and {}", min, max));
        out = static_cast<int>(i);
    }
    static bool Near(const json& n) { return n.is_number() && std::abs(n.get<double>()) <= MAX_TABLE_DISTANCE; }
    bool Vec2Of(const json& v, const std::string& field, Vec2& out) {
        if (!v.is_array() || v.size() != 2 || !Near(v[0]) || !Near(v[1])) {
            Fail(field, fmt::format("must be [x, y], each from {} to {}", -MAX_TABLE_DISTANCE, MAX_TABLE_DISTANCE));
            return false;
        }
        out = Vec2(v[0].get<float>(), v[1].get<float>());
        return true;
    }
    void Vec2At(const json& doc, const char* key, const std::string& path, Vec2& out) {
        if (const json* v = Find(doc, key)) Vec2Of(*v, path + key, out);
    }
    void Vec3At(const json& doc, const char* key, const std::string& path, Vec3& out) {
        const json* v = Find(doc, key);
        if (!v) return;
        if (!v->is_array() || v->size() != 3 || !Near((*v)[0]) || !Near((*v)[1]) || !Near((*v)[2]))
            return Fail(path + key, fmt::format("must be [x, y, z], each from {} to {}", -MAX_TABLE_DISTANCE, MAX_TABLE_DISTANCE));
        out = Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    }
    void Colors(const json& doc, const char* key, std::array<Color, 4>& out) {
        const json* v = Find(doc, key);
        if (!v) return;
        if (!v->is_array() || v->size() != out.size()) return Fail(key, "must list four colours \"#rrggbb\" (green, yellow, red, multi)");
        for (size_t i = 0; i < out.size(); ++i) {
            unsigned r = 0, g = 0, b = 0;
            const json& c = (*v)[i];
            if (!c.is_string() || c.get<std::string>().size() != 7 ||
                std::sscanf(c.get<std::string>().c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) {
                Fail(fmt::format("{}[{}]", key, i), "must be a colour \"#rrggbb\"");
                continue;
            }
            out[i] = Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
        }
    }
    /// An array of objects; each element that is not an object is reported and skipped.
    template <typename T, typename Fn>
    void List(const json& doc, const char* key, std::vector<T>& out, Fn readOne) {
        const json* v = Find(doc, key);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "must be an array");
        std::vector<T> read;
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string path = fmt::format("{}[{}].", key, i);
            if (!(*v)[i].is_object()) {
                Fail(path, "must be an object");
                continue;
            }
            T item{};
            if (readOne((*v)[i], path, item)) read.push_back(std::move(item));
        }
        out = std::move(read);
    }

    bool Wall(const json& o, const std::string& path, TableWall& w) {
        const json* from = Find(o, "from");
        const json* to = Find(o, "to");
        if (!from || !to) {
            Fail(path, "needs \"from\" and \"to\"");
            return false;
        }
        if (!Vec2Of(*from, path + "from", w.from) || !Vec2Of(*to, path + "to", w.to)) return false;
        Float(o, "thickness", path, w.thickness, 0.05f, 5.0f);
        Float(o, "bounce", path, w.bounce, 0.0f, 1.5f);
        if (glm::length(w.to - w.from) < 1e-3f) {
            Fail(path, "\"from\" and \"to\" are the same point");
            return false;
        }
        return true;
    }
    bool Arc(const json& o, const std::string& path, TableArc& a) {
        if (!Find(o, "center") || !Find(o, "radius")) {
            Fail(path, "needs \"center\" and \"radius\"");
            return false;
        }
        if (!Vec2Of(*Find(o, "center"), path + "center", a.center)) return false;
        a.radius = -1;
        Float(o, "radius", path, a.radius, 0.1f, 50.0f);
        if (a.radius < 0) return false;
        Float(o, "from", path, a.fromDegrees, -720.0f, 720.0f);
        Float(o, "to", path, a.toDegrees, -720.0f, 720.0f);
        Int(o, "segments", path, a.segments, 1, 64);
        Float(o, "thickness", path, a.thickness, 0.05f, 5.0f);
        Float(o, "bounce", path, a.bounce, 0.0f, 1.5f);
        return true;
    }
    bool Post(const json& o, const std::string& path, TablePost& p) {
        const json* at = Find(o, "position");
        if (!at) {
            Fail(path, "needs \"position\"");
            return false;
        }
        if (!Vec2Of(*at, path + "position", p.position)) return false;
        Float(o, "radius", path, p.radius, 0.05f, 5.0f);
        Float(o, "kick", path, p.kick, 0.0f, 40.0f);
        return true;
    }
    bool Flipper(const json& o, const std::string& path, FlipperConfig& f) {
        const json* side = Find(o, "side");
        const json* pivot = Find(o, "pivot");
        if (!side || !side->is_string() || (side->get<std::string>() != "left" && side->get<std::string>() != "right")) {
            Fail(path + "side", "must be \"left\" or \"right\"");
            return false;
        }
        if (!pivot || !Vec2Of(*pivot, path + "pivot", f.pivot)) return false;
        f.left = side->get<std::string>() == "left";
        f.name = f.left ? "Left Flipper" : "Right Flipper";
        if (const json* n = Find(o, "name"); n && n->is_string()) f.name = n->get<std::string>();
        Float(o, "length", path, f.length, 0.3f, 10.0f);
        Float(o, "baseRadius", path, f.baseRadius, 0.05f, 2.0f);
        Float(o, "tipRadius", path, f.tipRadius, 0.05f, 2.0f);
        Float(o, "restAngle", path, f.restAngle, -90.0f, 90.0f);
        Float(o, "restPosition", path, f.restPosition, -180.0f, 180.0f);
        Float(o, "pressedPosition", path, f.pressedPosition, -180.0f, 180.0f);
        Float(o, "limitMin", path, f.limitMin, -180.0f, 180.0f);
        Float(o, "limitMax", path, f.limitMax, -180.0f, 180.0f);
        if (f.limitMax <= f.limitMin) {
            Fail(path + "limitMax", "must be above limitMin");
            return false;
        }
        Float(o, "flipperStrength", path, f.flipperStrength, 0.0f, 1e7f);
        Float(o, "flipperDamper", path, f.flipperDamper, 0.0f, 1e6f);
        Float(o, "mass", path, f.mass, 0.01f, 1000.0f);
        return true;
    }
    void Bumpers(const json& doc, const char* key, BumperKind& b) {
        const json* v = Find(doc, key);
        if (!v) return;
        const std::string path = std::string(key) + ".";
        if (!v->is_object()) return Fail(key, "must be an object");
        Float(*v, "radius", path, b.radius, 0.1f, 5.0f);
        int hits = static_cast<int>(b.maxTimesHit);
        Int(*v, "maxTimesHit", path, hits, 0, 1000);
        b.maxTimesHit = static_cast<uint32_t>(hits);
        Float(*v, "kick", path, b.kick, 0.0f, 40.0f);
        if (const json* slots = Find(*v, "slots")) {
            if (!slots->is_array()) return Fail(path + "slots", "must be an array of [x, y]");
            std::vector<Vec2> read;
            for (size_t i = 0; i < slots->size(); ++i) {
                Vec2 p;
                if (Vec2Of((*slots)[i], fmt::format("{}slots[{}]", path, i), p)) read.push_back(p);
            }
            b.slots = std::move(read);
        }
    }
    void Pose(const json& doc, const char* key, const std::string& path, PoseConfig& p) {
        const json* v = Find(doc, key);
        if (!v) return;
        if (!v->is_object()) return Fail(path + key, "must be an object");
        const std::string sub = path + key + ".";
        Vec3At(*v, "position", sub, p.position);
        Vec3At(*v, "rotation", sub, p.eulerAngles);
        Float(*v, "fieldOfView", sub, p.fieldOfView, 1.0f, 179.0f);
    }

private:
    std::string file_;
    std::vector<std::string>& errors_;
};

}  // namespace

PinballTableConfig PinballTableConfig::Defaults() {
    PinballTableConfig c;
    c.walls = {
        {{-4.65f, -4.6f}, {-4.65f, 13.5f}, 0.3f, 0.35f},   // left side
        {{5.95f, -4.6f}, {5.95f, 13.5f}, 0.3f, 0.35f},     // right side
        {{4.65f, -4.6f}, {4.65f, 10.6f}, 0.3f, 0.2f},      // launch lane divider
        {{-2.0f, 16.15f}, {3.3f, 16.15f}, 0.3f, 0.35f},    // top
        {{-4.6f, -4.6f}, {5.9f, -4.6f}, 0.3f, 0.0f},       // floor under the drain
        {{-4.5f, 1.3f}, {-3.05f, -0.38f}, 0.25f, 0.3f},     // left inlane
        {{4.5f, 1.3f}, {3.05f, -0.38f}, 0.25f, 0.3f},       // right inlane
    };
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
    FlipperConfig right = left;
    right.name = "Right Flipper";
    right.left = false;
    right.pivot = {2.6f, -0.8f};
    c.flippers = {left, right};
    c.smallBumper = {0.55f, 3, 8.0f, {{-2.2f, 10.0f}, {0.0f, 12.4f}, {2.2f, 10.0f}}};
    c.bigBumper = {0.85f, 5, 9.0f, {{-1.7f, 6.4f}, {1.7f, 6.4f}}};
    c.laneGate = {{4.65f, 10.6f}, {5.8f, 11.3f}, 0.2f, 0.2f};
    c.camera.full = {{0.65f, 5.9f, -19.5f}, {0, 0, 0}, 60.0f};
    c.camera.starting = {{3.0f, 1.0f, -13.0f}, {0, 0, 0}, 55.0f};
    c.camera.following = {{0.65f, 2.0f, -12.0f}, {0, 0, 0}, 55.0f};
    c.caseColors = {Hex(0x2f9e5b), Hex(0xd9a21b), Hex(0xc8373a), Hex(0x7b4fd0)};
    c.floorColors = {Hex(0x12301f), Hex(0x3a2d0c), Hex(0x3a1214), Hex(0x241640)};
    c.pumpColors = {Hex(0x6de39a), Hex(0xffd35c), Hex(0xff6b6b), Hex(0xb48cff)};
    return c;
}

PinballTableConfig PinballTableConfig::Load(const std::string& path, std::vector<std::string>& errors) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        errors.push_back(fmt::format("{}: cannot be read; the built-in table is used", path));
        return Defaults();
    }
    return Parse(*text, path, errors);
}

PinballTableConfig PinballTableConfig::Parse(std::string_view text, const std::string& fileName, std::vector<std::string>& errors) {
    PinballTableConfig c = Defaults();
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(fmt::format("{}: is not a JSON object; the built-in table is used", fileName));
        return c;
    }
    Reader r(fileName, errors);
    r.Vec3At(doc, "gravity", "", c.gravity);
    r.Float(doc, "ballRadius", "", c.ballRadius, 0.05f, 2.0f);
    r.Float(doc, "ballMass", "", c.ballMass, 0.01f, 100.0f);
    r.Float(doc, "ballDrag", "", c.ballDrag, 0.0f, 10.0f);
    r.Float(doc, "maxBallSpeed", "", c.maxBallSpeed, 1.0f, 500.0f);
    r.List(doc, "walls", c.walls, [&](const json& o, const std::string& p, TableWall& w) { return r.Wall(o, p, w); });
    r.List(doc, "arcs", c.arcs, [&](const json& o, const std::string& p, TableArc& a) { return r.Arc(o, p, a); });
    r.List(doc, "posts", c.posts, [&](const json& o, const std::string& p, TablePost& t) { return r.Post(o, p, t); });
    r.List(doc, "flippers", c.flippers, [&](const json& o, const std::string& p, FlipperConfig& f) { return r.Flipper(o, p, f); });
    r.Bumpers(doc, "smallBumper", c.smallBumper);
    r.Bumpers(doc, "bigBumper", c.bigBumper);
    if (const json* p = r.Find(doc, "plunger")) {
        if (!p->is_object()) {
            r.Fail("plunger", "must be an object");
        } else {
            PlungerConfig& pl = c.plunger;
            r.Vec2At(*p, "position", "plunger.", pl.position);
            r.Float(*p, "width", "plunger.", pl.width, 0.1f, 5.0f);
            r.Float(*p, "pullDepth", "plunger.", pl.pullDepth, 0.05f, 5.0f);
            r.Float(*p, "overshoot", "plunger.", pl.overshoot, 0.0f, 5.0f);
            r.Float(*p, "pullPower", "plunger.", pl.pullPower, 0.0f, 1000.0f);
            r.Float(*p, "maxPull", "plunger.", pl.maxPull, 0.01f, 100.0f);
            r.Float(*p, "maxPercent", "plunger.", pl.maxPercent, 1.0f, 10.0f);
            r.Float(*p, "launchHeight", "plunger.", pl.launchHeight, -100.0f, 100.0f);
            r.Float(*p, "releaseSeconds", "plunger.", pl.releaseSeconds, 0.01f, 2.0f);
        }
    }
    if (const json* g = r.Find(doc, "laneGate")) {
        TableWall gate = c.laneGate;
        if (g->is_object() && r.Wall(*g, "laneGate.", gate)) c.laneGate = gate;
        else if (!g->is_object()) r.Fail("laneGate", "must be an object");
    }
    r.Vec2At(doc, "laneSensorCenter", "", c.laneSensorCenter);
    r.Vec2At(doc, "laneSensorSize", "", c.laneSensorSize);
    r.Vec2At(doc, "drainCenter", "", c.drainCenter);
    r.Vec2At(doc, "drainSize", "", c.drainSize);
    r.Vec2At(doc, "laneReturn", "", c.laneReturn);
    if (const json* p = r.Find(doc, "pump")) {
        if (!p->is_object()) {
            r.Fail("pump", "must be an object");
        } else {
            PumpConfig& pu = c.pump;
            r.Vec2At(*p, "position", "pump.", pu.position);
            r.Vec3At(*p, "pumpStartSca", "pump.", pu.pumpStartSca);
            r.Vec3At(*p, "pumpEndSca", "pump.", pu.pumpEndSca);
            r.Vec3At(*p, "pumpStartPos", "pump.", pu.pumpStartPos);
            r.Vec3At(*p, "pumpEndPos", "pump.", pu.pumpEndPos);
            r.Float(*p, "idleSeconds", "pump.", pu.idleSeconds, 0.1f, 60.0f);
            r.Int(*p, "extraBalls", "pump.", pu.extraBalls, 0, 20);
            r.Float(*p, "extraBallInterval", "pump.", pu.extraBallInterval, 0.0f, 60.0f);
            r.Float(*p, "spawnDelay", "pump.", pu.spawnDelay, 0.0f, 60.0f);
        }
    }
    if (const json* cam = r.Find(doc, "camera")) {
        if (!cam->is_object()) {
            r.Fail("camera", "must be an object");
        } else {
            r.Pose(*cam, "full", "camera.", c.camera.full);
            r.Pose(*cam, "starting", "camera.", c.camera.starting);
            r.Pose(*cam, "following", "camera.", c.camera.following);
            r.Float(*cam, "minPinballY", "camera.", c.camera.minPinballY, -1000.0f, 1000.0f);
            r.Float(*cam, "maxPinballY", "camera.", c.camera.maxPinballY, -1000.0f, 1000.0f);
            r.Float(*cam, "smoothTime", "camera.", c.camera.smoothTime, 0.0f, 5.0f);
            if (c.camera.maxPinballY <= c.camera.minPinballY) {
                r.Fail("camera.maxPinballY", "must be above minPinballY; the built-in range is used");
                c.camera.minPinballY = Defaults().camera.minPinballY;
                c.camera.maxPinballY = Defaults().camera.maxPinballY;
            }
        }
    }
    r.Colors(doc, "caseColors", c.caseColors);
    r.Colors(doc, "floorColors", c.floorColors);
    r.Colors(doc, "pumpColors", c.pumpColors);
    if (c.flippers.empty()) r.Fail("flippers", "lists no flipper; the table cannot be played");
    return c;
}

}  // namespace zk

#include "customisation/CharacterLooks.h"

#include "customisation/AccessoryPositioner.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorThemes.h"
#include "customisation/PlayerAnimation.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <filesystem>

namespace zk {

namespace {

using json = nlohmann::json;

// The order is that of CharacterLookSlot, because ReadSlot casts the index found here straight to
// the enum. Reordering one without the other would silently swap colours.
constexpr std::array<const char*, CHARACTER_LOOK_SLOT_COUNT> SLOT_NAMES{"body", "trim",   "accent", "face",
                                                                        "eye",  "detail", "metal",  "glow"};
// Shading rows of the palette texture: the bottom row is the side turned from the light.
constexpr int SHADE_ROWS = 16;
// A material name with this ending asks GetMaterial for the death palette of the skin named before
// it.
constexpr std::string_view DEATH_SUFFIX = "_death";
constexpr const char* SKIN_SHADER = "Mobile/Unlit (Supports Lightmap)";

// The colours are in slot order. They are the base that skins and accessory parts override, and
// they dress models that have no skin yet.
const CharacterLookPalette DEFAULT_PALETTE{
    Color(0.7f, 0.72f, 0.75f), Color(0.85f, 0.86f, 0.9f),  Color(0.95f, 0.75f, 0.2f), Color(0.08f, 0.08f, 0.1f), Color(1, 1, 1),
    Color(0.35f, 0.35f, 0.4f), Color(0.82f, 0.84f, 0.88f), Color(1.0f, 0.95f, 0.6f)};

// A function-local static is constructed on first use, so Shared and SetShared work whatever the
// order in which static objects are initialised. The reference lets both act on the same pointer.
std::unique_ptr<CharacterLooks>& SharedSlot() {
    static std::unique_ptr<CharacterLooks> shared;
    return shared;
}

// The sane ranges of a look's numbers: a character is about a unit tall, its effects last seconds.
constexpr float MAX_LOOK_SIZE = 100.0f;
// Wider than the size limit because it bounds turns in degrees too: two full turns are already
// 720.
constexpr float MAX_LOOK_VECTOR = 1000.0f;
constexpr float MAX_LOOK_SECONDS = 60.0f;
// Also the upper limit of a particle effect's rate per second, not just of whole counts.
constexpr int MAX_LOOK_COUNT = 10000;

constexpr size_t MAX_NAME_BYTES = 256;

/// Positions, scales and turns in degrees alike: [x, y, z], or one number for all three.
void Vec3At(const JsonReader& read, const json& obj, const char* key, Vec3& out) {
    // A missing key leaves `out` untouched, so callers put the default there beforehand.
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    // A lone 2 becomes (2, 2, 2). It is read into a local first, so a refused number does not
    // disturb the default in `out`.
    if (float all = 0; it->is_number()) {
        if (read.In(key).Number(*it, all, -MAX_LOOK_VECTOR, MAX_LOOK_VECTOR)) out = Vec3(all);
    } else {
        read.In(key).Vector(*it, out, -MAX_LOOK_VECTOR, MAX_LOOK_VECTOR);
    }
}

void SizeAt(const JsonReader& read, const json& obj, const char* key, float& out) { read.Read(obj, key, out, 0.0f, MAX_LOOK_SIZE); }

void CountAt(const JsonReader& read, const json& obj, const char* key, int& out) { read.Read(obj, key, out, 0, MAX_LOOK_COUNT); }

// A missing key keeps the colour the caller put in `out`, which the trail and particle entries use
// for their defaults.
void ColorAt(const JsonReader& read, const json& obj, const char* key, Color& out) {
    if (const auto it = obj.find(key); it != obj.end()) read.In(key).HexColor(*it, out);
}

// The position in SLOT_NAMES is the enum value: "accent" is found at index 2 and becomes slot 2.
// An unknown name records a fault and leaves `out` as it was.
bool ReadSlot(const JsonReader& read, const std::string& name, CharacterLookSlot& out) {
    for (size_t i = 0; i < CHARACTER_LOOK_SLOT_COUNT; ++i)
        if (name == SLOT_NAMES[i]) {
            out = static_cast<CharacterLookSlot>(i);
            return true;
        }
    read.Fail("", fmt::format("unknown colour slot '{}'", name));
    return false;
}

/// Every text entry of `obj` names a colour slot; entries of other kinds belong to the look around the palette.
CharacterLookPalette ReadPalette(const JsonReader& read, const json& obj, const CharacterLookPalette& base) {
    // Slots that the object does not name keep the base colour, so a skin lists just the colours
    // that differ from the default, and its "death" block just those that differ from the darkened
    // palette.
    CharacterLookPalette palette = base;
    for (const auto& [key, value] : obj.items()) {
        // The skin's texts that name no colour.
        if (!value.is_string() || key == "loseParticles" || key == "screenParticles") continue;
        CharacterLookSlot slot{};
        if (ReadSlot(read.In(key), key, slot)) read.In(key).HexColor(value, palette[static_cast<size_t>(slot)]);
    }
    return palette;
}

// Faults are recorded and reading goes on, so one load can report several mistakes in a shape. The
// returned shape may then be incomplete; the entry around it is dropped because its error count
// has grown.
CharacterLookShape ReadShape(const JsonReader& read, const json& j) {
    CharacterLookShape s;
    if (!j.is_object()) {
        read.Fail("", "a shape", &j);
        return s;
    }
    // Keep this list in step with ShapeMesh: a kind added here without a branch there would be
    // drawn as a box.
    static const std::array<std::string_view, 8> kinds{"box",     "roundedBox", "sphere", "cylinder",
                                                       "capsule", "cone",       "torus",  "extrude"};
    if (read.Read(j, "mesh", s.mesh, MAX_NAME_BYTES) && std::find(kinds.begin(), kinds.end(), s.mesh) == kinds.end())
        read.Fail("mesh", "a mesh kind (box, roundedBox, sphere, cylinder, capsule, cone, torus or extrude)", &j["mesh"]);
    Vec3At(read, j, "size", s.size);
    SizeAt(read, j, "radius", s.radius);
    SizeAt(read, j, "height", s.height);
    SizeAt(read, j, "minorRadius", s.minorRadius);
    SizeAt(read, j, "corner", s.corner);
    SizeAt(read, j, "depth", s.depth);
    if (const json* outline = read.Array(j, "outline"))
        for (size_t i = 0; i < outline->size(); ++i)
            if (Vec2 p; read.In("outline").At(i).Vector((*outline)[i], p, -MAX_LOOK_SIZE, MAX_LOOK_SIZE)) s.outline.push_back(p);
    // Runs after the outline is read and counts just the points that passed. Three points with one
    // malformed leave two, so both the bad point and the short outline are reported.
    if (s.mesh == "extrude" && s.outline.size() < 3) read.Fail("outline", "an extrusion needs an outline of 3 points or more");
    Vec3At(read, j, "at", s.at);
    Vec3At(read, j, "rot", s.rot);
    Vec3At(read, j, "scale", s.scale);
    std::string slot = "body";
    if (read.Read(j, "color", slot, MAX_NAME_BYTES)) ReadSlot(read.In("color"), slot, s.slot);
    read.Read(j, "part", s.part, MAX_NAME_BYTES);
    return s;
}

// The list is required, so a model or accessory part without "shapes" is a fault and is left out.
std::vector<CharacterLookShape> ReadShapes(const JsonReader& read, const json& obj) {
    std::vector<CharacterLookShape> shapes;
    if (const json* list = read.Array(obj, "shapes", JsonReader::Presence::Required))
        for (size_t i = 0; i < list->size(); ++i) shapes.push_back(ReadShape(read.In("shapes").At(i), (*list)[i]));
    return shapes;
}

CharacterLookPose ReadPose(const JsonReader& read, const json& j) {
    // The scale starts at 1 because a pose that omits it would otherwise shrink whatever hangs on
    // it to nothing.
    CharacterLookPose pose{Vec3(0), Vec3(0), Vec3(1), std::string()};
    if (!j.is_object()) {
        read.Fail("", "a pose {\"at\", \"rot\", \"scale\"}", &j);
        return pose;
    }
    Vec3At(read, j, "at", pose.at);
    Vec3At(read, j, "rot", pose.rot);
    Vec3At(read, j, "scale", pose.scale);
    read.Read(j, "part", pose.part, MAX_NAME_BYTES);
    return pose;
}

// Matching is exact, including case, so "quarter" is refused. A value that is not text matches no
// name and ends in the same fault.
bool ReadAnimation(const JsonReader& read, const json& value, ParticleAnimation& out) {
    static const std::array<std::pair<std::string_view, ParticleAnimation>, 5> names{{{"None", ParticleAnimation::None},
                                                                                      {"Quarter", ParticleAnimation::Quarter},
                                                                                      {"Half", ParticleAnimation::Half},
                                                                                      {"Full", ParticleAnimation::Full},
                                                                                      {"OnDash", ParticleAnimation::OnDash}}};
    for (const auto& [key, animation] : names)
        if (value.is_string() && value.get_ref<const std::string&>() == key) {
            out = animation;
            return true;
        }
    read.Fail("", "a particle animation (None, Quarter, Half, Full or OnDash)", &value);
    return false;
}

// Each kind uses its own fields and ignores the rest: a cylinder takes radius and height but not
// size. A box has no test of its own; it is the last return, which also takes any kind without a
// branch.
MeshData ShapeMesh(const CharacterLookShape& s) {
    if (s.mesh == "roundedBox") return Meshes::RoundedBox(s.size, s.corner, 3);
    if (s.mesh == "sphere") return Meshes::Sphere(s.radius, 20, 14);
    if (s.mesh == "cylinder") return Meshes::Cylinder(s.radius, s.height, 20);
    if (s.mesh == "capsule") return Meshes::Capsule(s.radius, s.height, 16, 8);
    if (s.mesh == "cone") return Meshes::Cone(s.radius, s.height, 20);
    if (s.mesh == "torus") return Meshes::Torus(s.radius, s.minorRadius, 28, 10);
    if (s.mesh == "extrude") return Meshes::Extrude(s.outline, s.depth);
    return Meshes::Box(s.size);
}

/// Every shape merged into one mesh; each vertex samples its slot's column of the palette texture at the
/// row its normal's light gives, so one unlit material still reads as a shaded, many-coloured object.
MeshData MergeShapes(const std::vector<CharacterLookShape>& shapes) {
    // Normalised so that the dot product with a unit normal is a cosine from -1 to 1. The light is
    // fixed in the mesh's own space and baked into its texture coordinates, so the shading turns
    // along with a part that turns.
    const Vec3 toLight = glm::normalize(Vec3(-0.45f, 0.8f, -0.5f));
    MeshData merged;
    for (const CharacterLookShape& s : shapes) {
        // Read from right to left: the shape is scaled about its own origin, then turned, then
        // moved. In another order the move itself would be scaled or turned.
        Mat4 m = glm::translate(Mat4(1.0f), s.at) * glm::mat4_cast(QuatFromEuler(s.rot)) * glm::scale(Mat4(1.0f), s.scale);
        // The shape goes into a mesh of its own first, so that its vertices can get their slot's
        // coordinates before they are joined with those of other slots.
        MeshData placed;
        Meshes::Append(placed, ShapeMesh(s), m);
        placed.uvs.resize(placed.positions.size());
        // Aims at the middle of the slot's column: slot 2 of 8 gives 2.5 / 8 = 0.3125. On a
        // column's edge, bilinear filtering would mix in the neighbouring slot's colour.
        const float u = (static_cast<float>(s.slot) + 0.5f) / static_cast<float>(CHARACTER_LOOK_SLOT_COUNT);
        for (size_t i = 0; i < placed.positions.size(); ++i) {
            // A vertex without a normal is lit as if it faced straight up.
            const Vec3 n = i < placed.normals.size() ? placed.normals[i] : Vec3(0, 1, 0);
            // Moves the cosine from -1..1 to 0..1, so surfaces turned from the light still differ
            // in shade instead of all being equally dark. A normal pointing straight up has a
            // cosine of about 0.77 and gets about 0.88.
            const float lit = std::clamp(0.5f + 0.5f * glm::dot(n, toLight), 0.0f, 1.0f);
            // Stays between the middles of the first and last rows: lit 0 gives 0.5 / 16 = 0.03125
            // and lit 1 gives 15.5 / 16 = 0.96875. Values in between blend two neighbouring rows.
            placed.uvs[i] = Vec2(u, (0.5f + lit * (SHADE_ROWS - 1)) / SHADE_ROWS);
        }
        Meshes::Append(merged, placed);
    }
    return merged;
}

// Brightness b runs from 0.45 at lit 0 to 1.15 at lit 1. Up to 1 it darkens the colour; the part
// above 1 pulls it towards white, so even a dark colour gets a highlight. A channel of 0.5 becomes
// 0.225 at lit 0 and, with a highlight of 0.09, 0.545 at lit 1. A glow colour is returned as it
// is, equally bright on every side.
Color Shade(const Color& c, float lit01, bool glow) {
    if (glow) return c;
    const float b = 0.45f + 0.7f * lit01;
    const float highlight = std::max(0.0f, b - 1.0f) * 0.6f;
    auto channel = [&](float v) { return std::clamp(v * std::min(b, 1.0f) + (1.0f - v) * highlight, 0.0f, 1.0f); };
    return Color(channel(c.r), channel(c.g), channel(c.b), 1.0f);
}

// Drops the hue and keeps the lightness as a dark red: white becomes (0.37, 0.18, 0.18) and black
// (0.12, 0, 0), so light and dark slots can still be told apart.
CharacterLookPalette DeathOf(const CharacterLookPalette& alive) {
    CharacterLookPalette dead;
    for (size_t i = 0; i < CHARACTER_LOOK_SLOT_COUNT; ++i) {
        const Color& c = alive[i];
        const float grey = (c.r + c.g + c.b) / 3.0f;
        dead[i] = Color(0.25f * grey + 0.12f, 0.18f * grey, 0.18f * grey, 1.0f);
    }
    return dead;
}

}  // namespace

CharacterLooks& CharacterLooks::Shared() {
    auto& shared = SharedSlot();
    if (!shared) {
        shared = std::make_unique<CharacterLooks>();
        shared->LoadDirectory(JoinPath(Application::assetsPath(), "characters"));
    }
    return *shared;
}

// Destroys the previous object, so no reference from Shared, pointer from SkinTrails or prefab
// made by the old object may be used afterwards. Passing null makes the next Shared call load the
// assets folder again.
void CharacterLooks::SetShared(std::unique_ptr<CharacterLooks> looks) { SharedSlot() = std::move(looks); }

// Files are read in sorted order, and a later entry replaces an earlier one of the same section
// and name. The result is true once a model, skin or accessory part is held, even if other entries
// had faults; particles and trails alone do not count.
bool CharacterLooks::LoadDirectory(const std::string& dir) {
    const std::vector<std::string> files = SortedFilesIn(dir, ".json");
    if (files.empty()) {
        Log::Error("No character looks in '{}'; every character is drawn as a plain capsule.", dir);
        return false;
    }
    std::vector<std::string> errors;
    for (const std::string& file : files) {
        ReadContentFile(file, errors, [&](std::string_view text) {
            if (const auto doc = JsonReader(file, errors).ParseObject(text)) Read(*doc, file, errors);
        });
    }
    for (const std::string& e : errors) Log::Error("Character looks: {}", e);
    return !models.empty() || !skins.empty() || !parts.empty();
}

// Names that point into another section, such as a skin's trails, are not checked here but looked
// up when they are used. Sections can therefore be spread over files in any order.
void CharacterLooks::Read(const nlohmann::json& doc, const std::string& source, std::vector<std::string>& errors) {
    const JsonReader read(source, errors);
    // An entry with any fault is left out whole: half a look would draw as something nobody made.
    auto eachEntry = [&](const char* section, auto&& readOne) {
        const json* entries = read.Object(doc, section);
        if (!entries) return;
        for (const auto& [name, value] : entries->items()) {
            const JsonReader at = read.In(section).In(name);
            // `errors` is shared by all entries and files, so an entry is judged by what was added
            // since this count, not by whether the list is empty.
            const size_t before = errors.size();
            if (!value.is_object())
                at.Fail("", "an object", &value);
            else
                readOne(at, name, value, [&] { return at.CleanSince(before); });
        }
    };
    eachEntry("models", [&](const JsonReader& at, const std::string& name, const json& j, auto clean) {
        CharacterBodyLook look;
        look.shapes = ReadShapes(at, j);
        if (const json* anchors = at.Object(j, "anchors"))
            for (const auto& [anchor, pose] : anchors->items())
                look.anchors.emplace_back(anchor, ReadPose(at.In("anchors").In(anchor), pose));
        if (const json* trails = at.Array(j, "trails"))
            for (size_t i = 0; i < trails->size(); ++i) look.trails.push_back(ReadPose(at.In("trails").At(i), (*trails)[i]));
        if (const json* parts = at.Object(j, "parts"))
            for (const auto& [part, value] : parts->items()) {
                const JsonReader in = at.In("parts").In(part);
                CharacterLookPart entry{part, std::string(), Vec3(0)};
                if (!value.is_object()) {
                    in.Fail("", "a part {\"parent\", \"pivot\"}", &value);
                    continue;
                }
                in.Read(value, "parent", entry.parent, MAX_NAME_BYTES);
                Vec3At(in, value, "pivot", entry.pivot);
                look.parts.push_back(std::move(entry));
            }
        // Defined after the whole "parts" object is read, so a part may hang on one listed after
        // it. An empty name means the body itself.
        auto known = [&](const std::string& part) {
            return part.empty() ||
                   std::any_of(look.parts.begin(), look.parts.end(), [&](const CharacterLookPart& p) { return p.name == part; });
        };
        for (const CharacterLookPart& p : look.parts)
            if (!known(p.parent) || p.parent == p.name)
                at.Fail("parts", fmt::format("the part '{}' hangs on an unknown part '{}'", p.name, p.parent));
        for (const CharacterLookShape& shape : look.shapes)
            if (!known(shape.part)) at.Fail("shapes", fmt::format("a shape names the unknown part '{}'", shape.part));
        for (const auto& [anchorName, pose] : look.anchors)
            if (!known(pose.part))
                at.Fail("anchors", fmt::format("the anchor '{}' names the unknown part '{}'", anchorName, pose.part));
        at.Read(j, "animator", look.animator, MAX_NAME_BYTES);
        CountAt(at, j, "numIdleAnims", look.numIdleAnims);
        // Asked last, so that faults found by the cross-checks above also keep the model out.
        if (clean()) models[name] = std::move(look);
    });
    eachEntry("skins", [&](const JsonReader& at, const std::string& name, const json& j, auto clean) {
        CharacterSkinLook look;
        look.colors = ReadPalette(at, j, DEFAULT_PALETTE);
        const json* death = at.Object(j, "death");
        // The living colours must be read first, since the death palette is derived from them. A
        // "death" block then overrides single slots of that derived palette.
        look.death = death ? ReadPalette(at.In("death"), *death, DeathOf(look.colors)) : DeathOf(look.colors);
        if (const json* particles = at.Array(j, "particles"))
            for (size_t i = 0; i < particles->size(); ++i) {
                const JsonReader in = at.In("particles").At(i);
                const json& p = (*particles)[i];
                CharacterParticle particle;
                in.Read(p, "effect", particle.effect, MAX_NAME_BYTES, JsonReader::Presence::Required);
                // Filled through this pointer and then handed over as the particle's list, so
                // copies of the particle share one list. Without any tags the list is empty, not
                // null.
                auto tags = std::make_shared<std::vector<ParticleAnimation>>();
                if (const json* animation = in.Array(p, "animation"))
                    for (size_t t = 0; t < animation->size(); ++t)
                        if (ParticleAnimation tag{}; ReadAnimation(in.In("animation").At(t), (*animation)[t], tag))
                            tags->push_back(tag);
                particle.animation = std::move(tags);
                if (p.is_object()) CountAt(in, p, "emitStrength", particle.emitStrength);
                look.particles.push_back(std::move(particle));
            }
        if (const json* trails = at.Array(j, "trails"))
            for (size_t i = 0; i < trails->size(); ++i)
                if (std::string trail; at.In("trails").At(i).Text((*trails)[i], trail, MAX_NAME_BYTES)) look.trails.push_back(trail);
        // This key and the next are skipped by name in ReadPalette. Any further text entry added
        // to a skin must be skipped there too, or it is reported as an unknown colour slot and the
        // skin is dropped.
        at.Read(j, "loseParticles", look.loseParticles, MAX_NAME_BYTES);
        at.Read(j, "screenParticles", look.screenParticles, MAX_NAME_BYTES);
        if (clean()) skins[name] = std::move(look);
    });
    eachEntry("parts", [&](const JsonReader& at, const std::string& name, const json& j, auto clean) {
        AccessoryPartLook look;
        at.Read(j, "anchor", look.anchor, MAX_NAME_BYTES, JsonReader::Presence::Required);
        const json* colors = at.Object(j, "colors");
        // An accessory part has colours of its own and takes nothing from the skin, so it looks
        // the same on every character.
        look.colors = colors ? ReadPalette(at.In("colors"), *colors, DEFAULT_PALETTE) : DEFAULT_PALETTE;
        look.shapes = ReadShapes(at, j);
        if (clean()) parts[name] = std::move(look);
    });
    eachEntry("particles", [&](const JsonReader& at, const std::string& name, const json& j, auto clean) {
        CharacterParticleLook look;
        ColorAt(at, j, "color", look.color);
        // The presence of the key matters, not just its value: BuildParticles picks random colours
        // between the two only when color2 is set.
        if (j.contains("color2")) {
            Color second = look.color;
            ColorAt(at, j, "color2", second);
            look.color2 = second;
        }
        at.Read(j, "rate", look.ratePerSec, 0.0f, static_cast<float>(MAX_LOOK_COUNT));
        at.Read(j, "lifetime", look.lifetimeSec, 0.0f, MAX_LOOK_SECONDS);
        at.Read(j, "speed", look.speed, -MAX_LOOK_SIZE, MAX_LOOK_SIZE);
        SizeAt(at, j, "size", look.size);
        at.Read(j, "gravity", look.gravity, -MAX_LOOK_SIZE, MAX_LOOK_SIZE);
        SizeAt(at, j, "radius", look.radius);
        CountAt(at, j, "burst", look.burst);
        at.Read(j, "loop", look.loop);
        at.Read(j, "additive", look.additive);
        at.Read(j, "world", look.world);
        Vec3At(at, j, "at", look.at);
        at.Read(j, "max", look.maxParticles, 1, MAX_LOOK_COUNT);
        static const std::array<std::string_view, 3> shapes{"sphere", "cone", "box"};
        if (at.Read(j, "shape", look.shape, MAX_NAME_BYTES) && std::find(shapes.begin(), shapes.end(), look.shape) == shapes.end())
            at.Fail("shape", "an emitter shape (sphere, cone or box)", &j["shape"]);
        at.Read(j, "angle", look.angleDeg, 0.0f, 90.0f);
        Vec3At(at, j, "box", look.box);
        at.Read(j, "duration", look.durationSec, 0.05f, MAX_LOOK_SECONDS);
        at.Read(j, "fade", look.fade);
        SizeAt(at, j, "endSize", look.endSize);
        at.Read(j, "trail", look.trailSec, 0.0f, MAX_LOOK_SECONDS);
        SizeAt(at, j, "trailWidth", look.trailWidth);
        at.Read(j, "seed", look.seed, 0u, 0xffffffffu);
        if (clean()) particles[name] = look;
    });
    eachEntry("trails", [&](const JsonReader& at, const std::string& name, const json& j, auto clean) {
        CharacterTrailLook look;
        // Starts from the look's own defaults, so an entry that gives one end of the trail keeps
        // the default for the other. Both ends are needed because the gradient, like the width
        // curve below, is rebuilt as a whole.
        Color start = look.StartColor(), end = look.EndColor();
        ColorAt(at, j, "startColor", start);
        ColorAt(at, j, "endColor", end);
        look.colorGradient = Gradient::TwoColors(start, end);
        float startWidth = look.StartWidth(), endWidth = look.EndWidth();
        SizeAt(at, j, "startWidth", startWidth);
        SizeAt(at, j, "endWidth", endWidth);
        look.widthCurve = AnimationCurve::Linear(0, startWidth, 1, endWidth);
        SizeAt(at, j, "widthMultiplier", look.widthMultiplier);
        bool additive = true;
        at.Read(j, "additive", additive);
        look.material = TrailMaterial(additive);
        SizeAt(at, j, "minVertexDistance", look.minVertexDistance);
        CountAt(at, j, "capVertices", look.numCapVertices);
        CountAt(at, j, "cornerVertices", look.numCornerVertices);
        at.Read(j, "time", look.timeSec, 0.0f, MAX_LOOK_SECONDS);
        if (clean()) trails[name] = look;
    });
}

// At most two materials exist, one per blend mode, and the trails share them. A change to a
// returned material therefore shows on every trail using that mode.
std::shared_ptr<Material> CharacterLooks::TrailMaterial(bool additive) {
    std::shared_ptr<Material>& shared = additive ? trailMaterial_ : blendedTrailMaterial_;
    if (!shared) {
        shared = Material::Create("Particles", Color::White());
        shared->blendMode = additive ? BlendMode::Additive : BlendMode::Transparent;
        shared->doubleSided = true;
    }
    return shared;
}

// The key alone decides: on a hit the shapes are not looked at. Different shape lists must
// therefore have different keys, which the "model:" and "part:" prefixes and the part name in the
// key provide.
std::shared_ptr<Mesh> CharacterLooks::MeshOf(const std::string& key, const std::vector<CharacterLookShape>& shapes) {
    auto found = meshes_.find(key);
    if (found != meshes_.end()) return found->second;
    auto mesh = Mesh::Create(MergeShapes(shapes));
    meshes_.emplace(key, mesh);
    return mesh;
}

// Makes a new texture and material at each call, so callers keep the result in materials_. Each
// slot is a column, shaded from row 0, turned from the light, to row 15, facing it.
std::shared_ptr<Material> CharacterLooks::PaletteMaterial(const CharacterLookPalette& palette) {
    auto texture = Texture::Create(static_cast<int>(CHARACTER_LOOK_SLOT_COUNT), SHADE_ROWS);
    for (size_t slot = 0; slot < CHARACTER_LOOK_SLOT_COUNT; ++slot)
        for (int row = 0; row < SHADE_ROWS; ++row)
            texture->SetPixel(static_cast<int>(slot), row,
                              Shade(palette[slot], static_cast<float>(row) / (SHADE_ROWS - 1),
                                    slot == static_cast<size_t>(CharacterLookSlot::Glow)));
    texture->SetFilter(FilterMode::Bilinear);
    // Without clamping, filtering at the top edge could blend the brightest row with the darkest
    // one from the opposite edge.
    texture->SetWrap(WrapMode::Clamp);
    auto material = Material::Create(SKIN_SHADER, Color::White());
    material->SetMainTexture(std::move(texture));
    return material;
}

std::shared_ptr<Material> CharacterLooks::GetMaterial(std::string_view materialName) {
    auto found = materials_.find(materialName);
    if (found != materials_.end()) return found->second;
    std::shared_ptr<Material> material;
    if (auto skin = skins.find(materialName); skin != skins.end()) {
        material = PaletteMaterial(skin->second.colors);
    } else if (materialName.ends_with(DEATH_SUFFIX)) {
        // The suffix has 6 characters, so "cat_death" is cut to its first 3 and the skin "cat" is
        // looked up.
        auto alive = skins.find(materialName.substr(0, materialName.size() - DEATH_SUFFIX.size()));
        if (alive != skins.end()) material = PaletteMaterial(alive->second.death);
    }
    if (!material) {
        Log::Warning("No look for the skin material '{}'; it is drawn grey.", materialName);
        material = PaletteMaterial(DEFAULT_PALETTE);
    }
    materials_.emplace(std::string(materialName), material);
    return material;
}

// Fills `root` with a body, its jointed parts, accessory anchors and trails, and records them in a
// CharacterRig on the root. The order matters: parts must exist before anchors can hang on them.
void CharacterLooks::BuildModel(std::string_view prefabName, GameObject& root) {
    static const CharacterBodyLook fallback = [] {
        CharacterBodyLook capsule;
        capsule.shapes.emplace_back();
        capsule.shapes.back().mesh = "capsule";
        capsule.shapes.back().radius = 0.4f;
        return capsule;
    }();
    const CharacterBodyLook* look = &fallback;
    std::string meshKey = "model:";
    if (auto found = models.find(prefabName); found != models.end()) {
        look = &found->second;
        meshKey += prefabName;
    } else {
        Log::Warning("No look for the character model '{}'; a plain capsule stands in.", prefabName);
    }
    GameObject* body = root.AddChild("Model");
    // Grey until the roster dresses the model in a skin.
    auto placeholder = materials_.find("model:undressed");
    if (placeholder == materials_.end()) placeholder = materials_.emplace("model:undressed", PaletteMaterial(DEFAULT_PALETTE)).first;
    auto* rig = root.AddComponent<CharacterRig>();
    rig->model = body;
    // Each part is drawn from its own mesh about its pivot, so its clips turn it in place.
    std::vector<std::pair<std::string_view, std::pair<GameObject*, Vec3>>> partObjects{{"", {body, Vec3(0.0f)}}};
    // Returns a copy because partObjects grows while parts are placed, which can move its elements
    // in memory. An empty or unplaced name yields the body with a zero pivot.
    auto partOf = [&](std::string_view name) {
        for (const auto& [key, value] : partObjects)
            if (key == name) return value;
        return partObjects.front().second;
    };
    // Shapes are given in model space but drawn from an object at the part's pivot, so the pivot
    // is taken off: a shape at height 1.2 on a pivot at height 1 sits at 0.2. The shapes are
    // copied, which leaves the loaded look unchanged.
    auto addRenderer = [&](GameObject& object, std::string_view part, const Vec3& pivot) {
        std::vector<CharacterLookShape> shapes;
        for (const CharacterLookShape& shape : look->shapes)
            if (shape.part == part) {
                shapes.push_back(shape);
                shapes.back().at -= pivot;
            }
        // A part without shapes still has its object, so it can serve as a joint for other parts
        // or anchors.
        if (shapes.empty()) return;
        auto* renderer = object.AddComponent<MeshRenderer>(MeshOf(meshKey + "/" + std::string(part), shapes), placeholder->second);
        rig->meshRenderer.push_back(renderer);
    };
    addRenderer(*body, "", Vec3(0.0f));
    // Parts may be listed before their parents, so each pass places those whose parent is already
    // there. With "hand" listed before "arm", the first pass places the arm and the second the
    // hand. The limit on passes ends the loop when parents name each other in a ring and can never
    // be ready.
    for (size_t placed = 0, pass = 0; placed < look->parts.size() && pass <= look->parts.size(); ++pass)
        for (const CharacterLookPart& part : look->parts) {
            const bool done = std::any_of(partObjects.begin(), partObjects.end(), [&](const auto& p) { return p.first == part.name; });
            const bool parentReady = std::any_of(partObjects.begin(), partObjects.end(),
                                                 [&](const auto& p) { return p.first == part.parent; });
            if (done || !parentReady) continue;
            const auto [parent, parentPivot] = partOf(part.parent);
            GameObject* object = parent->AddChild(part.name);
            // Pivots are in model space, so the child's offset is the difference: a hand at (0.5,
            // 0.6, 0) on an arm at (0.3, 1, 0) is placed at (0.2, -0.4, 0). Plain subtraction is
            // enough because parts are created without a turn or scale.
            object->transform().SetLocalPosition(part.pivot - parentPivot);
            partObjects.emplace_back(part.name, std::make_pair(object, part.pivot));
            addRenderer(*object, part.name, part.pivot);
            ++placed;
        }
    for (const auto& [anchorName, pose] : look->anchors) {
        const auto [parent, pivot] = partOf(pose.part);
        GameObject* anchor = parent->AddChild("Anchor " + anchorName);
        anchor->transform().SetLocalPosition(pose.at - pivot);
        anchor->transform().SetLocalEulerAngles(pose.rot);
        anchor->transform().SetLocalScale(pose.scale);
        // Each accessory part that names this anchor gets a positioner of its own on the same
        // object. Parts loaded after the model is built get none on it.
        for (const auto& [partName, part] : parts)
            if (part.anchor == anchorName) {
                auto* positioner = anchor->AddComponent<AccessoryPositioner>();
                positioner->accessory.visual = partName;
                rig->accessoryPositioners.push_back(positioner);
            }
    }
    const std::shared_ptr<Material> trailMaterial = TrailMaterial(true);
    for (size_t i = 0; i < look->trails.size(); ++i) {
        GameObject* trailObject = body->AddChild("Trail " + std::to_string(i));
        trailObject->transform().SetLocalPosition(look->trails[i].at);
        auto* trail = trailObject->AddComponent<TrailRenderer>();
        trail->SetSharedMaterial(trailMaterial);
        rig->trail.push_back(trail);
    }
    // Added before the early returns below, so a model without an animator has its PlayerAnimation
    // too.
    rig->playerAnimation = root.AddComponent<PlayerAnimation>();
    rig->playerAnimation->numIdleAnims = look->numIdleAnims;
    if (look->animator.empty()) return;
    // The static makes Register run once per process, on the first model that names an animator
    // and before a controller is looked up.
    static const bool behavioursRegistered = (IdleAnimationState::Register(), true);
    (void)behavioursRegistered;
    const AnimatorController* controller = AnimationLibrary::Shared().FindController(look->animator);
    if (!controller) {
        Log::Warning("No animator '{}' for the character model '{}'; it keeps still.", look->animator, prefabName);
        return;
    }
    rig->animator = root.AddComponent<Animator>();
    rig->animator->SetController(controller);
}

// The prefab holds a bare pointer to this object, which must outlive it. The name is looked up at
// each build, so the look may be loaded after the prefab is made.
Prefab CharacterLooks::ModelPrefab(std::string prefabName) {
    return [this, name = std::move(prefabName)](GameObject& root) { BuildModel(name, root); };
}

// An unknown part leaves `root` without a renderer. One key serves both caches, so all copies of a
// part share a mesh and a material.
void CharacterLooks::BuildPart(std::string_view partName, GameObject& root) {
    auto found = parts.find(partName);
    if (found == parts.end()) {
        Log::Warning("No look for the accessory part '{}'; it is left out.", partName);
        return;
    }
    const std::string key = "part:" + std::string(partName);
    auto material = materials_.find(key);
    if (material == materials_.end()) material = materials_.emplace(key, PaletteMaterial(found->second.colors)).first;
    root.AddComponent<MeshRenderer>(MeshOf(key, found->second.shapes), material->second);
}

// Bound to this object's lifetime in the same way as ModelPrefab.
Prefab CharacterLooks::PartPrefab(std::string partName) {
    return [this, name = std::move(partName)](GameObject& root) { BuildPart(name, root); };
}

ParticleSystem& CharacterLooks::BuildParticles(std::string_view effectName, GameObject& root, bool heldUntilPlayed) {
    static const CharacterParticleLook plain{};
    const CharacterParticleLook* look = &plain;
    if (auto found = particles.find(effectName); found != particles.end())
        look = &found->second;
    else
        Log::Warning("No look for the particle effect '{}'; a plain one stands in.", effectName);
    if (!particleMaterial_) {
        particleMaterial_ = Material::Create("Particles", Color::White());
        particleMaterial_->blendMode = BlendMode::Additive;
        particleMaterial_->SetMainTexture(Texture::SoftDot());
    }
    // Replaces any position the root had, so a caller's own offset belongs on a parent or has to
    // be set after this call.
    root.transform().SetLocalPosition(look->at);
    auto* system = root.AddComponent<ParticleSystem>();
    system->SetSharedMaterial(particleMaterial_);
    if (!look->additive) {
        // The shared material is copied before its blend mode is changed; changing it in place
        // would alter every additive effect as well.
        auto soft = Material::Copy(*particleMaterial_);
        soft->blendMode = BlendMode::Transparent;
        system->SetSharedMaterial(soft);
    }
    system->loop = look->loop;
    // One-shot effects wait to be played, and `heldUntilPlayed` makes looping ones wait too.
    system->playOnAwake = look->loop && !heldUntilPlayed;
    system->rateOverTime = look->ratePerSec;
    // The look gives the far end of each range: a lifetime of 2 varies from 1.4 to 2 seconds, a
    // speed of 4 from 2 to 4 and a size of 1 from 0.6 to 1.
    system->startLifetime = RandomRange(look->lifetimeSec * 0.7f, look->lifetimeSec);
    system->startSpeed = RandomRange(look->speed * 0.5f, look->speed);
    system->startSize = RandomRange(look->size * 0.6f, look->size);
    system->startColor = look->color;
    system->randomBetweenColors = look->color2.has_value();
    system->startColor2 = look->color2.value_or(look->color);
    system->gravityModifier = look->gravity;
    system->shape = look->shape == "cone" ? EmitShape::Cone : look->shape == "box" ? EmitShape::Box : EmitShape::Sphere;
    system->shapeRadius = look->radius;
    system->shapeAngleDeg = look->angleDeg;
    system->shapeBoxSize = look->box;
    system->duration = look->durationSec;
    if (look->fade) {
        // The stops are all white, so just the opacity changes: slowly to 0.8 at 60% of the
        // lifetime, then quickly to 0. The size runs along with it; an endSize of 0.2 gives 0.6 at
        // half time. Without "fade", endSize has no effect.
        system->colorOverLifetime = Gradient({{0.0f, Color::White()}, {0.6f, Color(1, 1, 1, 0.8f)}, {1.0f, Color(1, 1, 1, 0)}});
        system->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, look->endSize);
    }
    if (look->trailSec > 0) {
        system->trails.enabled = true;
        system->trails.lengthSec = look->trailSec;
        system->trails.width = look->trailWidth;
    }
    system->randomSeed = look->seed;
    system->simulationSpace = look->world ? SimulationSpace::World : SimulationSpace::Local;
    system->maxParticles = look->maxParticles;
    // Comes after maxParticles is set, so the look's own limit is in force by then rather than the
    // default.
    system->ReserveRoom();
    if (look->burst > 0) system->bursts.push_back(ParticleBurst{0.0f, look->burst});
    // A system added to an object already awake has run its Awake with the defaults, and so started playing.
    if (!system->playOnAwake && system->isPlaying()) system->Stop(true);
    return *system;
}

// The reward's own effects come first, then those of the look found by its skinMat. A skin without
// a look adds nothing and gives no warning.
std::vector<CharacterParticle> CharacterLooks::SkinParticles(const SkinRewardObject& skin) const {
    std::vector<CharacterParticle> out;
    for (const std::string& effect : skin.particles) {
        CharacterParticle p;
        p.effect = effect;
        // An empty list rather than null, so these particles carry no animation tags but can be
        // read like the look's own.
        p.animation = std::make_shared<const std::vector<ParticleAnimation>>();
        out.push_back(std::move(p));
    }
    if (auto found = skins.find(skin.skinMat); found != skins.end())
        out.insert(out.end(), found->second.particles.begin(), found->second.particles.end());
    return out;
}

// The reward's own name wins over the look's; with neither, the result is an empty string. The
// reference points into `skin`, the stored look or a static, so `skin` must not be a temporary if
// the result is kept.
const std::string& CharacterLooks::SkinLoseParticles(const SkinRewardObject& skin) const {
    if (!skin.loseParticles.empty()) return skin.loseParticles;
    static const std::string none;
    auto found = skins.find(skin.skinMat);
    return found != skins.end() ? found->second.loseParticles : none;
}

// Chooses in the same order as SkinLoseParticles, and the returned reference has the same limits
// on its lifetime.
const std::string& CharacterLooks::SkinScreenParticles(const SkinRewardObject& skin) const {
    if (!skin.screenParticles.empty()) return skin.screenParticles;
    static const std::string none;
    auto found = skins.find(skin.skinMat);
    return found != skins.end() ? found->second.screenParticles : none;
}

// The pointers lead into the trails map and are valid while this object and its entries exist.
// Unknown names are skipped with a warning, so the result can be shorter than the list of names,
// and an index in one need not match the other.
std::vector<const CharacterTrailLook*> CharacterLooks::SkinTrails(const SkinRewardObject& skin) const {
    std::vector<std::string> names = skin.trailRenderer;
    if (auto found = skins.find(skin.skinMat); found != skins.end())
        names.insert(names.end(), found->second.trails.begin(), found->second.trails.end());
    std::vector<const CharacterTrailLook*> out;
    for (const std::string& name : names) {
        if (auto t = trails.find(name); t != trails.end())
            out.push_back(&t->second);
        else
            Log::Warning("No look for the trail '{}'.", name);
    }
    return out;
}

}  // namespace zk

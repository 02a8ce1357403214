#include "customisation/CharacterLooks.h"

#include "customisation/AccessoryPositioner.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorThemes.h"
#include "customisation/PlayerAnimation.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

namespace zk {

namespace {

using json = nlohmann::json;

constexpr std::array<const char*, CHARACTER_LOOK_SLOT_COUNT> SLOT_NAMES{"body", "trim", "accent", "face", "eye", "detail", "metal", "glow"};
// Shading rows of the palette texture: the bottom row is the side turned from the light.
constexpr int SHADE_ROWS = 16;
constexpr std::string_view DEATH_SUFFIX = "_death";
constexpr const char* SKIN_SHADER = "Mobile/Unlit (Supports Lightmap)";

const CharacterLookPalette DEFAULT_PALETTE{Color(0.7f, 0.72f, 0.75f), Color(0.85f, 0.86f, 0.9f), Color(0.95f, 0.75f, 0.2f),
                                  Color(0.08f, 0.08f, 0.1f),  Color(1, 1, 1),            Color(0.35f, 0.35f, 0.4f),
                                  Color(0.82f, 0.84f, 0.88f), Color(1.0f, 0.95f, 0.6f)};

std::unique_ptr<CharacterLooks>& SharedSlot() {
    static std::unique_ptr<CharacterLooks> shared;
    return shared;
}

Vec3 ReadVec3(const json& j) {
    if (j.is_number()) return Vec3(j.get<float>());
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z]");
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

Vec3 Vec3Or(const json& obj, const char* key, Vec3 fallback) { return obj.contains(key) ? ReadVec3(obj[key]) : fallback; }

float FloatOr(const json& obj, const char* key, float fallback) { return obj.contains(key) ? obj[key].get<float>() : fallback; }

Color ReadColor(const json& j) {
    const std::optional<Color> c = ParseHexColor(j.get<std::string>());
    if (!c) throw std::runtime_error("bad colour '" + j.get<std::string>() + "'");
    return *c;
}

CharacterLookSlot ReadSlot(const std::string& name) {
    for (size_t i = 0; i < CHARACTER_LOOK_SLOT_COUNT; ++i)
        if (name == SLOT_NAMES[i]) return static_cast<CharacterLookSlot>(i);
    throw std::runtime_error("unknown colour slot '" + name + "'");
}

CharacterLookPalette ReadPalette(const json& obj, const CharacterLookPalette& base) {
    CharacterLookPalette palette = base;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // The skin's one string that names no colour.
        if (!it.value().is_string() || it.key() == "loseParticles") continue;
        palette[static_cast<size_t>(ReadSlot(it.key()))] = ReadColor(it.value());
    }
    return palette;
}

CharacterLookShape ReadShape(const json& j) {
    CharacterLookShape s;
    s.mesh = j.value("mesh", std::string("box"));
    static const std::array<std::string_view, 8> kinds{"box", "roundedBox", "sphere", "cylinder", "capsule", "cone", "torus", "extrude"};
    if (std::find(kinds.begin(), kinds.end(), s.mesh) == kinds.end()) throw std::runtime_error("unknown mesh '" + s.mesh + "'");
    s.size = Vec3Or(j, "size", s.size);
    s.radius = FloatOr(j, "radius", s.radius);
    s.height = FloatOr(j, "height", s.height);
    s.minorRadius = FloatOr(j, "minorRadius", s.minorRadius);
    s.corner = FloatOr(j, "corner", s.corner);
    s.depth = FloatOr(j, "depth", s.depth);
    if (j.contains("outline"))
        for (const json& p : j["outline"]) s.outline.emplace_back(p.at(0).get<float>(), p.at(1).get<float>());
    if (s.mesh == "extrude" && s.outline.size() < 3) throw std::runtime_error("an extrusion needs an outline of 3 points or more");
    s.at = Vec3Or(j, "at", s.at);
    s.rot = Vec3Or(j, "rot", s.rot);
    s.scale = Vec3Or(j, "scale", s.scale);
    s.slot = ReadSlot(j.value("color", std::string("body")));
    s.part = j.value("part", std::string());
    return s;
}

std::vector<CharacterLookShape> ReadShapes(const json& obj) {
    std::vector<CharacterLookShape> shapes;
    for (const json& s : obj.at("shapes")) shapes.push_back(ReadShape(s));
    return shapes;
}

CharacterLookPose ReadPose(const json& j) {
    return CharacterLookPose{Vec3Or(j, "at", Vec3(0)), Vec3Or(j, "rot", Vec3(0)), Vec3Or(j, "scale", Vec3(1)), j.value("part", std::string())};
}

ParticleAnimation ReadAnimation(const std::string& name) {
    static const std::array<std::pair<std::string_view, ParticleAnimation>, 5> names{
        {{"None", ParticleAnimation::None}, {"Quarter", ParticleAnimation::Quarter}, {"Half", ParticleAnimation::Half},
         {"Full", ParticleAnimation::Full}, {"OnDash", ParticleAnimation::OnDash}}};
    for (const auto& [key, value] : names)
        if (key == name) return value;
    throw std::runtime_error("unknown particle animation '" + name + "'");
}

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
    const Vec3 toLight = glm::normalize(Vec3(-0.45f, 0.8f, -0.5f));
    MeshData merged;
    for (const CharacterLookShape& s : shapes) {
        Mat4 m = glm::translate(Mat4(1.0f), s.at) * glm::mat4_cast(QuatFromEuler(s.rot)) * glm::scale(Mat4(1.0f), s.scale);
        MeshData placed;
        Meshes::Append(placed, ShapeMesh(s), m);
        placed.uvs.resize(placed.positions.size());
        const float u = (static_cast<float>(s.slot) + 0.5f) / static_cast<float>(CHARACTER_LOOK_SLOT_COUNT);
        for (size_t i = 0; i < placed.positions.size(); ++i) {
            const Vec3 n = i < placed.normals.size() ? placed.normals[i] : Vec3(0, 1, 0);
            const float lit = std::clamp(0.5f + 0.5f * glm::dot(n, toLight), 0.0f, 1.0f);
            placed.uvs[i] = Vec2(u, (0.5f + lit * (SHADE_ROWS - 1)) / SHADE_ROWS);
        }
        Meshes::Append(merged, placed);
    }
    return merged;
}

Color Shade(const Color& c, float lit01, bool glow) {
    if (glow) return c;
    const float b = 0.45f + 0.7f * lit01;
    const float highlight = std::max(0.0f, b - 1.0f) * 0.6f;
    auto channel = [&](float v) { return std::clamp(v * std::min(b, 1.0f) + (1.0f - v) * highlight, 0.0f, 1.0f); };
    return Color(channel(c.r), channel(c.g), channel(c.b), 1.0f);
}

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

void CharacterLooks::SetShared(std::unique_ptr<CharacterLooks> looks) { SharedSlot() = std::move(looks); }

bool CharacterLooks::LoadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& item : fs::directory_iterator(dir, ec))
        if (item.path().extension() == ".json") files.push_back(item.path().string());
    if (ec || files.empty()) {
        Log::Error("No character looks in '{}'; every character is drawn as a plain capsule.", dir);
        return false;
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> errors;
    for (const std::string& file : files) {
        const std::optional<std::string> text = ReadFile(file);
        json doc = text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
        if (doc.is_discarded() || !doc.is_object()) {
            errors.push_back(file + ": not a JSON object");
            continue;
        }
        Read(doc, file, errors);
    }
    for (const std::string& e : errors) Log::Error("Character looks: {}", e);
    return !models.empty() || !skins.empty() || !parts.empty();
}

void CharacterLooks::Read(const nlohmann::json& doc, const std::string& source, std::vector<std::string>& errors) {
    auto eachEntry = [&](const char* section, auto&& read) {
        if (!doc.contains(section)) return;
        if (!doc[section].is_object()) {
            errors.push_back(source + ": \"" + section + "\" is not an object");
            return;
        }
        for (auto it = doc[section].begin(); it != doc[section].end(); ++it) {
            try {
                if (!it.value().is_object()) throw std::runtime_error("not an object");
                read(it.key(), it.value());
            } catch (const std::exception& e) {
                errors.push_back(source + ": " + section + " '" + it.key() + "': " + e.what());
            }
        }
    };
    eachEntry("models", [&](const std::string& name, const json& j) {
        CharacterBodyLook look;
        look.shapes = ReadShapes(j);
        if (j.contains("anchors"))
            for (auto a = j["anchors"].begin(); a != j["anchors"].end(); ++a) look.anchors.emplace_back(a.key(), ReadPose(a.value()));
        if (j.contains("trails"))
            for (const json& t : j["trails"]) look.trails.push_back(ReadPose(t));
        if (j.contains("parts"))
            for (auto p = j["parts"].begin(); p != j["parts"].end(); ++p)
                look.parts.push_back(CharacterLookPart{p.key(), p.value().value("parent", std::string()), Vec3Or(p.value(), "pivot", Vec3(0))});
        auto known = [&](const std::string& part) {
            return part.empty() || std::any_of(look.parts.begin(), look.parts.end(), [&](const CharacterLookPart& p) { return p.name == part; });
        };
        for (const CharacterLookPart& p : look.parts)
            if (!known(p.parent) || p.parent == p.name) throw std::runtime_error("the part '" + p.name + "' hangs on an unknown part '" + p.parent + "'");
        for (const CharacterLookShape& shape : look.shapes)
            if (!known(shape.part)) throw std::runtime_error("a shape names the unknown part '" + shape.part + "'");
        for (const auto& [anchorName, pose] : look.anchors)
            if (!known(pose.part)) throw std::runtime_error("the anchor '" + anchorName + "' names the unknown part '" + pose.part + "'");
        look.animator = j.value("animator", std::string());
        look.numIdleAnims = j.value("numIdleAnims", 0);
        models[name] = std::move(look);
    });
    eachEntry("skins", [&](const std::string& name, const json& j) {
        CharacterSkinLook look;
        look.colors = ReadPalette(j, DEFAULT_PALETTE);
        look.death = j.contains("death") ? ReadPalette(j["death"], DeathOf(look.colors)) : DeathOf(look.colors);
        if (j.contains("particles"))
            for (const json& p : j["particles"]) {
                CharacterParticle particle;
                particle.effect = p.at("effect").get<std::string>();
                auto tags = std::make_shared<std::vector<ParticleAnimation>>();
                if (p.contains("animation"))
                    for (const json& tag : p["animation"]) tags->push_back(ReadAnimation(tag.get<std::string>()));
                particle.animation = std::move(tags);
                particle.emitStrength = p.value("emitStrength", 0);
                look.particles.push_back(std::move(particle));
            }
        if (j.contains("trails"))
            for (const json& t : j["trails"]) look.trails.push_back(t.get<std::string>());
        look.loseParticles = j.value("loseParticles", std::string());
        skins[name] = std::move(look);
    });
    eachEntry("parts", [&](const std::string& name, const json& j) {
        AccessoryPartLook look;
        look.anchor = j.at("anchor").get<std::string>();
        look.colors = j.contains("colors") ? ReadPalette(j["colors"], DEFAULT_PALETTE) : DEFAULT_PALETTE;
        look.shapes = ReadShapes(j);
        parts[name] = std::move(look);
    });
    eachEntry("particles", [&](const std::string& name, const json& j) {
        CharacterParticleLook look;
        if (j.contains("color")) look.color = look.color2 = ReadColor(j["color"]);
        if (j.contains("color2")) look.color2 = ReadColor(j["color2"]);
        look.ratePerSec = FloatOr(j, "rate", look.ratePerSec);
        look.lifetimeSec = FloatOr(j, "lifetime", look.lifetimeSec);
        look.speed = FloatOr(j, "speed", look.speed);
        look.size = FloatOr(j, "size", look.size);
        look.gravity = FloatOr(j, "gravity", look.gravity);
        look.radius = FloatOr(j, "radius", look.radius);
        look.burst = j.value("burst", 0);
        look.loop = j.value("loop", true);
        look.additive = j.value("additive", true);
        look.world = j.value("world", false);
        look.at = Vec3Or(j, "at", look.at);
        look.maxParticles = j.value("max", look.maxParticles);
        if (look.maxParticles < 1) throw std::runtime_error("\"max\" must be 1 or more");
        particles[name] = look;
    });
    eachEntry("trails", [&](const std::string& name, const json& j) {
        CharacterTrailLook look;
        if (j.contains("startColor")) look.startColor = ReadColor(j["startColor"]);
        if (j.contains("endColor")) look.endColor = ReadColor(j["endColor"]);
        look.startWidth = FloatOr(j, "startWidth", look.startWidth);
        look.endWidth = FloatOr(j, "endWidth", look.endWidth);
        look.timeSec = FloatOr(j, "time", look.timeSec);
        look.minVertexDistance = FloatOr(j, "minVertexDistance", look.minVertexDistance);
        trails[name] = look;
    });
}

std::shared_ptr<Mesh> CharacterLooks::MeshOf(const std::string& key, const std::vector<CharacterLookShape>& shapes) {
    auto found = meshes_.find(key);
    if (found != meshes_.end()) return found->second;
    auto mesh = Mesh::Create(MergeShapes(shapes));
    meshes_.emplace(key, mesh);
    return mesh;
}

std::shared_ptr<Material> CharacterLooks::PaletteMaterial(const CharacterLookPalette& palette) {
    auto texture = Texture::Create(static_cast<int>(CHARACTER_LOOK_SLOT_COUNT), SHADE_ROWS);
    for (size_t slot = 0; slot < CHARACTER_LOOK_SLOT_COUNT; ++slot)
        for (int row = 0; row < SHADE_ROWS; ++row)
            texture->SetPixel(static_cast<int>(slot), row,
                              Shade(palette[slot], static_cast<float>(row) / (SHADE_ROWS - 1), slot == static_cast<size_t>(CharacterLookSlot::Glow)));
    texture->SetFilter(FilterMode::Bilinear);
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
    auto partOf = [&](std::string_view name) {
        for (const auto& [key, value] : partObjects)
            if (key == name) return value;
        return partObjects.front().second;
    };
    auto addRenderer = [&](GameObject& object, std::string_view part, const Vec3& pivot) {
        std::vector<CharacterLookShape> shapes;
        for (const CharacterLookShape& shape : look->shapes)
            if (shape.part == part) {
                shapes.push_back(shape);
                shapes.back().at -= pivot;
            }
        if (shapes.empty()) return;
        auto* renderer = object.AddComponent<MeshRenderer>(MeshOf(meshKey + "/" + std::string(part), shapes), placeholder->second);
        rig->meshRenderer.push_back(renderer);
    };
    addRenderer(*body, "", Vec3(0.0f));
    for (size_t placed = 0, pass = 0; placed < look->parts.size() && pass <= look->parts.size(); ++pass)
        for (const CharacterLookPart& part : look->parts) {
            const bool done = std::any_of(partObjects.begin(), partObjects.end(), [&](const auto& p) { return p.first == part.name; });
            const bool parentReady = std::any_of(partObjects.begin(), partObjects.end(), [&](const auto& p) { return p.first == part.parent; });
            if (done || !parentReady) continue;
            const auto [parent, parentPivot] = partOf(part.parent);
            GameObject* object = parent->AddChild(part.name);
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
        for (const auto& [partName, part] : parts)
            if (part.anchor == anchorName) {
                auto* positioner = anchor->AddComponent<AccessoryPositioner>();
                positioner->accessory.visual = partName;
                rig->accessoryPositioners.push_back(positioner);
            }
    }
    if (!trailMaterial_) {
        trailMaterial_ = Material::Create("Particles", Color::White());
        trailMaterial_->blendMode = BlendMode::Additive;
    }
    for (size_t i = 0; i < look->trails.size(); ++i) {
        GameObject* trailObject = body->AddChild("Trail " + std::to_string(i));
        trailObject->transform().SetLocalPosition(look->trails[i].at);
        auto* trail = trailObject->AddComponent<TrailRenderer>();
        trail->SetSharedMaterial(trailMaterial_);
        rig->trail.push_back(trail);
    }
    rig->playerAnimation = root.AddComponent<PlayerAnimation>();
    rig->playerAnimation->numIdleAnims = look->numIdleAnims;
    if (look->animator.empty()) return;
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

Prefab CharacterLooks::ModelPrefab(std::string prefabName) {
    return [this, name = std::move(prefabName)](GameObject& root) { BuildModel(name, root); };
}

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

Prefab CharacterLooks::PartPrefab(std::string partName) {
    return [this, name = std::move(partName)](GameObject& root) { BuildPart(name, root); };
}

void CharacterLooks::BuildParticles(std::string_view effectName, GameObject& root) {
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
    root.transform().SetLocalPosition(look->at);
    auto* system = root.AddComponent<ParticleSystem>();
    system->SetSharedMaterial(particleMaterial_);
    if (!look->additive) {
        auto soft = Material::Copy(*particleMaterial_);
        soft->blendMode = BlendMode::Transparent;
        system->SetSharedMaterial(soft);
    }
    system->loop = look->loop;
    system->rateOverTime = look->ratePerSec;
    system->startLifetime = RandomRange(look->lifetimeSec * 0.7f, look->lifetimeSec);
    system->startSpeed = RandomRange(look->speed * 0.5f, look->speed);
    system->startSize = RandomRange(look->size * 0.6f, look->size);
    system->startColor = look->color;
    system->randomBetweenColors = true;
    system->startColor2 = look->color2;
    system->gravityModifier = look->gravity;
    system->shape = EmitShape::Sphere;
    system->shapeRadius = look->radius;
    system->simulationSpace = look->world ? SimulationSpace::World : SimulationSpace::Local;
    system->maxParticles = look->maxParticles;
    if (look->burst > 0) system->bursts.push_back(ParticleBurst{0.0f, look->burst});
}

std::vector<CharacterParticle> CharacterLooks::SkinParticles(const SkinRewardObject& skin) const {
    std::vector<CharacterParticle> out;
    for (const std::string& effect : skin.particles) {
        CharacterParticle p;
        p.effect = effect;
        p.animation = std::make_shared<const std::vector<ParticleAnimation>>();
        out.push_back(std::move(p));
    }
    if (auto found = skins.find(skin.skinMat); found != skins.end())
        out.insert(out.end(), found->second.particles.begin(), found->second.particles.end());
    return out;
}

const std::string& CharacterLooks::SkinLoseParticles(const SkinRewardObject& skin) const {
    if (!skin.loseParticles.empty()) return skin.loseParticles;
    static const std::string none;
    auto found = skins.find(skin.skinMat);
    return found != skins.end() ? found->second.loseParticles : none;
}

std::vector<const CharacterTrailLook*> CharacterLooks::SkinTrails(const SkinRewardObject& skin) const {
    std::vector<std::string> names = skin.trailRenderer;
    if (auto found = skins.find(skin.skinMat); found != skins.end()) names.insert(names.end(), found->second.trails.begin(), found->second.trails.end());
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

#pragma once
#include "customisation/CharacterTypes.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Gradient.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Material;
class Mesh;

/// Colour slots of a look: each shape names one, and a skin or an accessory part colours every slot.
enum class CharacterLookSlot : uint8_t { Body, Trim, Accent, Face, Eye, Detail, Metal, Glow, Count };
inline constexpr size_t CHARACTER_LOOK_SLOT_COUNT = static_cast<size_t>(CharacterLookSlot::Count);
using CharacterLookPalette = std::array<Color, CHARACTER_LOOK_SLOT_COUNT>;

/// One procedural piece of a model: a mesh kind with its sizes, placed in the model's space.
struct CharacterLookShape {
    /// "box", "roundedBox", "sphere", "cylinder", "capsule", "cone", "torus" or "extrude".
    std::string mesh = "box";
    Vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;
    float minorRadius = 0.1f;
    float corner = 0.05f;
    float depth = 0.1f;
    std::vector<Vec2> outline;
    Vec3 at{0.0f};
    Vec3 rot{0.0f};
    Vec3 scale{1.0f};
    CharacterLookSlot slot = CharacterLookSlot::Body;
    /// The moving part it belongs to; empty for the body ("Model") itself.
    std::string part;
};

struct CharacterLookPose {
    Vec3 at{0.0f};
    Vec3 rot{0.0f};
    Vec3 scale{1.0f};
    /// The part it rides on (empty: the body), so an anchor follows a nodding head.
    std::string part;
};

/// A part of a model that its clips move on its own: a child of the body (or of another part) turning
/// about `pivot`, given like the shapes in the model's space.
struct CharacterLookPart {
    std::string name;
    std::string parent;
    Vec3 pivot{0.0f};
};

/// A character's body: its shapes, its moving parts, the anchors accessory parts hang on (by anchor name),
/// its trails and the animator that moves it with its number of idle animations.
struct CharacterBodyLook {
    std::vector<CharacterLookShape> shapes;
    std::vector<CharacterLookPart> parts;
    std::string animator;
    int32_t numIdleAnims = 0;
    std::vector<std::pair<std::string, CharacterLookPose>> anchors;
    std::vector<CharacterLookPose> trails;
};

/// A skin: the colours of the slots alive and dead, its particle effects and its trail styles.
struct CharacterSkinLook {
    CharacterLookPalette colors{};
    CharacterLookPalette death{};
    std::vector<CharacterParticle> particles;
    std::vector<std::string> trails;
    /// The burst left where the hero dies.
    std::string loseParticles;
    /// The effect that fills the view while the skin climbs.
    std::string screenParticles;
};

/// An accessory part: the anchor it belongs on, its colours and shapes (in the anchor's space).
struct AccessoryPartLook {
    std::string anchor;
    CharacterLookPalette colors{};
    std::vector<CharacterLookShape> shapes;
};

struct CharacterParticleLook {
    Color color{1, 1, 1, 1};
    /// When given, each particle starts at a random blend of the two colours; otherwise in `color`.
    std::optional<Color> color2;
    float ratePerSec = 10.0f;
    float lifetimeSec = 0.8f;
    float speed = 0.5f;
    float size = 0.08f;
    float gravity = 0.0f;
    float radius = 0.3f;
    int burst = 0;
    bool loop = true;
    bool additive = true;
    bool world = false;
    Vec3 at{0.0f};
    /// The most particles the effect keeps alive; room for them is taken when it is made.
    int maxParticles = 200;
    /// "sphere" (from anywhere in the radius, outwards), "cone" (up the local y within `angle`) or "box".
    std::string shape = "sphere";
    float angleDeg = 25.0f;
    Vec3 box{1.0f};
    float durationSec = 5.0f;
    /// Fades each particle out over its life, and scales its size to `endSize` of the start by its end.
    bool fade = false;
    float endSize = 1.0f;
    /// Seconds of streak behind each particle; 0 draws none.
    float trailSec = 0.0f;
    float trailWidth = 0.05f;
    /// A stream of the effect's own (0: the game's generator; see `ParticleSystem::randomSeed`).
    uint32_t seed = 0;
};

/// A skin's trail style: the template trail whose whole look the rig copies onto a model's trail.
struct CharacterTrailLook {
    Gradient colorGradient = Gradient::TwoColors({1, 1, 1, 0.8f}, {1, 1, 1, 0.0f});
    AnimationCurve widthCurve = AnimationCurve::Linear(0, 0.12f, 1, 0.0f);
    float widthMultiplier = 1.0f;
    std::shared_ptr<Material> material;
    float minVertexDistance = 0.05f;
    int numCapVertices = 0;
    int numCornerVertices = 0;
    float timeSec = 0.3f;

    Color StartColor() const { return colorGradient.Evaluate(0); }
    Color EndColor() const { return colorGradient.Evaluate(1); }
    float StartWidth() const { return widthCurve.Evaluate(0) * widthMultiplier; }
    float EndWidth() const { return widthCurve.Evaluate(1) * widthMultiplier; }
};

/// The procedural looks of every character, skin, accessory part, particle effect and trail style,
/// read from the "characters" content folder. Materials are shared for the session, so a shader set on
/// one (the locked greyscale) shows on every model wearing that skin.
class CharacterLooks {
public:
    /// The looks of the assets folder's "characters", read at first use.
    static CharacterLooks& Shared();
    /// Replaces the shared looks (a test's own content).
    static void SetShared(std::unique_ptr<CharacterLooks> looks);

    /// Reads every .json file of the folder; each bad entry is logged with its file and skipped.
    /// False when the folder gave nothing usable.
    bool LoadDirectory(const std::string& dir);
    /// Reads the sections of one file ("models", "skins", "parts", "particles", "trails").
    void Read(const nlohmann::json& doc, const std::string& source, std::vector<std::string>& errors);

    /// Builds a character model template into `root`: the "Model" body, its anchors and trails, and the
    /// rig. An unknown name is logged and a plain capsule stands in.
    void BuildModel(std::string_view prefabName, GameObject& root);
    Prefab ModelPrefab(std::string prefabName);
    /// A skin's material by name; "<name>_death" is its dead look. Unknown names are logged once and get grey.
    std::shared_ptr<Material> GetMaterial(std::string_view materialName);
    /// An accessory part's visual; an unknown part is logged and builds nothing visible.
    void BuildPart(std::string_view partName, GameObject& root);
    Prefab PartPrefab(std::string partName);
    /// A particle effect; an unknown name is logged and gives a plain white effect. A looping effect plays from the
    /// start unless `heldUntilPlayed`; a one-shot always waits to be played.
    ParticleSystem& BuildParticles(std::string_view effectName, GameObject& root, bool heldUntilPlayed = false);
    /// The skin's particle templates: the catalogue's effect names, then the skin look's own.
    std::vector<CharacterParticle> SkinParticles(const SkinRewardObject& skin) const;
    /// The skin's death burst: the catalogue's effect, else the skin look's own; empty for none.
    const std::string& SkinLoseParticles(const SkinRewardObject& skin) const;
    /// The skin's screen-wide effect in the run: the catalogue's, else the skin look's own; empty for none.
    const std::string& SkinScreenParticles(const SkinRewardObject& skin) const;
    /// The skin's trail styles in order: the catalogue's names, then the skin look's own (unknown ones skipped).
    std::vector<const CharacterTrailLook*> SkinTrails(const SkinRewardObject& skin) const;

    std::map<std::string, CharacterBodyLook, std::less<>> models;
    std::map<std::string, CharacterSkinLook, std::less<>> skins;
    std::map<std::string, AccessoryPartLook, std::less<>> parts;
    std::map<std::string, CharacterParticleLook, std::less<>> particles;
    std::map<std::string, CharacterTrailLook, std::less<>> trails;

private:
    std::shared_ptr<Mesh> MeshOf(const std::string& key, const std::vector<CharacterLookShape>& shapes);
    std::shared_ptr<Material> PaletteMaterial(const CharacterLookPalette& palette);
    /// The shared trail material: drawn additively, or with ordinary blending.
    std::shared_ptr<Material> TrailMaterial(bool additive);

    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
    std::shared_ptr<Material> trailMaterial_;
    std::shared_ptr<Material> blendedTrailMaterial_;
    std::shared_ptr<Material> particleMaterial_;
};

}  // namespace zk

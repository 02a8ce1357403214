#include "run/HeroModel.h"

#include "customisation/BackdropArt.h"
#include "customisation/BackgroundGradient.h"
#include "customisation/CharacterLooks.h"
#include "customisation/ColorManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "run/BackgroundTiling.h"
#include "run/CameraMovement.h"
#include "run/ColorOnBeat.h"
#include "run/FollowHeight.h"
#include "run/HeroTrigger.h"
#include "run/OffsetScrollOnDash.h"
#include "run/Player.h"
#include "run/RunSceneValues.h"

namespace zk {

namespace {

// The pose is relative to the parent, so a part moves with it. The material is shared and not
// copied, so parts given the same one change colour together.
GameObject* Part(GameObject& parent, const char* name, MeshData mesh, std::shared_ptr<Material> material, Vec3 at,
                 Vec3 euler = Vec3(0)) {
    GameObject* part = parent.AddChild(name);
    part->transform().SetLocalPosition(at);
    part->transform().SetLocalEulerAngles(euler);
    part->AddComponent<MeshRenderer>(Mesh::Create(std::move(mesh)), std::move(material));
    return part;
}

// Additive blending adds the colour to what lies behind it, so a glow brightens the picture and
// never darkens it.
std::shared_ptr<Material> Glow(Color color) {
    auto material = Material::Create("Unlit", color);
    material->blendMode = BlendMode::Additive;
    return material;
}

}  // namespace

void BuildHeroModel(GameObject& root, float radius) {
    // A small upright battery: a sleeve in the battery colour, metal caps, the plus terminal on top and
    // a face on the side the camera sees (the camera looks along +z, so the face points to -z).
    const float r = radius * 0.85f;
    const float bodyHeight = radius * 2.1f;
    auto sleeve = Material::Create("Standard", ColorManager::highBatteryColor);
    sleeve->SetColor("_EmissionColor", ColorManager::highBatteryColor * 0.35f);
    if (ColorManager::instance) ColorManager::instance->batteryMaterials.push_back(sleeve);
    auto metal = Material::Create("Standard", Color(0.82f, 0.84f, 0.88f));
    auto dark = Material::Create("Standard", Color(0.08f, 0.08f, 0.1f));
    auto white = Material::Create("Unlit", Color(1, 1, 1));
    Part(root, "Sleeve", Meshes::Cylinder(r, bodyHeight * 0.78f, 24), sleeve, Vec3(0));
    Part(root, "Top Cap", Meshes::Cylinder(r * 0.98f, bodyHeight * 0.12f, 24), metal, Vec3(0, bodyHeight * 0.45f, 0));
    Part(root, "Bottom Cap", Meshes::Cylinder(r * 0.98f, bodyHeight * 0.12f, 24), metal, Vec3(0, -bodyHeight * 0.45f, 0));
    Part(root, "Terminal", Meshes::Cylinder(r * 0.35f, bodyHeight * 0.14f, 16), metal, Vec3(0, bodyHeight * 0.57f, 0));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* eye = Part(root, "Eye", Meshes::Sphere(r * 0.22f, 12, 8), white,
                               Vec3(side * r * 0.38f, bodyHeight * 0.1f, -r * 0.9f));
        Part(*eye, "Pupil", Meshes::Sphere(r * 0.11f, 10, 6), dark, Vec3(0, 0, -r * 0.14f));
    }
    Part(root, "Bolt", Meshes::Box(Vec3(r * 0.5f, r * 0.14f, r * 0.06f)), dark, Vec3(0, -bodyHeight * 0.18f, -r * 1.0f),
         Vec3(0, 0, 60));
}

void BuildHeroGlow(GameObject& hero, float radius) {
    // Stays on while the battery blinks, so the view test of the hero never sees it vanish; the soft dot keeps
    // it a round halo that fades to nothing well inside its quad's edges.
    auto glow = Glow(Color(0.35f, 0.55f, 0.35f, 0.5f));
    glow->SetMainTexture(Texture::SoftDot());
    hero.AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad(Vec2(radius * 3.2f))), std::move(glow));
}

// Only the ring's radius follows the argument, at 0.6 of it; the tube stays 0.04 thick at any
// size.
void BuildMagnetAuraModel(GameObject& root, float radius) {
    Part(root, "Aura Ring", Meshes::Torus(radius * 0.6f, 0.04f, 48, 8), Glow(Color(0.6f, 0.3f, 1.0f, 0.6f)), Vec3(0), Vec3(90, 0, 0));
}

// At 1.8 times the radius the bubble clears the top of the terminal, which reaches 0.64 * 2.1,
// about 1.34 times the radius.
void BuildShieldBubbleModel(GameObject& root, float radius) {
    auto bubble = Material::Create("Unlit", Color(0.4f, 0.8f, 1.0f, 0.35f));
    bubble->blendMode = BlendMode::Transparent;
    Part(root, "Bubble", Meshes::Sphere(radius * 1.8f, 24, 16), bubble, Vec3(0));
}

void BuildRunCameras(GameObject& mainCamera, GameObject& backgroundCamera) {
    auto* background = backgroundCamera.AddComponent<Camera>();
    background->depth = -1;
    background->cullingMask = LayerMask::Of(BACKGROUND_LAYER);
    background->backgroundColor = Color(0.1f, 0.12f, 0.2f);
    auto* main = mainCamera.AddComponent<Camera>();
    mainCamera.SetTag("MainCamera");
    main->clearFlags = CameraClearFlags::Depth;
    main->cullingMask = LayerMask::EVERYTHING & ~LayerMask::Of(BACKGROUND_LAYER);
    main->farClipPlane = 60.0f;
    // The background wall, the theme's gradient, rides with its camera far behind the lane.
    BuildBackgroundGradient(backgroundCamera, 30.0f, BACKGROUND_LAYER);
}

// Prepares the physics and hands the hero its colliders and lane limits. The model itself is left
// to the caller.
void BuildHeroBody(GameObject& hero, Player& player, const RunSceneValues& values) {
    hero.AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* solid = hero.AddComponent<SphereCollider>();
    solid->SetRadius(values.heroRadius);
    // The trigger volume reports to its own HeroTrigger, so what it meets is told apart from the solid
    GameObject* volume = hero.AddChild("Trigger Volume");
    // The tag is set on the trigger child, so whatever checks the tag of an overlapping collider's
    // object finds it there.
    volume->SetTag("Player");
    auto* trigger = volume->AddComponent<SphereCollider>();
    trigger->SetRadius(values.triggerRadius);
    trigger->SetIsTrigger(true);
    // The link must be set, because HeroTrigger drops overlaps while its player is null.
    volume->AddComponent<HeroTrigger>()->player = &player;
    player.physicsCollider = solid;
    player.triggerCollider = trigger;
    player.xBound = values.xBound;
    player.maxBank = values.maxBank;
    player.bankAxis = values.bankAxis;
    BuildHeroGlow(hero, values.heroRadius);
    player.playerCharacter = hero.AddChild("Character");
}

GameObject* BuildCameraRig(Scene& scene, const RunSceneValues& values) {
    GameObject* rig = scene.CreateGameObject("Camera Rig");
    GameObject* main = scene.CreateGameObject("Main Camera");
    GameObject* background = main->AddChild("Background Camera");
    BuildRunCameras(*main, *background);
    auto* camera = rig->AddComponent<CameraMovement>();
    camera->mainCamera = main;
    camera->backgroundCamera = background;
    camera->startCamera = values.startPose;
    camera->gameCameras = values.runningPoses;
    camera->boostCameras = values.boostPoses;
    camera->cameraMovementRange = values.cameraMovementRange;
    CharacterLooks& looks = CharacterLooks::Shared();
    // The streaks ride with the main camera, so they rush down the screen from whichever pose the boost takes.
    camera->boostParticles = main->AddChild("Boost Particles");
    looks.BuildParticles("Particles/boostStreaks", *camera->boostParticles, true);
    looks.BuildParticles("Particles/boostFlash", *camera->boostParticles->AddChild("Boost Flash"));
    // Stands where the hero met the portal, so it stays a scene root rather than riding with the rig.
    camera->portalEffect = scene.CreateGameObject("Portal Effect");
    looks.BuildParticles("Particles/portalBurst", *camera->portalEffect);
    looks.BuildParticles("Particles/portalFlash", *camera->portalEffect->AddChild("Portal Flash"));
    camera->persistentParticleParent = rig->AddChild("Persistent Particles");
    // Kept with the rig so a celebration falls across the view wherever the climb has got to.
    camera->confettiEffect = rig->AddChild("Confetti Effect");
    looks.BuildParticles("Particles/confetti", *camera->confettiEffect);
    camera->confettiEffect->GetComponent<ParticleSystem>()->playOnAwake = false;
    return rig;
}

GameObject* BuildRunWorld(Scene& scene, GameObject& rig, float xBound) {
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().SetEulerAngles(Vec3(40, -25, 0));
    sun->AddComponent<Light>()->intensity = 1.0f;
    RenderSettings::SetAmbientLight(Color(0.45f, 0.45f, 0.5f));
    // Rails along the lane's edges ride up with the camera rig, so they never end.
    GameObject* lane = scene.CreateGameObject("Lane");
    lane->AddComponent<FollowHeight>()->target = &rig;
    auto rail = Material::Create("Standard", Color(0.35f, 0.4f, 0.55f));
    rail->SetColor("_EmissionColor", Color(0.05f, 0.08f, 0.15f));
    if (ColorManager::instance) ColorManager::instance->obstacleMaterialsSecondary.push_back(rail);
    for (float side : {-1.0f, 1.0f})
        Part(*lane, side < 0 ? "Left Rail" : "Right Rail", Meshes::Box(Vec3(0.12f, 60.0f, 0.6f)), rail,
             Vec3(side * (xBound + 0.35f), 0, 0));
    auto backPlate = Material::Create("Standard", Color(0.16f, 0.18f, 0.28f));
    if (ColorManager::instance) ColorManager::instance->backgroundMaterials.push_back(backPlate);
    Part(*lane, "Lane Back", Meshes::Box(Vec3(2 * xBound + 0.8f, 60.0f, 0.1f)), backPlate, Vec3(0, 0, 1.4f));
    // The rails glow to the battery's rhythm, unless a backdrop takes the glow over.
    lane->AddComponent<ColorOnBeat>()->tweenMat = rail;
    return lane;
}

void BuildRunBackdrop(Scene& scene, GameObject& rig, GameObject& lane, Transform& hero, const RunSceneValues& values) {
    const RunBackdrop& b = values.backdrop;
    // Black with the tracks' opacity: what shows is the emission alone, which the beat swells and the texture shapes.
    auto glow = Material::Create("Mobile/Emissive", Color(0, 0, 0, b.glowOpacity));
    glow->blendMode = BlendMode::Transparent;
    // Set now, so the beat's first swell changes a colour the material has rather than adding one mid-run.
    glow->SetColor("_EmissionColor", Color(0, 0, 0, 0));
    glow->SetMainTexture(BackdropArt::CircuitTracks());
    const float laneWidth = 2 * values.xBound + 0.8f, laneHeight = 60.0f;
    glow->SetMainTextureScale(Vec2(laneWidth, laneHeight) / b.glowTileSize);
    GameObject* circuit = lane.AddChild("Circuit Glow");
    circuit->transform().SetLocalPosition(Vec3(0, 0, 1.3f));
    circuit->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad(Vec2(laneWidth, laneHeight))), glow);
    circuit->AddComponent<OffsetScrollOnDash>();
    // The glow breathes to the battery's rhythm here rather than on the rails, which stay calm beside the obstacles.
    if (auto* beat = lane.GetComponent<ColorOnBeat>())
        beat->tweenMat = glow;
    else
        lane.AddComponent<ColorOnBeat>()->tweenMat = glow;

    // The wall is drawn by the background camera without fog, so it reads through the haze that hides the far lane.
    auto panel = Material::Create("Sprites/Default", Color(1, 1, 1, 0.5f));
    panel->blendMode = BlendMode::Transparent;
    panel->SetMainTexture(BackdropArt::PanelColumn());
    // Tall panels, a few bays each, so a handful of them stand for the whole climb.
    panel->SetMainTextureScale(Vec2(2.0f, 2.0f * b.wallTileSize.y / b.wallTileSize.x));
    if (ColorManager::instance) ColorManager::instance->circuitMaterial = panel;
    auto panelMesh = Mesh::Create(Meshes::Quad(b.wallTileSize));
    GameObject* wall = scene.CreateGameObject("Backdrop Wall");
    wall->SetLayer(BACKGROUND_LAYER);
    wall->transform().SetPosition(Vec3(0, 0, b.wallDistance));
    auto* follow = wall->AddComponent<FollowHeight>();
    follow->target = &rig;
    follow->share = b.wallShare;
    auto* tiling = wall->AddComponent<BackgroundTiling>();
    tiling->player = &hero;
    tiling->tileHeight = Vec3(0, b.wallTileSize.y, 0);
    tiling->tile = [panel, panelMesh](GameObject& tile) {
        tile.SetLayer(BACKGROUND_LAYER);
        tile.AddComponent<MeshRenderer>(panelMesh, panel);
    };
    while (tiling->tileCount < b.wallTilesAhead) tiling->SpawnTile();
    tiling->Prepare(b.wallTilesPrepared);
}

}  // namespace zk

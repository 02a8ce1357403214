/*
 * Builds a scene wholly in code that shows the renderer's features side by side: fog, a camera
 * effect, instanced boxes, several mesh shapes and shaders, particles, a trail and a 2D overlay.
 * BuildRenderDemoScene runs once from top to bottom and leaves no update code behind; later
 * movement comes from endlessly repeating tweens and from the components themselves. The fog is
 * set first because the main camera copies its colour. Child objects take their positions relative
 * to the parent made just before them.
 */
#include "app/RenderDemoScene.h"

#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <cmath>

namespace zk {

namespace {

/// Turns an object about a local axis for ever, one turn every `secondsPerTurn`.
void Spin(GameObject& object, Vec3 axis, float secondsPerTurn) {
    // A full 360 degrees ends where it began, so the repeat shows no jump, and linear easing keeps
    // the speed even across the seam.
    Tween::RotateAround(object, axis, 360.0f, secondsPerTurn).SetEase(Ease::Linear).SetRepeat(-1);
}

}  // namespace

void BuildRenderDemoScene(Scene& scene) {
    // These settings are static, not part of `scene`, so they are not tied to its objects. The
    // nearest boxes lie about 11 units from the camera, just past the fog's start; from row 13 on
    // (z = 26, 35 units ahead) they are beyond its end.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color(0.08f, 0.1f, 0.18f));
    RenderSettings::SetFogStartDistance(10.0f);
    RenderSettings::SetFogEndDistance(34.0f);

    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    // The background matches the fog, so the far rows melt into it without a visible edge. The fog
    // colour must be set before this line.
    camera->backgroundColor = RenderSettings::fogColor();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 100.0f;
    cameraObject->transform().SetPosition({0, 6, -9});
    cameraObject->transform().LookAt({0, 1, 8});

    // A strip across the middle seen through the glitch effect (it draws nothing itself).
    GameObject* glitchObject = scene.CreateGameObject("Glitch Camera");
    auto* glitch = glitchObject->AddComponent<Camera>();
    glitch->depth = 10;
    // With nothing to draw and nothing cleared, the picture already in the strip stays there for
    // the effect to work on.
    glitch->cullingMask = LayerMask::NOTHING;
    glitch->clearFlags = CameraClearFlags::Nothing;
    // Fractions of the screen as x, y, width and height: the strip spans 0.42 to 0.54 of the
    // height, about 115 pixels of 960.
    glitch->rect = {0, 0.42f, 1, 0.12f};
    glitch->imageEffect = "Glitch";

    GameObject* sun = scene.CreateGameObject("Sun");
    sun->AddComponent<Light>()->intensity = 0.9f;
    sun->transform().SetEulerAngles({50, -30, 0});

    // Every box shares one mesh and one of three materials, so the grid draws in three instanced calls.
    auto box = Mesh::Create(Meshes::Box());
    std::shared_ptr<Material> boxMaterials[3] = {Material::Create("Standard", Color(0.9f, 0.25f, 0.3f)),
                                                 Material::Create("Standard", Color(0.25f, 0.7f, 0.95f)),
                                                 Material::Create("Standard", Color(0.95f, 0.8f, 0.25f))};
    GameObject* grid = scene.CreateGameObject("Boxes");
    // 20 rows of 11 make 220 boxes, from x = -8 to 8 and z = 0 to 38.
    for (int row = 0; row < 20; ++row)
        for (int column = -5; column <= 5; ++column) {
            GameObject* b = grid->AddChild("Box");
            b->transform().SetLocalPosition({column * 1.6f, 0.0f, row * 2.0f});
            // Adding 10 keeps the sum from going negative: for row 0, column -5 it gives 5 % 3 =
            // 2, where -5 % 3 would be -2 and index outside boxMaterials below. The same remainder
            // picks height and material, so each colour has one height: 0.6, 1.0 or 1.4.
            b->transform().SetLocalScale({1.0f, 0.6f + 0.4f * static_cast<float>((row + column + 10) % 3), 1.0f});
            b->AddComponent<MeshRenderer>(box, boxMaterials[(row + column + 10) % 3]);
        }

    // `mesh` is moved out when the shape is built, so an entry can be used only once and the array
    // cannot be const.
    struct Shape {
        const char* name;
        MeshData mesh;
        Vec3 position;
        Color color;
        const char* shader;
    };
    const Outline star = [] {
        Outline o;
        for (int i = 0; i < 10; ++i) {
            // Ten points, 36 degrees apart, run anticlockwise from the top, with even ones on the
            // outer radius and odd ones on the inner. Point 0 is (0, 0.7) and point 1, at 126
            // degrees, about (-0.18, 0.24).
            const float a = Mathf::PI * 0.5f + i * Mathf::PI / 5.0f, r = i % 2 == 0 ? 0.7f : 0.3f;
            o.push_back({std::cos(a) * r, std::sin(a) * r});
        }
        return o;
    }();
    Shape shapes[] = {
        {"Torus", Meshes::Torus(0.6f, 0.2f), {-3, 2.5f, 3}, Color(0.6f, 0.4f, 1.0f), "Standard"},
        {"Sphere", Meshes::Sphere(0.6f), {-1, 2.5f, 3}, Color(1.0f, 0.55f, 0.2f), "Standard"},
        {"Capsule", Meshes::Capsule(0.35f, 1.4f), {1, 2.5f, 3}, Color(0.3f, 1.0f, 0.6f), "Greyscale"},
        {"Star", Meshes::Extrude(star, 0.3f), {3, 2.5f, 3}, Color(1.0f, 0.9f, 0.3f), "Standard"},
        {"Rounded", Meshes::RoundedBox(Vec3(1.0f), 0.25f), {-2, 4.2f, 5}, Color(0.9f, 0.9f, 0.95f), "Standard"},
        {"Cone", Meshes::Cone(0.5f, 1.0f), {0, 4.2f, 5}, Color(0.2f, 0.8f, 0.8f), "Unlit"},
        {"Cylinder", Meshes::Cylinder(0.4f, 1.0f), {2, 4.2f, 5}, Color(0.95f, 0.4f, 0.7f), "Standard"},
    };
    for (Shape& s : shapes) {
        GameObject* o = scene.CreateGameObject(s.name);
        o->transform().SetPosition(s.position);
        // A material per shape, unlike the shared ones of the boxes, since shader, colour and
        // emission differ from one to the next.
        auto m = Material::Create(s.shader, s.color);
        m->SetColor("_EmissionColor", s.color * 0.15f);
        o->AddComponent<MeshRenderer>(Mesh::Create(std::move(s.mesh)), m);
        // The axis leans off the vertical and is normalized to unit length.
        Spin(*o, glm::normalize(Vec3(0.3f, 1, 0)), 6.0f);
    }

    GameObject* fountain = scene.CreateGameObject("Fountain");
    fountain->transform().SetPosition({0, 0.8f, 1});
    auto* particles = fountain->AddComponent<ParticleSystem>();
    // At 60 a second and lives of 1.2 to 1.6 seconds, about 84 particles are alive at once, not
    // counting the burst of 40 at time 0 added below.
    particles->rateOverTime = 60;
    particles->startSpeed = {5.0f, 7.0f};
    particles->startLifetime = {1.2f, 1.6f};
    particles->startSize = {0.25f, 0.4f};
    particles->gravityModifier = 0.6f;
    particles->shapeAngleDeg = 15.0f;
    particles->shapeRadius = 0.2f;
    particles->simulationSpace = SimulationSpace::World;
    particles->startColor = Color(1.0f, 0.8f, 0.3f);
    // Alpha reaches 0 exactly at the end of life, so particles fade out instead of popping; the
    // size curve shrinks them to 30% meanwhile.
    particles->colorOverLifetime = Gradient(
        {{0, Color(1, 1, 1, 1)}, {0.7f, Color(1, 0.5f, 0.2f, 0.8f)}, {1, Color(1, 0.2f, 0.1f, 0)}});
    particles->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.3f);
    particles->bursts.push_back({0.0f, 40});
    particles->material()->blendMode = BlendMode::Additive;

    // The comet rides an arm that turns about the fountain, bobbing up and down as it goes.
    GameObject* arm = scene.CreateGameObject("Comet Arm");
    arm->transform().SetPosition({0, 3, 2});
    Spin(*arm, Vec3(0, 1, 0), 3.0f);
    GameObject* comet = arm->AddChild("Comet");
    // 2.5 is the radius of the circle, and -0.6 the low end of the bob that the tween below
    // carries up to 0.6.
    comet->transform().SetLocalPosition({2.5f, -0.6f, 0});
    // Up and back takes 1.5 seconds, so two bobs fit one 3-second turn of the arm and the path
    // closes on itself.
    Tween::MoveLocalY(*comet, 0.6f, 0.75f).SetEase(Ease::InOutSine).SetRepeat(-1).SetPingPong();
    comet->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Sphere(0.2f)), Material::Create("Unlit", Color(0.6f, 1.0f, 1.0f)));
    auto* trail = comet->AddComponent<TrailRenderer>();
    // 0.8 of a 3-second turn leaves a tail about 96 degrees long. Width and alpha both run down to
    // 0, so it has no hard end.
    trail->timeSec = 0.8f;
    trail->widthMultiplier = 0.35f;
    trail->widthCurve = AnimationCurve::Linear(0, 1, 1, 0);
    trail->colorGradient = Gradient::TwoColors(Color(0.5f, 1.0f, 1.0f, 0.9f), Color(0.2f, 0.4f, 1.0f, 0.0f));

    // A bar across the top, drawn by the interface's 2D pass over every camera.
    Canvas* canvas = Ui::CreateCanvas(scene, "Overlay");
    Image* panel = Ui::CreateImage(canvas->gameObject(), "Panel", Color(0.05f, 0.05f, 0.1f, 0.6f), {460, 56});
    // Anchored to the middle of the top edge and moved 70 units down, so it keeps its place at
    // other screen sizes.
    RectOf(panel->gameObject()).Place({0.5f, 1.0f}, {0, -70}, {460, 56});
    // 20 units smaller than the panel each way, which leaves a border of 10 all round.
    Image* bar = Ui::CreateImage(panel->gameObject(), "Bar", Color(0.3f, 0.9f, 0.4f, 1.0f), {440, 36});
    bar->type = Image::Type::Filled;
    // The callback holds a plain pointer to the image, so the tween must not outlive it; the bar's
    // own object is passed as the tween's target. One fill and emptying takes 2.4 seconds.
    Tween::Value(&bar->gameObject(), 0.0f, 1.0f, 1.2f, [bar](float v) { bar->fillAmount = v; })
        .SetEase(Ease::InOutSine)
        .SetRepeat(-1)
        .SetPingPong();
}

}  // namespace zk

/*
 * Turns a table layout read from a JSON file into a playable scene: walls, posts, lane gate,
 * drain, flippers, plunger, ball, pump and camera, all hung under one root object.
 * BuildPinballTable loads the configuration, gives the controller its config and materials, then
 * creates the parts and wires them to each other through plain pointers. The order matters,
 * because later parts look up earlier ones: the plunger needs the gate, the camera needs the ball.
 * With development controls on, a button works the pump and a small component keeps rounds going
 * by listening for won prizes.
 */
#include "pinball/table/PinballTable.h"

#include "customisation/BackgroundGradient.h"
#include "customisation/ColorManager.h"
#include "economy/RewardsManager.h"
#include "pinball/table/Ball.h"
#include "pinball/table/Bumper.h"
#include "pinball/table/Drain.h"
#include "pinball/table/LaneGate.h"
#include "pinball/table/Paddle.h"
#include "pinball/table/PaddleTouchControls.h"
#include "pinball/table/PinballCamera.h"
#include "pinball/table/PinballController.h"
#include "pinball/table/PinballModels.h"
#include "pinball/table/PinballPump.h"
#include "pinball/table/Plunger.h"
#include "pinball/table/TableBounce.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Singleton.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "shell/BootInstances.h"

#include <cmath>

namespace zk {

namespace {

/// Depth of walls and posts across the board: the ball's centre plane is z = 0.
constexpr float WALL_DEPTH = 0.9f;

MeshRenderer* AddWall(GameObject& parent, const std::shared_ptr<const PinballModels>& models, const TableWall& wall,
                      const std::string& name, const std::shared_ptr<Material>& material) {
    const Vec2 along = wall.to - wall.from;
    const float length = glm::length(along);
    GameObject* piece = parent.AddChild(name);
    piece->transform().SetLocalPosition(Vec3((wall.from + wall.to) * 0.5f, 0));
    piece->transform().SetLocalEulerAngles(Vec3(0, 0, std::atan2(along.y, along.x) * Mathf::RAD2DEG));
    // Pieces overlap by their thickness at the ends, so joints have no seams for the ball to catch on.
    piece->transform().SetLocalScale(Vec3(length + wall.thickness, wall.thickness, WALL_DEPTH));
    // No size is set on the collider, so the wall's dimensions live in the transform's scale
    // alone, shared by the collider and the visible box.
    piece->AddComponent<BoxCollider>();
    auto* bounce = piece->AddComponent<TableBounce>();
    bounce->bounce = wall.bounce;
    return piece->AddComponent<MeshRenderer>(models->unitBox, material);
}

// Builds a flipper around its pivot: the object's origin is the pivot point, so the hinge anchor,
// the cap and the mesh all line up without offsets. The finished Paddle comes back through `out`,
// which is set on every call.
void BuildFlipper(GameObject& table, const std::shared_ptr<const PinballModels>& models, const FlipperConfig& f, Paddle*& out) {
    GameObject* flipper = table.AddChild(f.name);
    flipper->transform().SetLocalPosition(Vec3(f.pivot, 0));
    // Both flippers are modelled pointing along their local +x; the right one is turned to point inwards.
    const float direction = f.left ? f.restAngle : 180.0f - f.restAngle;
    // With a rest angle of -30 the left flipper is turned to -30 and the right one to 210, which
    // points left and equally far down, so the pair mirror each other.
    flipper->transform().SetLocalEulerAngles(Vec3(0, 0, direction));
    // One set of mesh data feeds both the renderer and the collider, so the ball meets the same
    // shape the player sees.
    const MeshData shape = PinballModels::Flipper(f.length, f.baseRadius, f.tipRadius, 0.6f);
    flipper->AddComponent<MeshRenderer>(Mesh::Create(shape), models->flipperMaterial);
    auto* collider = flipper->AddComponent<MeshCollider>();
    collider->SetConvex(true);
    collider->SetMesh(shape);
    auto* body = flipper->AddComponent<Rigidbody>();
    body->SetMass(f.mass);
    // Gravity and angular drag are switched off so that neither adds to nor slows the swing; the
    // strength and damper handed to the Paddle below then act alone.
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto* hinge = flipper->AddComponent<HingeJoint>();
    // The right flipper swings the other way round, so both press towards positive angles.
    hinge->SetAxis(Vec3(0, 0, f.left ? 1.0f : -1.0f));
    hinge->SetAnchor(Vec3(0));
    // The lower limit must be below the upper one. The configuration reader refuses a flipper that
    // breaks this, so code that fills a FlipperConfig by hand has to keep to it as well.
    hinge->SetLimits(JointLimits{f.limitMin, f.limitMax});
    auto* paddle = flipper->AddComponent<Paddle>();
    paddle->hinge = hinge;
    paddle->restPosition = f.restPosition;
    paddle->pressedPosition = f.pressedPosition;
    paddle->flipperStrength = f.flipperStrength;
    paddle->flipperDamper = f.flipperDamper;
    GameObject* cap = flipper->AddChild("Pivot Cap");
    // The cylinder stands along its local y axis; this turn lays that axis along z, so the cap
    // shows as a flat disc. Its negative z puts it on the side the built-in cameras look from.
    cap->transform().SetLocalEulerAngles(Vec3(-90, 0, 0));
    cap->transform().SetLocalPosition(Vec3(0, 0, -0.32f));
    cap->transform().SetLocalScale(Vec3(f.baseRadius * 1.1f, 0.05f, f.baseRadius * 1.1f));
    cap->AddComponent<MeshRenderer>(models->unitCylinder, models->metalMaterial);
    out = paddle;
}

// Builds the plunger with its configured position as the top face of the head, the surface the
// ball rests on. The object itself stays unscaled and its visible parts are scaled children, so
// the head's proportions do not stretch the rod or distort offsets measured from the plunger.
Plunger* BuildPlunger(GameObject& table, const std::shared_ptr<const PinballModels>& models, const PinballTableConfig& c) {
    const PlungerConfig& p = c.plunger;
    constexpr float HEAD = 0.4f;
    GameObject* plungerObject = table.AddChild("Plunger");
    // The head is 0.4 high, so its centre goes 0.2 below the configured position.
    plungerObject->transform().SetLocalPosition(Vec3(p.position.x, p.position.y - HEAD * 0.5f, 0));
    auto* head = plungerObject->AddComponent<BoxCollider>();
    head->SetSize(Vec3(p.width, HEAD, WALL_DEPTH));
    auto* body = plungerObject->AddComponent<Rigidbody>();
    // A kinematic body moves only as code tells it to, so the ball's weight and impacts cannot
    // push the plunger down.
    body->SetIsKinematic(true);
    GameObject* look = plungerObject->AddChild("Head");
    look->transform().SetLocalScale(Vec3(p.width, HEAD, 0.7f));
    look->AddComponent<MeshRenderer>(models->unitBox, models->metalMaterial);
    GameObject* rod = plungerObject->AddChild("Rod");
    rod->transform().SetLocalPosition(Vec3(0, -0.9f, 0));
    rod->transform().SetLocalScale(Vec3(0.22f, 1.5f, 0.22f));
    rod->AddComponent<MeshRenderer>(models->unitCylinder, models->flipperMaterial);
    auto* plunger = plungerObject->AddComponent<Plunger>();
    plunger->entirePinballParent = &table;
    plunger->pullPower = p.pullPower;
    plunger->maxPull = p.maxPull;
    plunger->maxPercent = p.maxPercent;
    plunger->pullDepth = p.pullDepth;
    plunger->overshoot = p.overshoot;
    plunger->launchHeight = p.launchHeight;
    plunger->releaseSeconds = p.releaseSeconds;
    // Measured from the centre of the head to the centre of the ball: half the head, the ball's
    // radius and a gap of 0.01 so the two do not start out overlapping.
    plunger->ballRestOffset = Vec3(0, HEAD * 0.5f + c.ballRadius + 0.01f, 0);
    return plunger;
}

// Builds the pump's visible parts and its component, and stores the component in the controller.
// The component sits on the table object, while the moving parts hang under a base turned so that
// their local y points out of the board.
void BuildPump(GameObject& table, PinballController& controller, const std::shared_ptr<const PinballModels>& models,
               const PumpConfig& p) {
    GameObject* base = table.AddChild("Pump");
    base->transform().SetLocalPosition(Vec3(p.position, -0.2f));
    base->transform().SetLocalEulerAngles(Vec3(-90, 0, 0));
    auto* pump = table.AddComponent<PinballPump>();
    GameObject* bellows = base->AddChild("Bellows");
    // The start scale is applied here, as the start position is to the joint below, so the pump
    // already stands in its starting pose when the scene opens.
    bellows->transform().SetLocalScale(p.pumpStartSca);
    GameObject* bellowsLook = bellows->AddChild("Bellows Look");
    bellowsLook->transform().SetLocalScale(Vec3(0.9f, 0.5f, 0.9f));
    // The look is 0.5 high and raised by half of that, so its foot lies on the parent's origin.
    // Scaling the bellows therefore squeezes it towards its base: at a y scale of 0.5 it reaches
    // from 0 to 0.25 and the foot stays put.
    bellowsLook->transform().SetLocalPosition(Vec3(0, 0.25f, 0));
    controller.pumpMesh.push_back(bellowsLook->AddComponent<MeshRenderer>(models->unitCylinder, models->metalMaterial));
    GameObject* joint = base->AddChild("Pump Joint");
    joint->transform().SetLocalPosition(p.pumpStartPos);
    GameObject* handle = joint->AddChild("Handle");
    handle->transform().SetLocalScale(Vec3(0.5f, 0.18f, 0.5f));
    controller.pumpMesh.push_back(handle->AddComponent<MeshRenderer>(models->unitCylinder, models->metalMaterial));
    pump->pump = bellows;
    pump->pumpJoint = joint;
    pump->pumpStartSca = p.pumpStartSca;
    pump->pumpEndSca = p.pumpEndSca;
    pump->pumpStartPos = p.pumpStartPos;
    pump->pumpEndPos = p.pumpEndPos;
    pump->idleSeconds = p.idleSeconds;
    pump->extraBalls = p.extraBalls;
    pump->extraBallInterval = p.extraBallInterval;
    pump->spawnDelay = p.spawnDelay;
    controller.pump = pump;
}

// Adds a screen button that pumps while held and lets go on release. The handlers keep a reference
// to the controller, so it must outlive this canvas, and they look up the pump at each press
// instead of storing it.
void BuildDevControls(Scene& scene, PinballController& controller) {
    Canvas* canvas = Ui::CreateCanvas(scene, "Pinball Dev Controls", 10);
    Button* button = Ui::CreateButton(canvas->gameObject(), "Pump Button", "PUMP", Vec2(150, 70), Color(0.2f, 0.22f, 0.3f, 0.85f), 30);
    RectOf(button->gameObject()).Place(Vec2(0.5f, 0.0f), Vec2(0, 50), Vec2(150, 70), Vec2(0.5f, 0.0f));
    auto* events = button->gameObject().AddComponent<PointerEvents>();
    events->OnPressed.Add([&controller](const PointerEventData&) {
        if (controller.pump) controller.pump->Pump();
    });
    events->OnReleased.Add([&controller](const PointerEventData&) {
        if (controller.pump) controller.pump->ReleasePump();
    });
}

/// Five prizes from the catalogue's pools, as a case would hold them.
std::vector<const RewardObject*> DevPrizes() {
    // Without a rewards manager the round gets an empty prize list.
    if (RewardsManager::instance)
        return RewardsManager::instance->GetRandomRewards(
            5, {RewardTier::Common, RewardTier::Rare, RewardTier::Epic, RewardTier::Legendary}, {6, 4, 2, 1});
    return {};
}

/// Runs rounds on the table alone: prizes from the catalogue, play at once, a new round after each prize.
class DevTableRound : public Component {
public:
    void Start() override { StartCoroutine(Begin()); }
    // The prize handler captures this component, so it has to be taken off the event before the
    // component goes. The controller may already have been destroyed by then, hence the check.
    void OnDestroy() override {
        if (PinballController::instance) PinballController::instance->OnPrizeWon.RemoveOwner(this);
    }

private:
    Routine Begin() {
        // The controller's own start resets the round; begin after it.
        co_await NextFrame();
        PinballController* table = PinballController::instance;
        if (!table) co_return;
        table->PlacePrizes(CaseType::Green, DevPrizes());
        table->StartPlay();
        // Registered with this component as owner, which is what lets OnDestroy remove it.
        table->OnPrizeWon.Add(
            [this](Bumper&, const RewardObject& prize) {
                Log::Info("Pinball prize won: {}", prize.ToString());
                StartCoroutine(NextRound());
            },
            this);
    }
    Routine NextRound() {
        co_await WaitForSeconds(1.5f);
        // Looked up again after the wait, since the table may have been torn down during those 1.5
        // seconds.
        PinballController* table = PinballController::instance;
        if (!table) co_return;
        // The case stays the one in play, so the green case chosen in Begin carries on unless
        // something else changes it.
        table->PlacePrizes(table->currentCase, DevPrizes());
        table->Reset();
        table->StartPlay();
    }
};

}  // namespace

// Builds from whatever configuration Load returns. Load falls back to built-in values, so problems
// in the layout file are logged and the table is still made.
PinballController* BuildPinballTable(Scene& scene, const PinballTableSetup& setup) {
    std::vector<std::string> errors;
    const std::string path = setup.configPath.empty() ? JoinPath(JoinPath(Application::assetsPath(), "pinball"), "table.json")
                                                      : setup.configPath;
    PinballTableConfig config = PinballTableConfig::Load(path, errors);
    for (const std::string& e : errors) Log::Error("{}", e);

    auto models = PinballModels::Make(config.ballRadius);
    GameObject* root = scene.CreateGameObject("Pinball Table");
    auto* controller = root->AddComponent<PinballController>();
    // Config and models go in before anything is asked of the controller; CreateBall is called on
    // it further down.
    controller->config = config;
    controller->models = models;
    controller->entirePinballParent = root;
    // One material of each kind per case type, in the order of the colour lists: green, yellow,
    // red, multi. Those lists hold four entries, so CASE_TYPE_COUNT must not grow past four
    // without them.
    for (int i = 0; i < CASE_TYPE_COUNT; ++i) {
        const size_t k = static_cast<size_t>(i);
        controller->caseMaterials[k] = Material::Create("Standard", config.caseColors[k]);
        controller->floorMaterials[k] = Material::Create("Standard", config.floorColors[k]);
        controller->pumpMaterials[k] = Material::Create("Standard", config.pumpColors[k]);
    }

    // The board behind the ball's plane, and the frame around it.
    GameObject* floor = root->AddChild("Floor");
    // The slab is 0.2 thick and its centre lies 0.1 behind TABLE_FLOOR_FACE_Z, which puts its
    // front face exactly on that plane. The sizes are fixed: x runs from -4.8 to 6.1, the outer
    // faces of the built-in side walls, and does not follow a wider layout file.
    floor->transform().SetLocalPosition(Vec3(0.65f, 5.75f, TABLE_FLOOR_FACE_Z + 0.1f));
    floor->transform().SetLocalScale(Vec3(10.9f, 21.0f, 0.2f));
    controller->floorMesh = floor->AddComponent<MeshRenderer>(models->unitBox, controller->floorMaterials[0]);
    GameObject* frame = root->AddChild("Case");
    frame->transform().SetLocalPosition(Vec3(0.65f, 5.75f, 0.75f));
    frame->transform().SetLocalScale(Vec3(11.8f, 22.0f, 0.3f));
    controller->caseMesh = frame->AddComponent<MeshRenderer>(models->unitBox, controller->caseMaterials[0]);

    GameObject* walls = root->AddChild("Walls");
    // Shared by walls and arcs, so the numbers run on: after the seven built-in walls the first
    // arc piece is "Arc 7".
    int wallIndex = 0;
    for (const TableWall& wall : config.walls)
        controller->wallMesh.push_back(
            AddWall(*walls, models, wall, "Wall " + std::to_string(wallIndex++), controller->caseMaterials[0]));
    for (const TableArc& arc : config.arcs) {
        // An arc becomes a chain of straight pieces. The built-in corners cover 90 degrees in 10
        // segments, so each piece spans 9 degrees. The segment count must be at least 1, which the
        // configuration reader demands; an end angle below the start gives a negative step and the
        // arc runs clockwise.
        const float step = (arc.toDegrees - arc.fromDegrees) / static_cast<float>(arc.segments);
        for (int i = 0; i < arc.segments; ++i) {
            const float a0 = (arc.fromDegrees + step * static_cast<float>(i)) * Mathf::DEG2RAD;
            // Computed by the same formula as the next piece's start, so neighbouring pieces share
            // their end point.
            const float a1 = (arc.fromDegrees + step * static_cast<float>(i + 1)) * Mathf::DEG2RAD;
            TableWall piece{arc.center + arc.radius * Vec2(std::cos(a0), std::sin(a0)),
                            arc.center + arc.radius * Vec2(std::cos(a1), std::sin(a1)), arc.thickness, arc.bounce};
            // Thick pieces on a tight curve would poke past each other at the joints.
            piece.thickness = std::min(arc.thickness, glm::length(piece.to - piece.from));
            // At radius 2.65 a 9 degree piece is about 0.42 long and keeps its thickness of 0.3;
            // cut into 64 segments, the same corner has pieces about 0.065 long and is thinned to
            // that.
            controller->wallMesh.push_back(
                AddWall(*walls, models, piece, "Arc " + std::to_string(wallIndex++), controller->caseMaterials[0]));
        }
    }
    for (const TablePost& post : config.posts) {
        GameObject* p = walls->AddChild("Post");
        p->transform().SetLocalPosition(Vec3(post.position, 0));
        auto* collider = p->AddComponent<CylinderCollider>();
        collider->SetRadius(post.radius);
        collider->SetHeight(WALL_DEPTH);
        // Direction 2 is the z axis, so the cylinder stands straight out of the board and the ball
        // meets its round side. The visible cylinder stands along y instead and is turned on a
        // child object, leaving the collider's own axes alone.
        collider->SetDirection(2);
        auto* bounce = p->AddComponent<TableBounce>();
        bounce->bounce = 0.6f;
        bounce->kick = post.kick;
        GameObject* look = p->AddChild("Post Look");
        look->transform().SetLocalEulerAngles(Vec3(-90, 0, 0));
        look->transform().SetLocalScale(Vec3(post.radius * 2.0f, WALL_DEPTH, post.radius * 2.0f));
        look->AddComponent<MeshRenderer>(models->unitCylinder, models->postMaterial);
    }

    // The lane gate: its wall shuts once the ball has passed the sensor above it.
    GameObject* gateObject = root->AddChild("Lane Gate");
    {
        // Placed like a wall from AddWall, but the visible box is a child of its own, so the gate
        // component can be handed the collider and the look separately.
        const Vec2 along = config.laneGate.to - config.laneGate.from;
        GameObject* gateWall = gateObject->AddChild("Gate Wall");
        gateWall->transform().SetLocalPosition(Vec3((config.laneGate.from + config.laneGate.to) * 0.5f, 0));
        gateWall->transform().SetLocalEulerAngles(Vec3(0, 0, std::atan2(along.y, along.x) * Mathf::RAD2DEG));
        gateWall->transform().SetLocalScale(
            Vec3(glm::length(along) + config.laneGate.thickness, config.laneGate.thickness, WALL_DEPTH));
        auto* wallCollider = gateWall->AddComponent<BoxCollider>();
        gateWall->AddComponent<TableBounce>()->bounce = config.laneGate.bounce;
        GameObject* gateLook = gateWall->AddChild("Gate Look");
        gateLook->AddComponent<MeshRenderer>(models->unitBox, models->postMaterial);
        GameObject* sensor = gateObject->AddChild("Lane Sensor");
        sensor->transform().SetLocalPosition(Vec3(config.laneSensorCenter, 0));
        auto* sensorCollider = sensor->AddComponent<BoxCollider>();
        sensorCollider->SetSize(Vec3(config.laneSensorSize, WALL_DEPTH));
        // A trigger reports the ball without stopping it; the drain below works the same way.
        sensorCollider->SetIsTrigger(true);
        auto* gate = sensor->AddComponent<LaneGate>();
        gate->wall = wallCollider;
        gate->wallLook = gateLook;
        // Called last, once the wall and its look are assigned, so the table starts with the lane
        // open.
        gate->Open();
    }

    GameObject* drain = root->AddChild("Drain");
    drain->transform().SetLocalPosition(Vec3(config.drainCenter, 0));
    auto* drainCollider = drain->AddComponent<BoxCollider>();
    drainCollider->SetSize(Vec3(config.drainSize, WALL_DEPTH));
    drainCollider->SetIsTrigger(true);
    drain->AddComponent<Drain>();

    std::vector<Paddle*> left, right;
    for (const FlipperConfig& f : config.flippers) {
        Paddle* paddle = nullptr;
        BuildFlipper(*root, models, f, paddle);
        (f.left ? left : right).push_back(paddle);
    }
    if (setup.touchFlippers) {
        auto* touch = root->AddComponent<PaddleTouchControls>();
        touch->leftPaddles = left;
        touch->rightPaddles = right;
    }

    GameObject* caseParent = root->AddChild("Prize Bumpers");
    controller->caseParent = caseParent;

    Plunger* plunger = BuildPlunger(*root, models, config);
    controller->plunger = plunger;
    // The gate is fetched by object name, so this must match the name given to the sensor above;
    // the result is used without a check.
    plunger->closingWall = gateObject->Find("Lane Sensor")->GetComponent<LaneGate>();
    // The plunger's position is the top of its head, so the ball's centre starts one radius above
    // it plus 0.02, a hair higher than the 0.01 gap of the rest offset.
    const Vec3 ballStart = Vec3(config.plunger.position.x, config.plunger.position.y + config.ballRadius + 0.02f, 0);
    GameObject* ball = controller->CreateBall("Ball", ballStart, false);
    controller->ball = ball;
    plunger->ball = ball->GetComponent<Rigidbody>();
    BuildPump(*root, *controller, models, config.pump);
    // Replaces the component's own default height of 13. It has to follow BuildPump, which sets
    // controller->pump.
    controller->pump->fieldSpawn = Vec3(0.0f, 13.5f, 0.0f);

    // This component holds the poses and the follow target, while the real camera is a separate
    // object. When the setup asks for no camera, mainCamera is left unset here for the caller to
    // supply.
    auto* camera = root->AddComponent<PinballCamera>();
    camera->table = root;
    camera->pinballFollowTarget = ball;
    camera->fullPinballCamera = config.camera.full;
    camera->startingPinballCamera = config.camera.starting;
    camera->followingPinballCamera = config.camera.following;
    camera->minPinballY = config.camera.minPinballY;
    camera->maxPinballY = config.camera.maxPinballY;
    camera->smoothTime = config.camera.smoothTime;
    controller->pinballCamera = camera;
    plunger->pinballCamera = camera;
    if (setup.buildCamera) {
        GameObject* cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        auto* cam = cameraObject->AddComponent<Camera>();
        cam->backgroundColor = Color(0.05f, 0.06f, 0.1f);
        cam->farClipPlane = 80.0f;
        BuildBackgroundGradient(*cameraObject, 60.0f, 0);
        camera->mainCamera = cam;
        camera->Snap();
    }
    // Fog and ambient light are set for rendering as a whole, not just for the table, so a scene
    // with its own lighting should turn buildLight off.
    if (setup.buildLight) {
        GameObject* sun = scene.CreateGameObject("Table Light");
        sun->AddComponent<Light>()->intensity = 1.0f;
        sun->transform().SetEulerAngles(Vec3(35, 20, 0));
        RenderSettings::SetFog(false);
        RenderSettings::SetAmbientLight(Color(0.45f, 0.47f, 0.55f));
    }

    if (setup.devControls) {
        BuildDevControls(scene, *controller);
        root->AddComponent<DevTableRound>();
    }
    return controller;
}

void RegisterPinballTableScenes() {
    // Only the builder is registered here; the table is made when the scene is built. Apart from
    // the development controls the setup keeps its defaults: the standard layout path, touch
    // flippers, camera and light.
    SceneManager::RegisterScene("PinballTable", [](Scene& scene) {
        BootInstances::EnsureShellOwn(scene);
        PinballTableSetup setup;
        setup.devControls = true;
        BuildPinballTable(scene, setup);
    });
}

}  // namespace zk

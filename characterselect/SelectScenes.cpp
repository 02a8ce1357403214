/*
 * Builds the character select stage and makes it reachable by name. RegisterSelectScenes hands the
 * scene manager the builder, which loads the tunable values, ensures the managers, then sets up
 * camera, light, backdrop, platform holder and the screen component that is given the holder and
 * two camera poses. The managers come before the camera and backdrop because those steps look up
 * ColorManager::instance and skip their colour hookup when it is null.
 */
#include "characterselect/SelectScenes.h"

#include "characterselect/CharacterSelect.h"
#include "characterselect/RentalPopup.h"
#include "characterselect/SelectScreenValues.h"
#include "customisation/BackdropArt.h"
#include "customisation/BackgroundGradient.h"
#include "customisation/BackgroundGrid.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterPlatformHolder.h"
#include "customisation/ColorManager.h"
#include "customisation/OffsetScrollOnBeat.h"
#include "economy/SaveManager.h"
#include "pinball/PinballCaseManager.h"
#include "pinball/PrizePanel.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "shell/BootInstances.h"
#include "shell/PopupManager.h"
#include "store/BundleUI.h"
#include "wheel/BonusManager.h"

namespace zk {

namespace {

// The object gets no component; its transform alone carries the pose.
GameObject* Pose(Scene& scene, const char* name, const ScreenPose& pose) {
    GameObject* object = scene.CreateGameObject(name);
    object->transform().SetPosition(pose.position);
    object->transform().SetEulerAngles(pose.rotation);
    return object;
}

/// A see-through card the camera sees from either side, unfogged, coloured by the theme layer that owns `material`.
std::shared_ptr<Material> BackdropMaterial(const std::shared_ptr<Texture>& texture) {
    // Each call makes a new material, so the stream and the grid can be tinted and tiled apart.
    // White at 0.35 alpha is what stays when there is no ColorManager.
    auto material = Material::Create("Sprites/Default", Color(1, 1, 1, 0.35f));
    material->blendMode = BlendMode::Transparent;
    material->doubleSided = true;
    material->SetMainTexture(texture);
    return material;
}

/// The wall of grid tiles behind the platforms in the theme's circuit colour, and the circuit streaming down behind it
/// with the beat, dimmed from the battery's colour so it stays behind the characters.
void BuildSelectBackdrop(Scene& scene, const SelectScreenValues::Backdrop& b) {
    ColorManager* colors = ColorManager::instance;
    auto stream = BackdropMaterial(BackdropArt::CircuitTracks());
    // Repeats per axis are size over tile size: 40 by 28 units with 8 per repeat gives 5 by 3.5.
    stream->SetMainTextureScale(b.streamSize / b.streamTileSize);
    if (colors) {
        // The battery layer recolours it when the charge is next shown; until then it starts dimmed as that layer would.
        stream->SetColor(colors->GetBatteryColor() * 0.35f);
        colors->darkBatteryMaterials.push_back(stream);
    }
    GameObject* streamObject = scene.CreateGameObject("Circuit Stream");
    streamObject->transform().SetPosition(Vec3(0, b.gridCentre.y, b.streamDistance));
    streamObject->AddComponent<MeshRenderer>(Mesh::Create(Meshes::Quad(b.streamSize)), stream);
    streamObject->AddComponent<OffsetScrollOnBeat>();

    auto tile = BackdropMaterial(BackdropArt::GridTile());
    // With 3 cells on a tile 7.8 units wide, a cell covers 2.6 units.
    tile->SetMainTextureScale(Vec2(static_cast<float>(b.gridCellsPerTile)));
    if (colors) colors->circuitMaterial = tile;
    auto tileMesh = Mesh::Create(Meshes::Quad(Vec2(1)));
    GameObject* gridObject = scene.CreateGameObject("Backdrop Grid");
    // The centre is split: x and y place this object, while the depth goes into startPos below.
    gridObject->transform().SetPosition(Vec3(b.gridCentre.x, b.gridCentre.y, 0));
    auto* grid = gridObject->AddComponent<BackgroundGrid>();
    // The grid's fields and its tile callback have to be set before the off and on switch below,
    // which makes it build.
    grid->numTilesX = b.gridTilesX;
    grid->numTilesY = b.gridTilesY;
    grid->startPos = Vec3(0, 0, b.gridCentre.z);
    // Holds the material and mesh by shared pointer and the size by value, as the grid keeps the
    // callback beyond this function's locals. The unit quad is scaled per tile, so the tiles share
    // one mesh and one material.
    grid->gridTile = [tile, tileMesh, size = b.gridTileSize](GameObject& t) {
        t.transform().SetLocalScale(Vec3(size, size, 1));
        t.AddComponent<MeshRenderer>(tileMesh, tile);
    };
    // Built now, with the scene, rather than on the first frame the screen is up.
    gridObject->SetActive(false);
    gridObject->SetActive(true);
}

}  // namespace

void BuildCharacterSelectScene(Scene& scene) {
    std::vector<std::string> errors;
    // A damaged or unreadable file does not stop the build: defaults stand in for what could not
    // be read, and the errors become warnings.
    SelectScreenValues values = SelectScreenValues::Load(JoinPath(JoinPath(Application::assetsPath(), "select"), "screen.json"),
                                                         errors);
    for (const std::string& e : errors) Log::Warning("{}", e);

    // The boot scenes make these; a screen started on its own makes its own.
    BootInstances::Ensure(scene);
    EnsureSingleton<BonusManager>(scene, "BonusManager");
    EnsureSingleton<PinballCaseManager>(scene, "PinballCaseManager");

    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    cameraObject->transform().SetPosition(values.zoomedOutCam.position);
    cameraObject->transform().SetEulerAngles(values.zoomedOutCam.rotation);
    if (ColorManager::instance) ColorManager::instance->SetBackgroundCamera(camera);
    BuildBackgroundGradient(*cameraObject, 40.0f, 0);
    GameObject* sun = scene.CreateGameObject("Directional Light");
    sun->transform().SetEulerAngles(Vec3(40, -30, 0));
    sun->AddComponent<Light>()->intensity = 1.0f;

    BuildSelectBackdrop(scene, values.backdrop);

    auto* holder = scene.CreateGameObject("Character Platform Holder")->AddComponent<CharacterPlatformHolder>();
    holder->selectedPlatformPosition = values.carousel.selectedPlatformPosition;
    holder->platformDistance = values.carousel.platformDistance;

    GameObject* root = scene.CreateGameObject("Character Select");
    auto* screen = root->AddComponent<CharacterSelect>();
    screen->platformHolder = holder;
    // An empty list, from a missing file or no usable entry, leaves the screen's own themes in
    // place.
    if (!values.themes.empty()) screen->themes = values.themes;
    screen->zoomedOutCam = Pose(scene, "Zoomed Out Cam", values.zoomedOutCam);
    screen->zoomedInCam = Pose(scene, "Zoomed In Cam", values.zoomedInCam);
    AddPrizeManager(scene);
}

void RegisterSelectScenes() {
    // Lets a repeated call skip the popup builder, which would otherwise be added again.
    static bool popupAdded = false;
    if (!popupAdded) {
        popupAdded = true;
        PopupManager::AddPopupBuilder(RentalPopup::BuildInto);
    }
    // Looks the screen up when called, not now, so the hook can be set before the scene exists and
    // does nothing while no screen is up.
    BundleUI::closeSelectPopups = [] {
        if (CharacterSelect::instance) CharacterSelect::instance->OnClosePopup();
    };
    SceneManager::RegisterScene("CharacterSelect", BuildCharacterSelectScene);
}

}  // namespace zk

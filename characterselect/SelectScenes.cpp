#include "characterselect/SelectScenes.h"

#include "characterselect/CharacterSelect.h"
#include "characterselect/RentalPopup.h"
#include "characterselect/SelectScreenValues.h"
#include "customisation/BackgroundGradient.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterPlatformHolder.h"
#include "customisation/ColorManager.h"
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
#include "shell/BootInstances.h"
#include "shell/PopupManager.h"
#include "store/BundleUI.h"
#include "wheel/BonusManager.h"

namespace zk {

namespace {

GameObject* Pose(Scene& scene, const char* name, const ScreenPose& pose) {
    GameObject* object = scene.CreateGameObject(name);
    object->transform().SetPosition(pose.position);
    object->transform().SetEulerAngles(pose.rotation);
    return object;
}

}  // namespace

void BuildCharacterSelectScene(Scene& scene) {
    std::vector<std::string> errors;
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

    auto* holder = scene.CreateGameObject("Character Platform Holder")->AddComponent<CharacterPlatformHolder>();
    holder->selectedPlatformPosition = values.carousel.selectedPlatformPosition;
    holder->platformDistance = values.carousel.platformDistance;

    GameObject* root = scene.CreateGameObject("Character Select");
    auto* screen = root->AddComponent<CharacterSelect>();
    screen->platformHolder = holder;
    if (!values.themes.empty()) screen->themes = values.themes;
    screen->zoomedOutCam = Pose(scene, "Zoomed Out Cam", values.zoomedOutCam);
    screen->zoomedInCam = Pose(scene, "Zoomed In Cam", values.zoomedInCam);
    AddPrizeManager(scene);
}

void RegisterSelectScenes() {
    static bool popupAdded = false;
    if (!popupAdded) {
        popupAdded = true;
        PopupManager::AddPopupBuilder(RentalPopup::BuildInto);
    }
    BundleUI::closeSelectPopups = [] {
        if (CharacterSelect::instance) CharacterSelect::instance->OnClosePopup();
    };
    SceneManager::RegisterScene("CharacterSelect", BuildCharacterSelectScene);
}

}  // namespace zk

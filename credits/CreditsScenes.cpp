/*
 * Builds the credits scene in code: shared managers first, then cameras and world, the hero, one
 * floating block per credit line, and the back button. The controller ties them together, holding
 * the hero, the content, the blocks and the button. The run's scene values supply the lane bound,
 * which sets how wide a line may be and how far it may sit from the middle. The same loaded
 * content places the lines and later tells the controller where the climb ends.
 */
#include "credits/CreditsScenes.h"

#include "credits/CreditsChunk.h"
#include "credits/CreditsController.h"
#include "credits/CreditsPlayer.h"
#include "customisation/ColorManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "run/CameraMovement.h"
#include "run/HeroModel.h"
#include "run/RunSceneValues.h"
#include "shell/BootInstances.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/LanguageText.h"

#include <algorithm>

namespace zk {

namespace {

/// World units per canvas unit of a credit line's own canvas.
constexpr float LINE_CANVAS_SCALE = 0.01f;
// In world units, and also the capsule's diameter; on the line's canvas it comes to 70 units.
constexpr float LINE_HEIGHT = 0.7f;
/// A line's colour pulses from this one (`CreditsChunk`): it stays an exact float, since a byte colour would pulse a level apart.
constexpr Color LINE_COLOUR{0.96f, 0.95f, 0.91f, 1.0f};

// The body has to be built first: the steps after it use the `Rigidbody` and `playerCharacter`
// without setting them up here.
CreditsPlayer* BuildHero(Scene& scene, const RunSceneValues& values) {
    GameObject* hero = scene.CreateGameObject("Player");
    auto* player = hero->AddComponent<CreditsPlayer>();
    BuildHeroBody(*hero, *player, values);
    // The hero goes where the finger puts it: the lines it knocks never push it back.
    hero->GetComponent<Rigidbody>()->SetIsKinematic(true);
    BuildHeroModel(*player->playerCharacter, values.heroRadius);
    return player;
}

// Puts the main camera in the run's start pose before the world is built around the rig, with the
// same `xBound` that limits the credit lines.
void BuildCreditsCameras(Scene& scene, const RunSceneValues& values) {
    GameObject* rig = BuildCameraRig(scene, values);
    GameObject* main = rig->GetComponent<CameraMovement>()->mainCamera;
    main->transform().SetPosition(values.startPose.position);
    main->transform().SetEulerAngles(values.startPose.eulerAngles);
    BuildRunWorld(scene, *rig, values.xBound);
}

/// Where a line sits across the lane: headings in the middle, other lines to alternating sides.
float LineX(size_t index, bool heading, float halfWidth, float xBound) {
    if (heading) return 0.0f;
    // Never negative, so a line as wide as the lane ends up in the middle. With `xBound` 3, a half
    // width of 2.5 leaves an offset of 0.5, while a half width of 1 leaves room for 2 and is
    // capped at 0.9.
    const float room = std::max(0.0f, xBound - halfWidth);
    return (index % 2 == 0 ? -1.0f : 1.0f) * std::min(room, 0.9f);
}

/// The line in the player's language (the language cannot change during the credits).
std::string ShownText(const CreditsContent::Line& line) {
    if (line.label.empty()) return line.text;
    return RewardLabels::CurrentOr(line.label, line.text);
}

// Builds one line as a physics block with a world-space canvas as its face. Both take their size
// from the same estimated width, so the collider matches the card that is seen. At font size 60 a
// ten-byte text gives 10 * 0.6 * 60 + 80 = 440 canvas units, or 4.4 world units if the lane is
// that wide.
CreditsChunk* BuildLine(Scene& scene, const Layout& layout, const CreditsContent::Line& line, size_t index, float height,
                        float xBound) {
    const int fontSize = layout.FontSize(line.heading ? "headingFont" : "lineFont");
    const std::string shown = ShownText(line);
    // Glyphs run about 0.6 of the font size wide (a byte of UTF-8 each); the block is as wide as its words, within the lane.
    const float width = std::min(2.0f * xBound, (static_cast<float>(shown.size()) * 0.6f * fontSize + 80.0f) * LINE_CANVAS_SCALE);
    GameObject* block = scene.CreateGameObject("Credit " + std::to_string(index));
    block->SetTag("Credits");
    block->transform().SetPosition({LineX(index, line.heading, width / 2.0f, xBound), height, 0});
    auto* body = block->AddComponent<Rigidbody>();
    // Without gravity the line keeps its height until something knocks it, and the drag then slows
    // it down again.
    body->SetUseGravity(false);
    body->SetDrag(1.5f);
    body->SetAngularDrag(1.0f);
    auto* capsule = block->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetRadius(LINE_HEIGHT / 2.0f);
    // The height runs along the line and includes the round ends, so it must not be less than the
    // diameter.
    capsule->SetHeight(std::max(width, LINE_HEIGHT));
    auto* chunk = block->AddComponent<CreditsChunk>();

    GameObject* face = block->AddChild("Face");
    auto* canvas = face->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    // Sized in canvas units and scaled back below: a block 4.4 wide gets a face of 440 units at
    // scale 0.01.
    RectOf(*face).SetSizeDelta({width / LINE_CANVAS_SCALE, LINE_HEIGHT / LINE_CANVAS_SCALE});
    face->transform().SetLocalScale(Vec3(LINE_CANVAS_SCALE));
    Image* card = Ui::CreatePanel(*face, "Card", layout.Colour("card"), layout.Number("cardRadius"));
    card->raycastTarget = false;
    Text* text = Ui::CreateText(*face, "Text", shown, fontSize, {width / LINE_CANVAS_SCALE, LINE_HEIGHT / LINE_CANVAS_SCALE});
    RectOf(text->gameObject()).Stretch();
    text->color = line.heading ? ColorManager::highBatteryColor : LINE_COLOUR;
    // The width is only an estimate, so a text a little wider than its card stays on one row
    // instead of breaking into two.
    text->wrap = false;
    chunk->text = text;
    chunk->rigidBody = body;
    chunk->capsuleCollider = capsule;
    return chunk;
}

// The button hangs under an element fitted to the safe area, which keeps it clear of notches and
// rounded screen corners.
Button* BuildBackButton(Scene& scene, const Layout& layout) {
    Canvas* canvas = Ui::CreateCanvas(scene, "Credits Canvas", 20);
    GameObject* safe = Ui::CreateElement(canvas->gameObject(), "Safe Area");
    RectOf(*safe).Stretch();
    RectOf(*safe).FitToSafeArea();
    Button* back = Ui::CreateButton(*safe, "Back", "Back", layout.Rect("backButton").size, layout.Colour("backButton"),
                                    layout.FontSize("backButtonFont"));
    layout.Place(RectOf(back->gameObject()), "backButton");
    // In the player's language once the boot has loaded the tables; the English until then.
    if (GameObject* caption = back->gameObject().Find("Label"); caption && DataManager::instance)
        caption->AddComponent<LanguageText>("back");
    return back;
}

}  // namespace

CreditsController* BuildCreditsScene(Scene& scene, const std::string& assetsRoot) {
    std::vector<std::string> errors;
    RunSceneValues values;
    // A failed read is logged and does not stop the build, which goes on with whatever `values`
    // holds.
    if (!RunSceneValues::Load(JoinPath(JoinPath(assetsRoot, "run"), "scene.json"), values, errors))
        for (const std::string& e : errors) Log::Warning("Credits: {}", e);

    // An existing manager is kept with its palettes. A new one gets its palettes and fog before it
    // claims the instance, so whoever reads the instance finds them filled in.
    if (!ColorManager::instance) {
        auto* colors = scene.CreateGameObject("ColorManager")->AddComponent<ColorManager>();
        colors->colorPalettes = values.palettes;
        colors->gameFog = values.gameFog;
        colors->ClaimInstance();
    }
    // Comes before the lines and the button, which look up their texts and `DataManager::instance`
    // while they are being built.
    BootInstances::Ensure(scene);

    BuildCreditsCameras(scene, values);
    CreditsPlayer* player = BuildHero(scene, values);

    auto* controller = scene.CreateGameObject("Credits Controller")->AddComponent<CreditsController>();
    // Has to be loaded before the loop below, which takes both the number of lines and their
    // heights from it.
    controller->content = CreditsContent::Load(JoinPath(JoinPath(assetsRoot, "credits"), "credits.json"));
    controller->player = player;
    const Layout layout = Layout::Load("credits");
    for (size_t i = 0; i < controller->content.lines.size(); ++i)
        controller->chunks.push_back(
            BuildLine(scene, layout, controller->content.lines[i], i, controller->content.HeightOf(i), values.xBound));
    Button* back = BuildBackButton(scene, layout);
    // The handler keeps a plain pointer to the hero, so the button must not be pressed after the
    // hero is gone; both are created in `scene`.
    back->OnClick.Add([player] { player->EndCredits(); });
    controller->backButton = back;
    return controller;
}

void RegisterCreditsScenes() {
    // The assets path is read when the builder runs, not when the scene is registered.
    SceneManager::RegisterScene("Credits", [](Scene& scene) { BuildCreditsScene(scene, Application::assetsPath()); });
}

}  // namespace zk

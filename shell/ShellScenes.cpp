#include "shell/ShellScenes.h"

#include "economy/SaveManager.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "shell/BootInstances.h"
#include "shell/GlitchAnimation.h"
#include "shell/InitialLoad.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/QuillorySplash.h"
#include "shell/MiniLoadSpinner.h"

namespace zk {

namespace {

constexpr Color INK{0.06f, 0.06f, 0.09f, 1.0f};
constexpr Color PAPER{0.96f, 0.95f, 0.91f, 1.0f};
constexpr Color GOLD{0.95f, 0.71f, 0.18f, 1.0f};
constexpr Color ACCENT{0.18f, 0.62f, 0.95f, 1.0f};

/// A text element filled from a label.
Text* LocalisedText(GameObject& parent, const std::string& name, const std::string& label, int fontSize, Vec2 size) {
    Text* text = Ui::CreateText(parent, name, "", fontSize, size);
    text->gameObject().AddComponent<LanguageText>(label);
    return text;
}

Button* LocalisedButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 size, Color color) {
    Button* button = Ui::CreateButton(parent, name, "", size, color, 34);
    if (GameObject* caption = button->gameObject().Find("Label")) caption->AddComponent<LanguageText>(label);
    return button;
}

void Place(GameObject& object, Vec2 anchor, Vec2 offset, Vec2 size) { RectOf(object).Place(anchor, offset, size); }

Camera* AddSceneCamera(Scene& scene, Color background) {
    GameObject* object = scene.CreateGameObject("Main Camera");
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return camera;
}

/// The maker's mark: a gold seal with a quill across it and the name beneath.
GameObject* BuildMakerLogo(GameObject& parent) {
    GameObject* logo = Ui::CreateElement(parent, "Quillory Logo");
    Place(*logo, {0.5f, 0.55f}, {0, 0}, {360, 420});
    Image* seal = Ui::CreateImage(*logo, "Seal", GOLD, {220, 220});
    seal->cornerRadius = 110;
    Place(seal->gameObject(), {0.5f, 1.0f}, {0, -120}, {220, 220});
    Image* inner = Ui::CreateImage(seal->gameObject(), "Inner", INK, {180, 180});
    inner->cornerRadius = 90;
    Image* quill = Ui::CreateImage(seal->gameObject(), "Quill", PAPER, {26, 170});
    quill->cornerRadius = 13;
    quill->transform().SetLocalEulerAngles({0, 0, -35});
    Image* vane = Ui::CreateImage(quill->gameObject(), "Vane", PAPER, {56, 90});
    vane->cornerRadius = 28;
    Place(vane->gameObject(), {0.5f, 1.0f}, {0, -40}, {56, 90});
    Image* nib = Ui::CreateImage(quill->gameObject(), "Nib", GOLD, {12, 30});
    Place(nib->gameObject(), {0.5f, 0.0f}, {0, 10}, {12, 30});
    // The maker's name is part of its mark, the same in every language.
    Text* name = Ui::CreateText(*logo, "Name", "QUILLORY", 56, {360, 80});
    name->color = PAPER;
    Place(name->gameObject(), {0.5f, 0.0f}, {0, 90}, {360, 80});
    Image* rule = Ui::CreateImage(*logo, "Rule", GOLD, {200, 4});
    Place(rule->gameObject(), {0.5f, 0.0f}, {0, 40}, {200, 4});
    return logo;
}

}  // namespace

LoadingManager* BuildLoadingCanvas(Scene& scene) {
    // The manager wakes once all of its parts exist, whoever calls this.
    DeferredActivation defer;
    GameObject& holder = *scene.CreateGameObject("Persistent UI");
    DeferredActivation::Add(&holder);
    auto* manager = holder.AddComponent<LoadingManager>();

    // The title strip's camera draws nothing of its own: it runs the glitch effect over its strip of the screen,
    // after the title canvas given to it.
    GameObject* strip = holder.AddChild("Glitch Camera");
    auto* camera = strip->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Nothing;
    camera->cullingMask = 0;
    camera->depth = 100;
    camera->imageEffect = "Glitch";
    camera->SetEffectFloat("_Intensity", 0.6f);
    manager->glitchCamera = camera;
    strip->SetActive(false);

    Canvas* titleCanvas = Ui::CreateCanvas(scene, "Title Canvas", 90);
    titleCanvas->gameObject().SetParent(&holder, false);
    titleCanvas->renderCamera = camera;
    GameObject* title = Ui::CreateElement(titleCanvas->gameObject(), "Title");
    Place(*title, {0.5f, 0.86f}, {0, 0}, {480, 130});
    manager->titleGroup = title->AddComponent<CanvasGroup>();
    manager->titleGroup->alpha = 0.0f;
    manager->titleGroup->interactable = false;
    manager->titleGroup->blocksRaycasts = false;
    auto* glitch = title->AddComponent<GlitchAnimation>();
    Text* cyan = LocalisedText(*title, "Glitch", "zapkin", 96, {480, 130});
    cyan->color = Color(0.0f, 0.95f, 1.0f, 0.55f);
    cyan->transform().SetLocalPosition({-4, 2, 0});
    Text* magenta = LocalisedText(*title, "Sub Glitch", "zapkin", 96, {480, 130});
    magenta->color = Color(1.0f, 0.1f, 0.7f, 0.55f);
    magenta->transform().SetLocalPosition({4, -2, 0});
    Text* logo = LocalisedText(*title, "Logo", "zapkin", 96, {480, 130});
    logo->color = PAPER;
    glitch->glitch = &cyan->gameObject();
    glitch->subGlitch = &magenta->gameObject();

    Canvas* canvas = Ui::CreateCanvas(scene, "Overlay Canvas", 100);
    canvas->gameObject().SetParent(&holder, false);
    GameObject& root = canvas->gameObject();

    GameObject* loading = Ui::CreateElement(root, "Loading");
    RectOf(*loading).Stretch();
    manager->loadingGroup = loading->AddComponent<CanvasGroup>();
    Image* background = Ui::CreatePanel(*loading, "Background", INK);
    manager->loadingBG = background;
    GameObject* battery = Ui::CreateElement(*loading, "Battery");
    Place(*battery, {0.5f, 0.5f}, {0, 40}, {130, 230});
    Image* cap = Ui::CreateImage(*battery, "Cap", PAPER, {56, 22});
    cap->cornerRadius = 6;
    Place(cap->gameObject(), {0.5f, 1.0f}, {0, 8}, {56, 22});
    Image* body = Ui::CreatePanel(*battery, "Body", PAPER, 18);
    (void)body;
    Image* well = Ui::CreatePanel(*battery, "Well", INK, 12);
    RectOf(well->gameObject()).Stretch({10, 10}, {-10, -10});
    Image* fill = Ui::CreatePanel(*battery, "Fill", Color::White(), 8);
    RectOf(fill->gameObject()).Stretch({18, 18}, {-18, -18});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Vertical;
    fill->fillOrigin = 0;
    fill->raycastTarget = false;
    manager->fillImage = fill;
    Text* word = LocalisedText(*loading, "Loading Text", "loading", 44, {480, 70});
    word->color = PAPER;
    Place(word->gameObject(), {0.5f, 0.5f}, {0, -140}, {480, 70});
    manager->loadingText = word->GetComponent<LanguageText>();

    GameObject* mini = Ui::CreateElement(root, "Mini Load");
    RectOf(*mini).Stretch();
    manager->miniLoadGroup = mini->AddComponent<CanvasGroup>();
    manager->miniLoadGroup->alpha = 0.0f;
    manager->miniLoadGroup->interactable = false;
    manager->miniLoadGroup->blocksRaycasts = false;
    Ui::CreatePanel(*mini, "Shade", Color(0, 0, 0, 0.55f));
    Image* spinner = Ui::CreateImage(*mini, "Spinner", ACCENT, {90, 90});
    spinner->cornerRadius = 22;
    Image* hole = Ui::CreateImage(spinner->gameObject(), "Hole", INK, {44, 44});
    hole->cornerRadius = 10;
    auto* spin = spinner->gameObject().AddComponent<MiniLoadSpinner>();
    spin->SetEnabled(false);
    manager->miniLoadAnimator = spin;

    return manager;
}

QuillorySplash* BuildSplash(Scene& scene) {
    DeferredActivation defer;
    DeferredActivation::Add(&AddSceneCamera(scene, Color::Black())->gameObject());
    Canvas* canvas = Ui::CreateCanvas(scene, "Splash Canvas", 0);
    GameObject& root = canvas->gameObject();
    DeferredActivation::Add(&root);
    GameObject* holder = Ui::CreateElement(root, "Splash");
    RectOf(*holder).Stretch();
    auto* splash = holder->AddComponent<QuillorySplash>();
    Ui::CreatePanel(*holder, "Background", INK)->raycastTarget = false;

    GameObject* maker = BuildMakerLogo(*holder);
    maker->SetActive(false);
    splash->quillorySplash = maker;

    Image* fade = Ui::CreatePanel(*holder, "Fade", Color::Black());
    fade->raycastTarget = false;
    splash->fadeImage = fade;

    Image* popup = Ui::CreatePanel(*holder, "First Time Popup", Color(0.09f, 0.10f, 0.14f, 1.0f));
    GameObject& page = popup->gameObject();
    Text* heading = LocalisedText(page, "Heading", "privacyPolicy", 48, {480, 80});
    heading->color = GOLD;
    Place(heading->gameObject(), {0.5f, 0.85f}, {0, 0}, {480, 80});
    for (const char* name : {"EU Consent", "Global Consent"}) {
        GameObject* body = Ui::CreateElement(page, name);
        Place(*body, {0.5f, 0.66f}, {0, 0}, {460, 220});
        Text* description = LocalisedText(*body, "Description", "privacyPolicyDescription", 30, {460, 220});
        description->color = PAPER;
        body->SetActive(false);
        (name[0] == 'E' ? splash->euGPDRConsent : splash->globalConsent) = body;
    }
    Button* read = LocalisedButton(page, "Read Policy", "readPrivacyPolicy", {420, 80}, ACCENT);
    Place(read->gameObject(), {0.5f, 0.52f}, {0, 0}, {420, 80});
    read->OnClick.Add([splash] { splash->OnReadPolicy(); });

    Image* row = Ui::CreateImage(page, "Consent Toggle", Color(1, 1, 1, 0.06f), {470, 110});
    row->cornerRadius = 16;
    Place(row->gameObject(), {0.5f, 0.4f}, {0, 0}, {470, 110});
    auto* toggle = row->gameObject().AddComponent<Toggle>();
    Image* box = Ui::CreateImage(row->gameObject(), "Box", PAPER, {56, 56});
    box->cornerRadius = 10;
    box->raycastTarget = false;
    Place(box->gameObject(), {0.0f, 0.5f}, {44, 0}, {56, 56});
    Image* check = Ui::CreateImage(box->gameObject(), "Check", GOLD, {36, 36});
    check->cornerRadius = 8;
    check->raycastTarget = false;
    toggle->graphic = &check->gameObject();
    toggle->SetIsOnWithoutNotify(false);
    check->gameObject().SetActive(false);
    Text* agree = LocalisedText(row->gameObject(), "Consent", "privacyPolicyConsent", 26, {370, 100});
    agree->color = PAPER;
    agree->alignment = TextAnchor::MiddleLeft;
    Place(agree->gameObject(), {0.0f, 0.5f}, {270, 0}, {370, 100});
    splash->permission = toggle;

    Button* next = LocalisedButton(page, "Continue", "Continue", {320, 90}, GOLD);
    Place(next->gameObject(), {0.5f, 0.25f}, {0, 0}, {320, 90});
    splash->continueButton = next;
    page.SetActive(false);
    splash->firstTimePopup = &page;
    return splash;
}

void RegisterShellScenes() {
    // Every long-lived manager is made here, once, and kept across every scene load.
    SceneManager::RegisterScene("SaveOnly", [](Scene& scene) { BootInstances::Ensure(scene); });
    SceneManager::RegisterScene("InitialLoad", [](Scene& scene) {
        // A scene started on its own (a test or --scene) still finds a save to read.
        EnsureSingleton<SaveManager>(scene, "SaveManager");
        BootInstances::EnsureLanguages(scene);
        scene.CreateGameObject("InitialLoad")->AddComponent<InitialLoad>();
        if (!LoadingManager::instance) BuildLoadingCanvas(scene);
    });
    SceneManager::RegisterScene("QuillorySplash", [](Scene& scene) { BuildSplash(scene); });
}

}  // namespace zk

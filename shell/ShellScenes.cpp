/*
 * Builds the loading overlay and the splash screen in code, and registers the scenes that use
 * them. Each builder loads a named Layout for sizes, colours and places, creates its elements, and
 * hands pointers to the component that drives them, LoadingManager or QuillorySplash. Both hold a
 * DeferredActivation while they work, because those components must not wake before their pointers
 * are set. RegisterShellScenes only stores the builders; they run when a scene is loaded by name.
 */
#include "shell/ShellScenes.h"

#include "economy/SaveManager.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "shell/BootInstances.h"
#include "shell/GlitchAnimation.h"
#include "shell/InitialLoad.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/MiniLoadSpinner.h"
#include "shell/QuillorySplash.h"

namespace zk {

namespace {

/// The glitch copies of the title are see-through, and the title fades: their colours stay exact floats, because
/// byte colours would blend a level apart while it fades.
constexpr Color GLITCH{0.0f, 0.95f, 1.0f, 0.55f};
constexpr Color SUB_GLITCH{1.0f, 0.1f, 0.7f, 0.55f};

/// A text element filled from a label.
Text* LocalisedText(GameObject& parent, const std::string& name, const std::string& label, int fontSize, Vec2 size) {
    // Created empty, because the words come from the LanguageText component, which is given the
    // label.
    Text* text = Ui::CreateText(parent, name, "", fontSize, size);
    text->gameObject().AddComponent<LanguageText>(label);
    return text;
}

// The caption is a child named "Label" that Ui::CreateButton makes, so the LanguageText goes on
// that child and not on the button. If no such child is found, the button stays without words.
Button* LocalisedButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 size, Color color, int fontSize) {
    Button* button = Ui::CreateButton(parent, name, "", size, color, fontSize);
    if (GameObject* caption = button->gameObject().Find("Label")) caption->AddComponent<LanguageText>(label);
    return button;
}

// Returns the camera so that the caller can reach its object, as BuildSplash does to defer its
// activation.
Camera* AddSceneCamera(Scene& scene, Color background) {
    GameObject* object = scene.CreateGameObject("Main Camera");
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return camera;
}

/// The maker's mark: a gold seal with a quill across it and the name beneath.
GameObject* BuildMakerLogo(GameObject& parent, const Layout& layout) {
    // Every part hangs from this one object, so the whole mark can be placed, shown or hidden
    // through it.
    GameObject* logo = Ui::CreateElement(parent, "Quillory Logo");
    layout.Place(RectOf(*logo), "makerLogo");
    // One layout name can serve several lookups: "seal" is both a colour and a rectangle here. The
    // rectangle gives the size at creation and then the place.
    Image* seal = Ui::CreateImage(*logo, "Seal", layout.Colour("seal"), layout.Rect("seal").size);
    seal->cornerRadius = layout.Number("sealRadius");
    layout.Place(RectOf(seal->gameObject()), "seal");
    Image* inner = Ui::CreateImage(seal->gameObject(), "Inner", layout.Colour("innerSeal"), layout.Point("innerSealSize"));
    inner->cornerRadius = layout.Number("innerSealRadius");
    Image* quill = Ui::CreateImage(seal->gameObject(), "Quill", layout.Colour("quill"), layout.Point("quillSize"));
    quill->cornerRadius = layout.Number("quillRadius");
    // The vane and the nib are children of the quill, so they turn with it, and their layout
    // places are measured in the quill's tilted frame.
    quill->transform().SetLocalEulerAngles({0, 0, layout.Number("quillAngle")});
    Image* vane = Ui::CreateImage(quill->gameObject(), "Vane", layout.Colour("quill"), layout.Rect("vane").size);
    vane->cornerRadius = layout.Number("vaneRadius");
    layout.Place(RectOf(vane->gameObject()), "vane");
    Image* nib = Ui::CreateImage(quill->gameObject(), "Nib", layout.Colour("nib"), layout.Rect("nib").size);
    layout.Place(RectOf(nib->gameObject()), "nib");
    // The maker's name is part of its mark, the same in every language.
    Text* name = Ui::CreateText(*logo, "Name", "QUILLORY", layout.FontSize("makerNameFont"), layout.Rect("makerName").size);
    name->color = layout.Colour("makerName");
    layout.Place(RectOf(name->gameObject()), "makerName");
    Image* rule = Ui::CreateImage(*logo, "Rule", layout.Colour("rule"), layout.Rect("rule").size);
    layout.Place(RectOf(rule->gameObject()), "rule");
    return logo;
}

}  // namespace

// Both canvases and the strip camera are parented to one holder, so the manager and the objects it
// points to live and die together.
LoadingManager* BuildLoadingCanvas(Scene& scene) {
    // The manager wakes once all of its parts exist, whoever calls this.
    DeferredActivation defer;
    GameObject& holder = *scene.CreateGameObject("Persistent UI");
    // Registered before the manager is added; otherwise the component could wake while its
    // pointers are still null.
    DeferredActivation::Add(&holder);
    auto* manager = holder.AddComponent<LoadingManager>();
    const Layout layout = Layout::Load("loading");
    // Holds `layout` by reference, so it must not outlive this function or be kept in a callback.
    const auto font = [&layout](std::string_view name) { return layout.FontSize(name); };

    // The title strip's camera draws nothing of its own: it runs the glitch effect over its strip of the screen,
    // after the title canvas given to it.
    GameObject* strip = holder.AddChild("Glitch Camera");
    auto* camera = strip->AddComponent<Camera>();
    // Clearing nothing and culling every layer leaves the picture already on the screen in place
    // for the effect to work on.
    camera->clearFlags = CameraClearFlags::Nothing;
    camera->cullingMask = 0;
    camera->depth = 100;
    camera->imageEffect = "Glitch";
    // Strong enough to read as a glitch, light enough that the title stays legible.
    camera->SetEffectFloat("_Intensity", layout.Number("glitchIntensity"));
    manager->glitchCamera = camera;
    // The strip starts inactive, so the effect does not run until the camera's object is switched
    // on.
    strip->SetActive(false);

    Canvas* titleCanvas = Ui::CreateCanvas(scene, "Title Canvas", 90);
    titleCanvas->gameObject().SetParent(&holder, false);
    titleCanvas->renderCamera = camera;
    GameObject* title = Ui::CreateElement(titleCanvas->gameObject(), "Title");
    layout.Place(RectOf(*title), "title");
    // All three title texts share this size and the same font size, so the coloured copies differ
    // from the logo only by offset and colour.
    const Vec2 titleSize = layout.Rect("title").size;
    const Vec2 glitchOffset = layout.Point("glitchOffset");
    const Vec2 subGlitchOffset = layout.Point("subGlitchOffset");
    // Alpha 0 only makes the title invisible. The two input flags are also cleared so that the
    // unseen group cannot catch taps meant for something else.
    manager->titleGroup = title->AddComponent<CanvasGroup>();
    manager->titleGroup->alpha = 0.0f;
    manager->titleGroup->interactable = false;
    manager->titleGroup->blocksRaycasts = false;
    auto* glitch = title->AddComponent<GlitchAnimation>();
    // The two copies and the logo use the same label, so all three change together with the
    // language. A new label for one must go to the others, or the copies will no longer match the
    // logo.
    Text* cyan = LocalisedText(*title, "Glitch", "zapkin", font("titleFont"), titleSize);
    cyan->color = GLITCH;
    cyan->transform().SetLocalPosition({glitchOffset.x, glitchOffset.y, 0});
    Text* magenta = LocalisedText(*title, "Sub Glitch", "zapkin", font("titleFont"), titleSize);
    magenta->color = SUB_GLITCH;
    magenta->transform().SetLocalPosition({subGlitchOffset.x, subGlitchOffset.y, 0});
    Text* logo = LocalisedText(*title, "Logo", "zapkin", font("titleFont"), titleSize);
    logo->color = layout.Colour("title");
    // GlitchAnimation is given the two coloured copies but not the logo, which stays the steady,
    // readable layer.
    glitch->glitch = &cyan->gameObject();
    glitch->subGlitch = &magenta->gameObject();

    Canvas* canvas = Ui::CreateCanvas(scene, "Overlay Canvas", 100);
    canvas->gameObject().SetParent(&holder, false);
    GameObject& root = canvas->gameObject();

    GameObject* loading = Ui::CreateElement(root, "Loading");
    RectOf(*loading).Stretch();
    // No alpha or input flags are set here, unlike the title and the mini load, so this group
    // begins in CanvasGroup's default state.
    manager->loadingGroup = loading->AddComponent<CanvasGroup>();
    Image* background = Ui::CreatePanel(*loading, "Background", layout.Colour("background"));
    manager->loadingBG = background;
    // The battery is made of four pieces: cap, body, well and fill. Cap and body share one colour
    // so that they read as a single shape, and only the fill is handed to the manager.
    GameObject* battery = Ui::CreateElement(*loading, "Battery");
    layout.Place(RectOf(*battery), "battery");
    const Color batteryColour = layout.Colour("battery");
    Image* cap = Ui::CreateImage(*battery, "Cap", batteryColour, layout.Rect("batteryCap").size);
    cap->cornerRadius = layout.Number("batteryCapRadius");
    layout.Place(RectOf(cap->gameObject()), "batteryCap");
    Ui::CreatePanel(*battery, "Body", batteryColour, layout.Number("batteryBodyRadius"));
    Image* well = Ui::CreatePanel(*battery, "Well", layout.Colour("batteryWell"), layout.Number("batteryWellRadius"));
    layout.Place(RectOf(well->gameObject()), "batteryWell");
    Image* fill = Ui::CreatePanel(*battery, "Fill", layout.Colour("batteryFill"), layout.Number("batteryFillRadius"));
    layout.Place(RectOf(fill->gameObject()), "batteryFill");
    // The Filled type lets the image be drawn in part along the vertical, which is what allows the
    // battery to show a level. With a plain image type it would always appear whole.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Vertical;
    fill->fillOrigin = 0;
    fill->raycastTarget = false;
    manager->fillImage = fill;
    Text* word = LocalisedText(*loading, "Loading Text", "loading", font("loadingTextFont"), layout.Rect("loadingText").size);
    word->color = layout.Colour("loadingText");
    layout.Place(RectOf(word->gameObject()), "loadingText");
    // The manager keeps the LanguageText, not the Text, so the wording can be changed by label.
    // LocalisedText has just added that component, so the lookup finds it.
    manager->loadingText = word->GetComponent<LanguageText>();

    // A lighter overlay, a shade with a spinner, in a group of its own so that it can be shown
    // without the full loading screen. It starts invisible and lets input through.
    GameObject* mini = Ui::CreateElement(root, "Mini Load");
    RectOf(*mini).Stretch();
    manager->miniLoadGroup = mini->AddComponent<CanvasGroup>();
    manager->miniLoadGroup->alpha = 0.0f;
    manager->miniLoadGroup->interactable = false;
    manager->miniLoadGroup->blocksRaycasts = false;
    Ui::CreatePanel(*mini, "Shade", layout.Colour("miniLoadShade"));
    Image* spinner = Ui::CreateImage(*mini, "Spinner", layout.Colour("spinner"), layout.Point("spinnerSize"));
    spinner->cornerRadius = layout.Number("spinnerRadius");
    // A smaller image in its own colour on the spinner turns the shape into a ring. As a child it
    // follows the spinner's movement.
    Image* hole = Ui::CreateImage(spinner->gameObject(), "Hole", layout.Colour("spinnerHole"), layout.Point("spinnerHoleSize"));
    hole->cornerRadius = layout.Number("spinnerHoleRadius");
    auto* spin = spinner->gameObject().AddComponent<MiniLoadSpinner>();
    // Disabled while its group is invisible, so that nothing is animated out of sight. The manager
    // gets the component itself and can enable it.
    spin->SetEnabled(false);
    manager->miniLoadAnimator = spin;

    // `defer` goes out of scope here, after the last pointer has been set, and that ends the hold
    // on the holder.
    return manager;
}

// The camera and the canvas are separate roots, so each is added to the deferral. The splash
// component sits below the canvas root and is covered by it.
QuillorySplash* BuildSplash(Scene& scene) {
    DeferredActivation defer;
    DeferredActivation::Add(&AddSceneCamera(scene, Color::Black())->gameObject());
    Canvas* canvas = Ui::CreateCanvas(scene, "Splash Canvas", 0);
    GameObject& root = canvas->gameObject();
    DeferredActivation::Add(&root);
    GameObject* holder = Ui::CreateElement(root, "Splash");
    RectOf(*holder).Stretch();
    auto* splash = holder->AddComponent<QuillorySplash>();
    const Layout layout = Layout::Load("splash");
    const auto font = [&layout](std::string_view name) { return layout.FontSize(name); };
    Ui::CreatePanel(*holder, "Background", layout.Colour("background"))->raycastTarget = false;

    GameObject* maker = BuildMakerLogo(*holder, layout);
    // The mark starts hidden; the splash receives the object and can show it when its turn comes.
    maker->SetActive(false);
    splash->quillorySplash = maker;

    Image* fade = Ui::CreatePanel(*holder, "Fade", layout.Colour("fade"));
    // The panel spans the screen, so as a raycast target it could swallow taps even when fully
    // transparent.
    fade->raycastTarget = false;
    splash->fadeImage = fade;

    Image* popup = Ui::CreatePanel(*holder, "First Time Popup", layout.Colour("popup"));
    GameObject& page = popup->gameObject();
    Text* heading = LocalisedText(page, "Heading", "privacyPolicy", font("headingFont"), layout.Rect("heading").size);
    heading->color = layout.Colour("heading");
    layout.Place(RectOf(heading->gameObject()), "heading");
    // Both consent bodies are built alike, with the same label and place, and both start hidden;
    // the splash gets a pointer to each. The first letter of the name decides which pointer is
    // set: "EU Consent" starts with E and goes to `euGPDRConsent`, anything else to
    // `globalConsent`. Keep that in mind when renaming or adding one.
    for (const char* name : {"EU Consent", "Global Consent"}) {
        GameObject* body = Ui::CreateElement(page, name);
        layout.Place(RectOf(*body), "consentBody");
        Text* description = LocalisedText(*body, "Description", "privacyPolicyDescription", font("consentBodyFont"),
                                          layout.Rect("consentBody").size);
        description->color = layout.Colour("consentBody");
        body->SetActive(false);
        (name[0] == 'E' ? splash->euGPDRConsent : splash->globalConsent) = body;
    }
    Button* read = LocalisedButton(page, "Read Policy", "readPrivacyPolicy", layout.Rect("readPolicyButton").size,
                                   layout.Colour("readPolicyButton"), font("buttonFont"));
    layout.Place(RectOf(read->gameObject()), "readPolicyButton");
    // The raw pointer is sound here because the button lies below the splash's own object in the
    // tree and goes when that goes.
    read->OnClick.Add([splash] { splash->OnReadPolicy(); });

    // The whole row is the toggle, so a tap beside the small box counts too. Box and check are not
    // raycast targets, which leaves the tap to the row.
    Image* row = Ui::CreateImage(page, "Consent Toggle", layout.Colour("consentToggle"), layout.Rect("consentToggle").size);
    row->cornerRadius = layout.Number("consentToggleRadius");
    layout.Place(RectOf(row->gameObject()), "consentToggle");
    auto* toggle = row->gameObject().AddComponent<Toggle>();
    Image* box = Ui::CreateImage(row->gameObject(), "Box", layout.Colour("consentBox"), layout.Rect("consentBox").size);
    box->cornerRadius = layout.Number("consentBoxRadius");
    box->raycastTarget = false;
    layout.Place(RectOf(box->gameObject()), "consentBox");
    Image* check = Ui::CreateImage(box->gameObject(), "Check", layout.Colour("consentCheck"), layout.Point("consentCheckSize"));
    check->cornerRadius = layout.Number("consentCheckRadius");
    check->raycastTarget = false;
    toggle->graphic = &check->gameObject();
    // Consent starts unticked. The state is set without notifying, and the check is hidden by hand
    // so that picture and state agree from the first frame.
    toggle->SetIsOnWithoutNotify(false);
    check->gameObject().SetActive(false);
    Text* agree = LocalisedText(row->gameObject(), "Consent", "privacyPolicyConsent", font("consentTextFont"),
                                layout.Rect("consentText").size);
    agree->color = layout.Colour("consentText");
    agree->alignment = TextAnchor::MiddleLeft;
    layout.Place(RectOf(agree->gameObject()), "consentText");
    splash->permission = toggle;

    // No click handler is added here, unlike Read Policy; the splash gets the button itself along
    // with the toggle, and so has both at hand.
    Button* next = LocalisedButton(page, "Continue", "Continue", layout.Rect("continueButton").size, layout.Colour("continueButton"),
                                   font("buttonFont"));
    layout.Place(RectOf(next->gameObject()), "continueButton");
    splash->continueButton = next;
    // The page is switched off only after all its parts are built, and it takes them with it. The
    // splash shows the whole popup through `firstTimePopup`.
    page.SetActive(false);
    splash->firstTimePopup = &page;
    return splash;
}

// Must run before any of these scenes is loaded by name. Nothing is built at this point; each
// lambda receives the scene being loaded.
void RegisterShellScenes() {
    // Every long-lived manager is made here, once, and kept across every scene load.
    SceneManager::RegisterScene("SaveOnly", [](Scene& scene) { BootInstances::Ensure(scene); });
    SceneManager::RegisterScene("InitialLoad", [](Scene& scene) {
        // A scene started on its own (a test or --scene) still finds a save to read.
        EnsureSingleton<SaveManager>(scene, "SaveManager");
        // The languages are put in place before BuildLoadingCanvas creates texts that carry
        // LanguageText components.
        BootInstances::EnsureLanguages(scene);
        scene.CreateGameObject("InitialLoad")->AddComponent<InitialLoad>();
        // The overlay outlives the scene that made it, so a second visit to this scene finds the
        // manager and builds no duplicate.
        if (!LoadingManager::instance) BuildLoadingCanvas(scene);
    });
    // The returned pointer is not needed, since the objects belong to the scene.
    SceneManager::RegisterScene("QuillorySplash", [](Scene& scene) { BuildSplash(scene); });
}

}  // namespace zk

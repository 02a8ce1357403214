#include "shell/SettingsScreen.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/LanguageText.h"
#include "shell/SettingsUI.h"
#include "shell/VersionNumber.h"

#include <array>
#include <string>

namespace zk {

namespace {

constexpr int SETTINGS_SORTING_ORDER = 40;
constexpr Vec2 MENU_SIZE{480, 820};
constexpr Color SHADE{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color CARD{0.09f, 0.10f, 0.14f, 0.97f};
constexpr Color PAPER{0.96f, 0.95f, 0.91f, 1.0f};
constexpr Color GOLD{0.95f, 0.71f, 0.18f, 1.0f};
constexpr Color ACCENT{0.18f, 0.62f, 0.95f, 1.0f};
constexpr Color MUTED{0.26f, 0.28f, 0.36f, 1.0f};
constexpr Color DANGER{0.85f, 0.25f, 0.25f, 1.0f};

/// The languages as each calls itself, in the order of the tables.
constexpr std::array<const char*, 7> LANGUAGE_NAMES{"English", "简体中文", "繁體中文", "Français",
                                                     "Italiano", "Deutsch",  "Español"};

void Place(GameObject& object, Vec2 offset, Vec2 size) { RectOf(object).Place({0.5f, 0.5f}, offset, size); }

/// The text follows the label in the player's language once the boot has loaded the tables; the English until then.
void Localise(GameObject& text, const std::string& label) {
    if (!label.empty()) text.AddComponent<LanguageText>(label);
}

Text* Label(GameObject& parent, const std::string& name, const std::string& label, int fontSize, Vec2 offset, Vec2 size) {
    Text* text = Ui::CreateText(parent, name, name, fontSize, size);
    text->color = PAPER;
    Localise(text->gameObject(), label);
    Place(text->gameObject(), offset, size);
    return text;
}

/// The text keeps to one line, shrinking from `maxSize` when its words are too wide.
void FitOneLine(Text& text, int maxSize) {
    text.wrap = false;
    text.bestFit = true;
    text.minSize = maxSize / 2;
    text.maxSize = maxSize;
}

Button* MakeButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 offset, Vec2 size,
                   Color color, int fontSize = 30) {
    Button* button = Ui::CreateButton(parent, name, name, size, color, fontSize);
    Place(button->gameObject(), offset, size);
    if (GameObject* caption = button->gameObject().Find("Label")) Localise(*caption, label);
    return button;
}

Slider* MakeSlider(GameObject& parent, const std::string& name, Vec2 offset) {
    Image* track = Ui::CreateImage(parent, name, MUTED, {360, 36});
    track->cornerRadius = 18;
    Place(track->gameObject(), offset, {360, 36});
    auto* slider = track->gameObject().AddComponent<Slider>();
    Image* fill = Ui::CreateImage(track->gameObject(), "Fill", ACCENT, {360, 36});
    fill->cornerRadius = 18;
    fill->raycastTarget = false;
    RectOf(fill->gameObject()).Stretch();
    slider->fillRect = &RectOf(fill->gameObject());
    Image* handle = Ui::CreateImage(track->gameObject(), "Handle", PAPER, {44, 44});
    handle->cornerRadius = 22;
    handle->raycastTarget = false;
    slider->handleRect = &RectOf(handle->gameObject());
    return slider;
}

/// A page of the menu that slides between its own place and one off to the side.
AnimatedUIMovement* MakePage(GameObject& menu, const std::string& name, float hiddenX) {
    GameObject* page = Ui::CreateElement(menu, name);
    return AnimatedUIMovement::Between(menu, *page, {.stretch = true},
                                       {.stretch = true, .offsetMin = {hiddenX, 0}, .offsetMax = {hiddenX, 0}});
}

void BuildMainPage(SettingsUI& ui, GameObject& page) {
    // Narrow enough to stay clear of the close button; a long word shrinks instead.
    Text* title = Label(page, "Settings", "settings", 50, {0, 350}, {280, 70});
    title->color = GOLD;
    FitOneLine(*title, 50);
    ui.closeButton = MakeButton(page, "Close", "", {190, 350}, {70, 70}, MUTED, 34);
    if (GameObject* caption = ui.closeButton->gameObject().Find("Label"))
        if (auto* text = caption->GetComponent<Text>()) text->SetText("X");

    Label(page, "Sound Effects", "soundEffects", 30, {0, 270}, {360, 44});
    ui.sfxSlider = MakeSlider(page, "SFX Slider", {0, 225});
    Label(page, "Music", "backgroundMusic", 30, {0, 165}, {360, 44});
    ui.bgmSlider = MakeSlider(page, "BGM Slider", {0, 120});

    Image* row = Ui::CreateImage(page, "Vibration", Color(1, 1, 1, 0.06f), {360, 70});
    row->cornerRadius = 14;
    Place(row->gameObject(), {0, 45}, {360, 70});
    ui.vibrationToggle = row->gameObject().AddComponent<Toggle>();
    Image* box = Ui::CreateImage(row->gameObject(), "Box", PAPER, {44, 44});
    box->cornerRadius = 10;
    box->raycastTarget = false;
    RectOf(box->gameObject()).Place({0, 0.5f}, {40, 0}, {44, 44});
    Image* check = Ui::CreateImage(box->gameObject(), "Check", GOLD, {28, 28});
    check->cornerRadius = 6;
    check->raycastTarget = false;
    ui.vibrationToggle->graphic = &check->gameObject();
    Text* word = Ui::CreateText(row->gameObject(), "Caption", "Vibration", 30, {260, 60});
    word->color = PAPER;
    word->alignment = TextAnchor::MiddleLeft;
    Localise(word->gameObject(), "vibration");
    RectOf(word->gameObject()).Place({0, 0.5f}, {210, 0}, {260, 60});

    Button* language = MakeButton(page, "Language", "language", {0, -35}, {360, 70}, ACCENT);
    language->onClick.Add([&ui] { ui.Language(); });

    Button* reset = MakeButton(page, "Reset Save", "", {0, -130}, {360, 100}, DANGER, 28);
    if (GameObject* caption = reset->gameObject().Find("Label")) {
        ui.resetSaveText = caption->GetComponent<Text>();
        ui.resetSaveText->richText = true;
        ui.resetSaveText->bestFit = false;
        ui.resetSaveText->fontSize = 26;
    }
    reset->onClick.Add([&ui] { ui.ResetSavePress(); });

    Button* credits = MakeButton(page, "Credits", "credits", {-95, -225}, {170, 66}, GOLD);
    credits->onClick.Add([&ui] { ui.Credits(); });
    Button* tutorial = MakeButton(page, "Tutorial", "tutorial", {95, -225}, {170, 66}, GOLD);
    tutorial->onClick.Add([&ui] { ui.Tutorial(); });

    Button* more = MakeButton(page, "More Games", "moreGames", {-138, -300}, {130, 56}, MUTED, 20);
    more->onClick.Add([&ui] { ui.MoreGamesURL(true); });
    Button* terms = MakeButton(page, "Terms of Service", "termsOfService", {0, -300}, {130, 56}, MUTED, 20);
    terms->onClick.Add([&ui] { ui.TermsOfService(); });
    Button* privacy = MakeButton(page, "Privacy Policy", "privacyPolicy", {138, -300}, {130, 56}, MUTED, 20);
    privacy->onClick.Add([&ui] { ui.PrivacyPolicy(); });
    // A long word ("Nutzungsbedingungen") shrinks to fit rather than breaking in the middle.
    for (Button* link : {more, terms, privacy})
        if (GameObject* caption = link->gameObject().Find("Label"))
            if (auto* text = caption->GetComponent<Text>()) {
                text->bestFit = true;
                text->minSize = 10;
                text->maxSize = 20;
            }

    struct Social {
        const char* name;
        const char* mark;
        std::string SettingsUI::*url;
        float x;
    };
    const Social socials[] = {{"Facebook", "f", &SettingsUI::facebookUrl, -80},
                              {"Twitter", "t", &SettingsUI::twitterUrl, 0},
                              {"YouTube", "yt", &SettingsUI::youtubeUrl, 80}};
    for (const Social& social : socials) {
        Button* button = MakeButton(page, social.name, "", {social.x, -362}, {60, 50}, ACCENT, 24);
        if (GameObject* caption = button->gameObject().Find("Label"))
            if (auto* text = caption->GetComponent<Text>()) text->SetText(social.mark);
        button->onClick.Add([&ui, url = social.url] { ui.OpenURL(ui.*url); });
    }

    Text* version = Ui::CreateText(page, "Version", "", 18, {200, 26});
    version->color = Color(1, 1, 1, 0.5f);
    RectOf(version->gameObject()).Place({1, 0}, {-110, 18}, {200, 26});
    version->gameObject().AddComponent<VersionNumber>()->text = version;
}

void BuildLanguagePage(SettingsUI& ui, GameObject& page) {
    Text* title = Label(page, "Language", "language", 50, {0, 350}, {360, 70});
    title->color = GOLD;
    for (size_t i = 0; i < LANGUAGE_NAMES.size(); ++i) {
        const float y = 250.0f - static_cast<float>(i) * 82.0f;
        Button* button = MakeButton(page, LANGUAGE_NAMES[i], "", {0, y}, {340, 68}, ACCENT);
        button->onClick.Add([&ui, i] { ui.SelectLanguage(static_cast<int>(i)); });
    }
    Button* back = MakeButton(page, "Back", "back", {0, -340}, {220, 62}, MUTED);
    back->onClick.Add([&ui] {
        if (ui.mainPanel) ui.mainPanel->Show(false);
        if (ui.languagePanel) ui.languagePanel->Hide(false);
    });
}

}  // namespace

SettingsUI* BuildSettingsScreen(Scene& scene) {
    Canvas* canvas = Ui::CreateCanvas(scene, "Settings Canvas", SETTINGS_SORTING_ORDER);
    GameObject& root = canvas->gameObject();
    auto* ui = root.AddComponent<SettingsUI>();

    GameObject* screen = Ui::CreateElement(root, "Settings");
    RectOf(*screen).Stretch();
    ui->settingsGroup = screen->AddComponent<CanvasGroup>();
    ui->settingsGroup->alpha = 0.0f;
    ui->settingsGroup->interactable = false;
    ui->settingsGroup->blocksRaycasts = false;
    // The shade takes the touches that miss the menu, so nothing behind reacts while the settings are open.
    Ui::CreatePanel(*screen, "Shade", SHADE);

    Image* card = Ui::CreateImage(*screen, "Menu", CARD, MENU_SIZE);
    card->cornerRadius = 30;
    Place(card->gameObject(), {0, 0}, MENU_SIZE);
    card->gameObject().AddComponent<RectMask>();
    ui->settingsMenu = &RectOf(card->gameObject());

    ui->mainPanel = MakePage(card->gameObject(), "Main Page", -MENU_SIZE.x - 40.0f);
    // The menu opens on its main page.
    RectOf(ui->mainPanel->gameObject()).Stretch();
    ui->languagePanel = MakePage(card->gameObject(), "Language Page", MENU_SIZE.x + 40.0f);
    BuildMainPage(*ui, ui->mainPanel->gameObject());
    BuildLanguagePage(*ui, ui->languagePanel->gameObject());

    ui->closeButton->onClick.Add([ui] { ui->HideSettings(); });
    ui->sfxSlider->onValueChanged.Add([ui](float) { ui->AdjustSFX(); });
    ui->bgmSlider->onValueChanged.Add([ui](float) { ui->AdjustBGM(); });
    ui->vibrationToggle->onValueChanged.Add([ui](bool) { ui->AdjustVibration(); });
    return ui;
}

}  // namespace zk

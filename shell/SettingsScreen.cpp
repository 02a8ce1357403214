/*
 * Builds the whole settings menu in code and connects its controls to one SettingsUI component.
 * Sizes, colours and places come from the "settings" layout, looked up by key. BuildSettingsScreen
 * makes the hidden canvas, the card and two sliding pages, lets BuildMainPage and
 * BuildLanguagePage fill them, and wires the sliders, toggles and close button last, because the
 * page builders are what set those pointers. The small helpers above them each make one kind of
 * control and attach its translation.
 */
#include "shell/SettingsScreen.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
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
#include <initializer_list>
#include <string>

namespace zk {

namespace {

constexpr int SETTINGS_SORTING_ORDER = 40;
// The position in this list is the number passed to SelectLanguage, so the order must agree with
// the language numbering used there.
constexpr std::array<const char*, 7> LANGUAGE_NAMES{"English", "简体中文", "繁體中文", "Français", "Italiano", "Deutsch", "Español"};

/// The text follows the label in the player's language once the boot has loaded the tables; the English until then.
void Localise(GameObject& text, const std::string& label) {
    // An empty label marks a text that is not translated, such as the close button's "X" or the
    // marks of the social links.
    if (!label.empty()) text.AddComponent<LanguageText>(label);
}

// The name does double duty as the object's name and as the English text shown before a
// translation arrives. The same place key gives both size and position.
Text* Label(const Layout& layout, GameObject& parent, const std::string& name, const std::string& label, int fontSize,
            std::string_view place) {
    Text* text = Ui::CreateText(parent, name, name, fontSize, layout.Rect(place).size);
    text->color = layout.Colour("paper");
    Localise(text->gameObject(), label);
    layout.Place(RectOf(text->gameObject()), place);
    return text;
}

/// The text keeps to one line, shrinking from `maxSize` when its words are too wide.
void FitOneLine(Text& text, int maxSize) {
    text.wrap = false;
    text.bestFit = true;
    // Integer division: a maximum of 45 gives a minimum of 22.
    text.minSize = maxSize / 2;
    text.maxSize = maxSize;
}

// The name is also the first caption, and an empty label leaves it untranslated. Callers that want
// another caption replace the text of the "Label" child afterwards.
Button* MakeButton(const Layout& layout, GameObject& parent, const std::string& name, const std::string& label, std::string_view place,
                   Color color, int fontSize) {
    Button* button = Ui::CreateButton(parent, name, name, layout.Rect(place).size, color, fontSize);
    layout.Place(RectOf(button->gameObject()), place);
    if (GameObject* caption = button->gameObject().Find("Label")) Localise(*caption, label);
    return button;
}

// The track is the control itself: it carries the Slider component and takes the touches, with the
// fill and the handle as its children.
Slider* MakeSlider(const Layout& layout, GameObject& parent, const std::string& name, std::string_view place) {
    Image* track = Ui::CreateImage(parent, name, layout.Colour("muted"), layout.Rect(place).size);
    // Round ends whatever height the layout gives the track and its handle.
    track->cornerRadius = layout.Rect(place).size.y * 0.5f;
    layout.Place(RectOf(track->gameObject()), place);
    auto* slider = track->gameObject().AddComponent<Slider>();
    Image* fill = Ui::CreateImage(track->gameObject(), "Fill", layout.Colour("accent"), layout.Rect(place).size);
    fill->cornerRadius = track->cornerRadius;
    // Neither the fill nor the handle takes touches, so a drag that begins on them still reaches
    // the track.
    fill->raycastTarget = false;
    // The fill starts with the size of the track, then "sliderFill" places it relative to the
    // track. All sliders share this key and "sliderHandle", so a change there affects both
    // volumes.
    layout.Place(RectOf(fill->gameObject()), "sliderFill");
    slider->fillRect = &RectOf(fill->gameObject());
    Image* handle = Ui::CreateImage(track->gameObject(), "Handle", layout.Colour("paper"), layout.Rect("sliderHandle").size);
    handle->cornerRadius = layout.Rect("sliderHandle").size.y * 0.5f;
    handle->raycastTarget = false;
    slider->handleRect = &RectOf(handle->gameObject());
    return slider;
}

/// A page of the menu that slides between its own place and one off to the side.
AnimatedUIMovement* MakePage(const Layout& layout, GameObject& menu, const std::string& name, std::string_view hidden) {
    GameObject* page = Ui::CreateElement(menu, name);
    return AnimatedUIMovement::Between(menu, *page, layout.Rect("page"), layout.Rect(hidden));
}

/// A row that switches on and off: a box with a check mark and a caption of `label`, placed at `place`.
Toggle* MakeToggleRow(const Layout& layout, GameObject& page, const std::string& name, const std::string& label,
                      std::string_view place, std::string_view captionPlace) {
    // The row image takes the touches and carries the Toggle, so the player need not hit the small
    // box.
    Image* row = Ui::CreateImage(page, name, layout.Colour("toggleRow"), layout.Rect(place).size);
    row->cornerRadius = 14;
    layout.Place(RectOf(row->gameObject()), place);
    auto* toggle = row->gameObject().AddComponent<Toggle>();
    Image* box = Ui::CreateImage(row->gameObject(), "Box", layout.Colour("paper"), layout.Rect("toggleBox").size);
    box->cornerRadius = 10;
    box->raycastTarget = false;
    layout.Place(RectOf(box->gameObject()), "toggleBox");
    // A child of the box, so "toggleCheck" is measured from the box and not from the row.
    Image* check = Ui::CreateImage(box->gameObject(), "Check", layout.Colour("gold"), layout.Rect("toggleCheck").size);
    check->cornerRadius = 6;
    check->raycastTarget = false;
    layout.Place(RectOf(check->gameObject()), "toggleCheck");
    // The toggle is given the check mark rather than the box, so an unticked row still shows an
    // empty box.
    toggle->graphic = &check->gameObject();
    Text* word = Ui::CreateText(row->gameObject(), "Caption", name, layout.FontSize("captionFont"), layout.Rect(captionPlace).size);
    word->color = layout.Colour("paper");
    word->alignment = TextAnchor::MiddleLeft;
    word->bestFit = true;
    // The help size is the lower limit, so a long caption does not shrink below the normal size of
    // the help text under it.
    word->minSize = layout.FontSize("helpFont");
    word->maxSize = layout.FontSize("captionFont");
    Localise(word->gameObject(), label);
    layout.Place(RectOf(word->gameObject()), captionPlace);
    return toggle;
}

/// Help under a row's caption, shrinking to its smallest size before it would leave the row.
void RowHelp(const Layout& layout, GameObject& row, const std::string& label, std::string_view place) {
    // Starts empty, unlike the captions: no English stands in here, so the help appears once its
    // label has been resolved.
    Text* help = Ui::CreateText(row, "Help", "", layout.FontSize("helpFont"), layout.Rect(place).size);
    help->color = layout.Colour("help");
    help->alignment = TextAnchor::UpperLeft;
    help->bestFit = true;
    help->minSize = layout.FontSize("helpMinFont");
    help->maxSize = layout.FontSize("helpFont");
    help->raycastTarget = false;
    Localise(help->gameObject(), label);
    layout.Place(RectOf(help->gameObject()), place);
}

/// The text size: a caption and three buttons showing an "A" in the sizes they choose.
Text* BuildTextSizeRow(const Layout& layout, SettingsUI& ui, GameObject& page) {
    Image* row = Ui::CreateImage(page, "Text Size", layout.Colour("toggleRow"), layout.Rect("textSize").size);
    row->cornerRadius = 14;
    // The row is only a background; the touches belong to the buttons inside it.
    row->raycastTarget = false;
    layout.Place(RectOf(row->gameObject()), "textSize");
    Text* caption = Label(layout, row->gameObject(), "Caption", "textSize", layout.FontSize("captionFont"), "textSizeCaption");
    caption->alignment = TextAnchor::MiddleLeft;
    caption->bestFit = true;
    caption->minSize = layout.FontSize("helpFont");
    caption->maxSize = layout.FontSize("captionFont");
    RowHelp(layout, row->gameObject(), "textSizeHelp", "textSizeHelp");

    // Kept on the component and needed before the loop, which paints each "Chosen" panel with
    // chosenColor.
    ui.chosenColor = layout.Colour("gold");
    ui.chosenTextColor = layout.Colour("card");
    ui.otherTextColor = layout.Colour("paper");
    const LayoutRect first = layout.Rect("textSizeChoice");
    // The number of buttons follows the array in SettingsUI, so the layout has to leave room for
    // that many steps.
    for (size_t i = 0; i < ui.textSizeButtons.size(); ++i) {
        LayoutRect place = first;
        // Each button stands one step to the right of the last: the first at the layout's own
        // place, the third two steps on.
        place.position.x += static_cast<float>(i) * layout.Number("textSizeStep");
        const std::string name = "Text Size " + std::to_string(i + 1);
        // The letter grows with the index. With a base font of 30 and a step of 8, for example,
        // three buttons would show an "A" at 30, 38 and 46.
        Button* button = Ui::CreateButton(row->gameObject(), name, "A", place.size, layout.Colour("muted"),
                                          layout.FontSize("textSizeFont") + static_cast<int>(i) * layout.FontSize("textSizeFontStep"));
        // The place was worked out here and has no key of its own in the layout, so it is applied
        // directly.
        place.ApplyTo(RectOf(button->gameObject()));
        // Under the letter, lit on the chosen size; the button's own face keeps its press tint.
        Image* chosen = Ui::CreatePanel(button->gameObject(), "Chosen", ui.chosenColor, place.size.y * 0.25f);
        chosen->raycastTarget = false;
        // First among its siblings, so it is drawn before the letter and does not cover it.
        chosen->gameObject().SetSiblingIndex(0);
        // The index is captured by value because the loop variable is gone when the button is
        // pressed; ui is a component on the canvas that holds these buttons.
        button->OnClick.Add([&ui, i] { ui.SelectTextSize(static_cast<int>(i)); });
        ui.textSizeButtons[i] = button;
    }
    // Handed back so that the main page can group this caption with those of the toggle rows.
    return caption;
}

// Null when the control has no child of that name or the child has no Text; GrowTogether skips
// such entries.
Text* CaptionOf(const Selectable& control, std::string_view name) {
    GameObject* caption = control.gameObject().Find(name);
    return caption ? caption->GetComponent<Text>() : nullptr;
}

/// The captions of one row or column of the menu grow together with the text size.
void GrowTogether(GameObject& page, std::initializer_list<Text*> texts) {
    // Each call adds a group of its own. The main page makes three, for the row captions, the
    // credits and tutorial pair, and the links, so a long word in one group need not affect the
    // others.
    auto* group = page.AddComponent<TextSizeGroup>();
    for (Text* text : texts)
        if (text) group->Add(*text);
}

// Fills in the control pointers of ui that BuildSettingsScreen uses right afterwards, so none of
// these controls can be dropped without removing its wiring there.
void BuildMainPage(const Layout& layout, SettingsUI& ui, GameObject& page) {
    const Color gold = layout.Colour("gold");
    const Color accent = layout.Colour("accent");
    const Color muted = layout.Colour("muted");
    const int buttonFont = layout.FontSize("buttonFont");
    const int captionFont = layout.FontSize("captionFont");
    // Narrow enough to stay clear of the close button; a long word shrinks instead.
    Text* title = Label(layout, page, "Settings", "settings", layout.FontSize("titleFont"), "title");
    title->color = gold;
    FitOneLine(*title, layout.FontSize("titleFont"));
    ui.closeButton = MakeButton(layout, page, "Close", "", "closeButton", muted, layout.FontSize("closeButtonFont"));
    // Made under the name "Close" so the object can be told apart, then shown as an "X".
    if (GameObject* caption = ui.closeButton->gameObject().Find("Label"))
        if (auto* text = caption->GetComponent<Text>()) text->SetText("X");

    Label(layout, page, "Sound Effects", "soundEffects", captionFont, "soundEffects");
    ui.sfxSlider = MakeSlider(layout, page, "SFX Slider", "sfxSlider");
    Label(layout, page, "Music", "backgroundMusic", captionFont, "music");
    ui.bgmSlider = MakeSlider(layout, page, "BGM Slider", "bgmSlider");

    ui.vibrationToggle = MakeToggleRow(layout, page, "Vibration", "vibration", "vibration", "toggleCaption");
    ui.colorBlindToggle = MakeToggleRow(layout, page, "Color Blind Mode", "colorBlindMode", "colorBlindMode", "colorBlindCaption");
    RowHelp(layout, ui.colorBlindToggle->gameObject(), "colorBlindHelp", "toggleHelp");

    // Built before the grouping below because its caption has to be in the same group as the two
    // toggle captions.
    Text* textSizeCaption = BuildTextSizeRow(layout, ui, page);
    GrowTogether(page, {CaptionOf(*ui.vibrationToggle, "Caption"), CaptionOf(*ui.colorBlindToggle, "Caption"), textSizeCaption});

    Button* language = MakeButton(layout, page, "Language", "language", "language", accent, buttonFont);
    language->OnClick.Add([&ui] { ui.Language(); });

    // Has no label, so no LanguageText competes for the caption, which is handed to SettingsUI as
    // resetSaveText.
    Button* reset = MakeButton(layout, page, "Reset Save", "", "resetSave", layout.Colour("danger"), layout.FontSize("resetSaveFont"));
    if (GameObject* caption = reset->gameObject().Find("Label")) {
        ui.resetSaveText = caption->GetComponent<Text>();
        ui.resetSaveText->richText = true;
        // A fixed size replaces the automatic fit, so the caption does not change size when its
        // wording does.
        ui.resetSaveText->bestFit = false;
        ui.resetSaveText->fontSize = layout.FontSize("resetSaveTextFont");
    }
    reset->OnClick.Add([&ui] { ui.ResetSavePress(); });

    Button* credits = MakeButton(layout, page, "Credits", "credits", "credits", gold, buttonFont);
    credits->OnClick.Add([&ui] { ui.Credits(); });
    Button* tutorial = MakeButton(layout, page, "Tutorial", "tutorial", "tutorial", gold, buttonFont);
    tutorial->OnClick.Add([&ui] { ui.Tutorial(); });
    GrowTogether(page, {CaptionOf(*credits, "Label"), CaptionOf(*tutorial, "Label")});

    const int linkFont = layout.FontSize("linkFont");
    Button* more = MakeButton(layout, page, "More Games", "moreGames", "moreGames", muted, linkFont);
    more->OnClick.Add([&ui] { ui.MoreGamesURL(true); });
    Button* terms = MakeButton(layout, page, "Terms of Service", "termsOfService", "termsOfService", muted, linkFont);
    terms->OnClick.Add([&ui] { ui.TermsOfService(); });
    Button* privacy = MakeButton(layout, page, "Privacy Policy", "privacyPolicy", "privacyPolicy", muted, linkFont);
    privacy->OnClick.Add([&ui] { ui.PrivacyPolicy(); });
    // The three links share a row or column, so they are grouped to keep matching sizes.
    GrowTogether(page, {CaptionOf(*more, "Label"), CaptionOf(*terms, "Label"), CaptionOf(*privacy, "Label")});
    // A long word ("Nutzungsbedingungen") shrinks to fit rather than breaking in the middle.
    for (Button* link : {more, terms, privacy})
        if (GameObject* caption = link->gameObject().Find("Label"))
            if (auto* text = caption->GetComponent<Text>()) {
                text->bestFit = true;
                // The lower limit for a long word; the upper one is the font the buttons were made
                // with, so short words do not grow beyond it.
                text->minSize = layout.FontSize("linkMinFont");
                text->maxSize = linkFont;
            }

    struct Social {
        const char* name;
        const char* mark;
        // A pointer to a member, not a copy of the address: the table says which field of
        // SettingsUI belongs to each button.
        std::string SettingsUI::*url;
        const char* place;
    };
    const Social socials[] = {{"Facebook", "f", &SettingsUI::facebookUrl, "facebook"},
                              {"Twitter", "t", &SettingsUI::twitterUrl, "twitter"},
                              {"YouTube", "yt", &SettingsUI::youtubeUrl, "youTube"}};
    for (const Social& social : socials) {
        Button* button = MakeButton(layout, page, social.name, "", social.place, accent, layout.FontSize("socialFont"));
        if (GameObject* caption = button->gameObject().Find("Label"))
            if (auto* text = caption->GetComponent<Text>()) text->SetText(social.mark);
        // The field is read at the moment of the press, so an address set on ui after the menu was
        // built is the one that opens. The member pointer is copied into the handler because the
        // table is local to this function.
        button->OnClick.Add([&ui, url = social.url] { ui.OpenURL(ui.*url); });
    }

    Text* version = Ui::CreateText(page, "Version", "", layout.FontSize("versionFont"), layout.Rect("version").size);
    version->color = layout.Colour("version");
    layout.Place(RectOf(version->gameObject()), "version");
    // The text is left empty above and handed to VersionNumber, so the version is not written into
    // this layout code.
    version->gameObject().AddComponent<VersionNumber>()->text = version;
}

void BuildLanguagePage(const Layout& layout, SettingsUI& ui, GameObject& page) {
    Text* title = Label(layout, page, "Language", "language", layout.FontSize("titleFont"), "languageTitle");
    title->color = layout.Colour("gold");
    const LayoutRect first = layout.Rect("languageButton");
    for (size_t i = 0; i < LANGUAGE_NAMES.size(); ++i) {
        LayoutRect place = first;
        // Subtracting moves down: the fourth button, at index 3, stands three steps below the
        // first.
        place.position.y -= static_cast<float>(i) * layout.Number("languageStep");
        // Each language is written in its own script and gets no LanguageText, so players can find
        // theirs whatever language is active.
        Button* button = Ui::CreateButton(page, LANGUAGE_NAMES[i], LANGUAGE_NAMES[i], place.size, layout.Colour("accent"),
                                          layout.FontSize("buttonFont"));
        place.ApplyTo(RectOf(button->gameObject()));
        button->OnClick.Add([&ui, i] { ui.SelectLanguage(static_cast<int>(i)); });
    }
    Button* back = MakeButton(layout, page, "Back", "back", "back", layout.Colour("muted"), layout.FontSize("buttonFont"));
    // Both pages have to move together, or the card would show two pages at once or none. The
    // panels are looked up on ui at the press.
    back->OnClick.Add([&ui] {
        if (ui.mainPanel) ui.mainPanel->Show(false);
        if (ui.languagePanel) ui.languagePanel->Hide(false);
    });
}

}  // namespace

// The returned component belongs to the canvas object created here, so the caller must not delete
// it.
SettingsUI* BuildSettingsScreen(Scene& scene) {
    const Layout layout = Layout::Load("settings");
    Canvas* canvas = Ui::CreateCanvas(scene, "Settings Canvas", SETTINGS_SORTING_ORDER);
    GameObject& root = canvas->gameObject();
    // Added before the pages, since their handlers capture a reference to it.
    auto* ui = root.AddComponent<SettingsUI>();

    GameObject* screen = Ui::CreateElement(root, "Settings");
    RectOf(*screen).Stretch();
    ui->settingsGroup = screen->AddComponent<CanvasGroup>();
    // Starts invisible and lets touches through; otherwise the full-screen shade would block the
    // game before the settings are opened.
    ui->settingsGroup->alpha = 0.0f;
    ui->settingsGroup->interactable = false;
    ui->settingsGroup->blocksRaycasts = false;
    // The shade takes the touches that miss the menu, so nothing behind reacts while the settings are open.
    Ui::CreatePanel(*screen, "Shade", layout.Colour("shade"));

    Image* card = Ui::CreateImage(*screen, "Menu", layout.Colour("card"), layout.Rect("menu").size);
    card->cornerRadius = 30;
    layout.Place(RectOf(card->gameObject()), "menu");
    // Cuts off whatever lies outside the card, so a page waiting at the side, or sliding in, does
    // not show beyond its edge.
    card->gameObject().AddComponent<RectMask>();
    ui->settingsMenu = &RectOf(card->gameObject());

    ui->mainPanel = MakePage(layout, card->gameObject(), "Main Page", "mainPageHidden");
    // The menu opens on its main page.
    layout.Place(RectOf(ui->mainPanel->gameObject()), "page");
    // Given its own hidden place, separate from the main page's, and not moved to "page" here,
    // because the menu opens on the other one.
    ui->languagePanel = MakePage(layout, card->gameObject(), "Language Page", "languagePageHidden");
    BuildMainPage(layout, *ui, ui->mainPanel->gameObject());
    BuildLanguagePage(layout, *ui, ui->languagePanel->gameObject());

    // These handlers copy the pointer to ui, unlike the page builders, which capture a reference,
    // because ui is a local variable in this function.
    ui->closeButton->OnClick.Add([ui] { ui->HideSettings(); });
    // The new value is ignored here; SettingsUI has the slider pointers and is only told which
    // setting changed.
    ui->sfxSlider->OnValueChanged.Add([ui](float) { ui->AdjustSFX(); });
    ui->bgmSlider->OnValueChanged.Add([ui](float) { ui->AdjustBGM(); });
    ui->vibrationToggle->OnValueChanged.Add([ui](bool) { ui->AdjustVibration(); });
    ui->colorBlindToggle->OnValueChanged.Add([ui](bool) { ui->AdjustColorBlindMode(); });
    return ui;
}

}  // namespace zk

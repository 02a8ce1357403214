#include "shell/HelpButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "shell/BackButtonHandler.h"
#include "shell/ExtraInstructions.h"
#include "shell/LanguageText.h"

namespace zk {

namespace {

constexpr Color BUTTON{0.98f, 0.80f, 0.22f, 1.0f};
constexpr Color GLYPH{0.07f, 0.09f, 0.16f, 1.0f};
constexpr Color WINDOW{0.10f, 0.13f, 0.22f, 0.97f};
constexpr Color RIM{0.98f, 0.80f, 0.22f, 1.0f};
constexpr Vec2 BUTTON_SIZE{76, 76};
constexpr float RIM_WIDTH = 4.0f;
constexpr float TEXT_MARGIN = 26.0f;
constexpr int TEXT_SIZE = 30;

}  // namespace

HelpButton* HelpButton::Create(GameObject& buttonParent, GameObject& windowParent, const std::string& label, const HelpButtonPlacement& place) {
    Button* button = Ui::CreateButton(buttonParent, "Help Button", "?", BUTTON_SIZE, BUTTON, 48);
    RectOf(button->gameObject()).Place(place.buttonAnchor, place.buttonPos, BUTTON_SIZE);
    if (Image* face = button->gameObject().GetComponent<Image>()) face->cornerRadius = BUTTON_SIZE.x * 0.5f;
    if (GameObject* glyph = button->gameObject().Find("Label"))
        if (Text* text = glyph->GetComponent<Text>()) text->color = GLYPH;

    GameObject* panel = Ui::CreateElement(windowParent, "Help Window Group");
    RectOf(*panel).Stretch();
    panel->AddComponent<CanvasGroup>();
    // A rim in the button's colour says which control the window came from.
    Image* rim = Ui::CreateImage(*panel, "Help Window", RIM, place.windowSize);
    rim->cornerRadius = 24;
    RectOf(rim->gameObject()).Place({0.5f, 0.5f}, place.windowPos, place.windowSize);
    Image* face = Ui::CreatePanel(rim->gameObject(), "Face", WINDOW, 24 - RIM_WIDTH);
    face->raycastTarget = false;
    RectOf(face->gameObject()).Stretch({RIM_WIDTH, RIM_WIDTH}, {-RIM_WIDTH, -RIM_WIDTH});
    const Vec2 textBox = place.windowSize - Vec2(2 * TEXT_MARGIN);
    Text* text = Ui::CreateText(rim->gameObject(), "Help Text", "", TEXT_SIZE, textBox);
    text->bestFit = true;
    text->maxSize = TEXT_SIZE;
    text->minSize = 14;
    text->raycastTarget = false;
    RectOf(text->gameObject()).Stretch({TEXT_MARGIN, TEXT_MARGIN}, {-TEXT_MARGIN, -TEXT_MARGIN});
    text->gameObject().AddComponent<LanguageText>(label);

    auto* instructions = panel->AddComponent<ExtraInstructions>();
    instructions->helpWindow = &RectOf(rim->gameObject());
    auto* help = button->gameObject().AddComponent<HelpButton>();
    help->button = button;
    help->instructions = instructions;
    help->windowButton = rim->gameObject().AddComponent<Button>();
    button->OnClick.Add([help] { help->OnPressed(); }, help);
    help->windowButton->OnClick.Add([help] { help->Close(); }, help);
    return help;
}

void HelpButton::OnPressed() {
    if (isOpen_)
        Close();
    else
        Open();
}

void HelpButton::Open() {
    if (!instructions || isOpen_) return;
    isOpen_ = true;
    instructions->Show(button ? &RectOf(button->gameObject()) : nullptr);
    if (BackButtonHandler* back = BackButtonHandler::instance) {
        screenBackButton_ = Ref<Button>(back->currentBackButton());
        back->SetButton(windowButton);
    }
}

void HelpButton::Close() {
    if (!instructions || !isOpen_) return;
    isOpen_ = false;
    instructions->Hide();
    BackButtonHandler* back = BackButtonHandler::instance;
    if (!back) return;
    // The back key cleared the window's registration before pressing it; a screen that registered something else
    // meanwhile keeps it.
    Button* current = back->currentBackButton();
    if (!current || current == windowButton) back->SetButton(screenBackButton_.get());
}

}  // namespace zk

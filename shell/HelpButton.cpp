/*
 * Builds a help button with its window and switches that window between open and closed. Create
 * wires both taps: the button's goes to OnPressed, the window's to Close. Open and Close leave the
 * animation to ExtraInstructions and swap the back key's registration, so isOpen_ and the
 * remembered screen button must change together.
 */
#include "shell/HelpButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "shell/BackButtonHandler.h"
#include "shell/ExtraInstructions.h"
#include "shell/LanguageText.h"

namespace zk {

namespace {}  // namespace

HelpButton* HelpButton::Create(GameObject& buttonParent, GameObject& windowParent, const std::string& label,
                               const HelpButtonPlacement& place) {
    const Layout layout = Layout::Load("helpButton");
    const Vec2 buttonSize = layout.Point("buttonSize");
    Button* button = Ui::CreateButton(buttonParent, "Help Button", "?", buttonSize, layout.Colour("button"),
                                      layout.FontSize("glyphFont"));
    RectOf(button->gameObject()).Place(place.buttonAnchor, place.buttonPos, buttonSize);
    // Half the width as corner radius turns a square button into a circle.
    if (Image* face = button->gameObject().GetComponent<Image>()) face->cornerRadius = buttonSize.x * 0.5f;
    if (GameObject* glyph = button->gameObject().Find("Label"))
        if (Text* text = glyph->GetComponent<Text>()) text->color = layout.Colour("glyph");

    GameObject* panel = Ui::CreateElement(windowParent, "Help Window Group");
    RectOf(*panel).Stretch();
    // The group has to be on the panel before ExtraInstructions is added, since that component
    // looks it up in its Awake.
    panel->AddComponent<CanvasGroup>();
    // A rim in the button's colour says which control the window came from.
    Image* rim = Ui::CreateImage(*panel, "Help Window", layout.Colour("rim"), place.windowSize);
    rim->cornerRadius = 24;
    RectOf(rim->gameObject()).Place({0.5f, 0.5f}, place.windowPos, place.windowSize);
    const LayoutRect faceRect = layout.Rect("face");
    // The face's corners follow the rim's, inset by the rim's width.
    Image* face = Ui::CreatePanel(rim->gameObject(), "Face", layout.Colour("window"), 24 - faceRect.offsetMin.x);
    // Face and text ignore touches, so a tap on them reaches the rim, which carries the window's
    // Button.
    face->raycastTarget = false;
    faceRect.ApplyTo(RectOf(face->gameObject()));
    const LayoutRect textRect = layout.Rect("text");
    // offsetMax is negative for an inset from the top right, so adding it shrinks the box: a 460 x
    // 300 window with offsets (20, 20) and (-20, -20) leaves 420 x 260 for the text.
    const Vec2 textBox = place.windowSize - textRect.offsetMin + textRect.offsetMax;
    Text* text = Ui::CreateText(rim->gameObject(), "Help Text", "", layout.FontSize("textFont"), textBox);
    text->bestFit = true;
    text->maxSize = layout.FontSize("textFont");
    text->minSize = layout.FontSize("textMinFont");
    text->raycastTarget = false;
    textRect.ApplyTo(RectOf(text->gameObject()));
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
    // Opening twice would remember windowButton as the screen's own back button, and closing could
    // then no longer restore the real one.
    if (!instructions || isOpen_) return;
    isOpen_ = true;
    instructions->Show(button ? &RectOf(button->gameObject()) : nullptr);
    if (BackButtonHandler* back = BackButtonHandler::instance) {
        // The screen's button must be read before SetButton replaces it.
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
    // Null means the back key has already cleared the registration, and windowButton means the
    // window was closed by a tap; in both cases the screen's button returns.
    if (!current || current == windowButton) back->SetButton(screenBackButton_.get());
}

}  // namespace zk

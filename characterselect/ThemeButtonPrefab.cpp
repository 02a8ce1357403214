/*
 * Builds and runs a square toggle that picks one theme of the select screen. Awake makes the
 * parts, and Setup must follow to give the button its index, size and colour. From then on a
 * toggle change recolours the icon and, when switched on, tells CharacterSelect which theme to
 * show, until Retire ends that.
 */
#include "characterselect/ThemeButtonPrefab.h"

#include "characterselect/CharacterSelect.h"
#include "characterselect/ScreenText.h"
#include "economy/RewardLabels.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"

namespace zk {

void ThemeButtonPrefab::Awake() {
    layout_ = Layout::Load("themeButton");
    const Layout& layout = layout_;
    GameObject& root = gameObject();
    rectTransform = &RectOf(root);
    Image* back = Ui::CreatePanel(root, "Background", layout.Colour("background"), 14);
    icon = Ui::CreatePanel(back->gameObject(), "Icon", Color::White(), 10);
    layout.Place(RectOf(icon->gameObject()), "icon");
    icon->raycastTarget = false;
    toggle = root.AddComponent<Toggle>();
    toggle->targetGraphic = back;
    toggle->OnValueChanged.Add([this](bool) { OnValueChanged(); }, this);
    newIndicator = Ui::CreateElement(root, "New Indicator");
    newIndicator->SetActive(false);
}

void ThemeButtonPrefab::Setup(int _themeIndex) {
    themeIndex = _themeIndex;
    gameObject().transform().SetLocalScale(Vec3(1));
    CharacterSelect* screen = CharacterSelect::instance;
    const float canvasHeight = screen && screen->masterCanvas ? screen->masterCanvas->size().y : CharacterSelect::heightReference;
    // Scales with the canvas: at twice the reference height the side is 220. preferredHeight
    // itself is left alone, so a second Setup does not scale twice.
    const float side = preferredHeight * (canvasHeight / CharacterSelect::heightReference);
    preferredWidth = side;
    rectTransform->SetSizeDelta({side, side});
    if (screen && screen->themeSelectParent)
        if (ToggleGroup* group = screen->themeSelectParent->GetComponent<ToggleGroup>()) toggle->SetGroup(group);
    // Set silently, so setting up the first button does not trigger a theme change; that also
    // skips the recolouring, hence the direct ApplyIcon call.
    toggle->SetIsOnWithoutNotify(themeIndex == 0);
    ApplyIcon();
    // A negative index turns into a huge size_t and fails this test too, so one check covers both
    // ends.
    if (screen && static_cast<size_t>(themeIndex) < screen->themes.size()) {
        const Layout& layout = layout_;
        // A caption from an earlier Setup is found and reused, so no second text piles up.
        GameObject* caption = icon->gameObject().Find("Caption");
        Text* text = caption ? caption->GetComponent<Text>()
                             : Ui::CreateText(icon->gameObject(), "Caption", "", layout.FontSize("captionFont"),
                                              {side, layout.Number("captionHeight")});
        layout.Place(RectOf(text->gameObject()), "caption");
        text->wrap = false;
        text->bestFit = true;
        text->minSize = layout.FontSize("captionMinFont");
        text->maxSize = layout.FontSize("captionMaxFont");
        text->color = layout.Colour("caption");
        const std::string& label = screen->themes[static_cast<size_t>(themeIndex)].themeLabel;
        // The tile is too small for a readable theme name: its letter.
        text->SetText(RewardLabels::InitialsOf(RewardLabels::CurrentOr(label, label), 1));
    }
}

void ThemeButtonPrefab::ApplyIcon() {
    CharacterSelect* screen = CharacterSelect::instance;
    if (!screen || static_cast<size_t>(themeIndex) >= screen->themes.size()) return;
    const ThemeSelect& theme = screen->themes[static_cast<size_t>(themeIndex)];
    icon->color = toggle->isOn() ? theme.selected : theme.unselected;
}

void ThemeButtonPrefab::Retire() {
    // Set before leaving the group, so a change raised by that step is already ignored by
    // OnValueChanged.
    retired = true;
    toggle->SetGroup(nullptr);
}

void ThemeButtonPrefab::OnValueChanged() {
    if (retired) return;
    ApplyIcon();
    // A button being switched off gets here too, but just recolours; the one switched on reports
    // its index.
    if (toggle->isOn() && CharacterSelect::instance) CharacterSelect::instance->OnChangeTheme(themeIndex);
}

}  // namespace zk

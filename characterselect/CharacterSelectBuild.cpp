#include "customisation/ColorManager.h"
#include "customisation/PlatformDrag.h"
#include "characterselect/CharacterSelect.h"
#include "characterselect/ItemIcon.h"
#include "characterselect/ItemTogglePrefab.h"
#include "characterselect/PurchasePopup.h"
#include "characterselect/ScreenText.h"
#include "characterselect/ThemeButtonPrefab.h"
#include "customisation/NewItemsTracker.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/HelpButton.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr Color TAB{0.07f, 0.09f, 0.16f, 0.92f};
constexpr Color POPUP{0.06f, 0.08f, 0.14f, 0.96f};
constexpr float GRID_SPACING = 12.0f;

// The select screen's panels spring out a little past their place.
const SlideStyle SPRING{.time = 0.3f, .ease = Ease::OutBack};

LayoutRect At(Vec2 anchor, Vec2 position, Vec2 size) { return {.anchor = anchor, .position = position, .size = size}; }

Text* Caption(GameObject& parent, const std::string& name, const std::string& text, const std::string& label, int size, Vec2 box) {
    Text* t = Ui::CreateText(parent, name, text, size, box);
    t->bestFit = true;
    t->maxSize = size;
    ScreenText::Localise(t, label);
    return t;
}

GameObject* Badge(GameObject& parent, const char* name) {
    Image* badge = Ui::CreateImage(parent, name, ColorManager::lowBatteryColor, {24, 24});
    badge->cornerRadius = 12;
    badge->raycastTarget = false;
    RectOf(badge->gameObject()).Place({1, 1}, {-10, -10}, {24, 24});
    return &badge->gameObject();
}

}  // namespace

void CharacterSelect::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    if (!root.GetComponent<Canvas>()) root.AddComponent<Canvas>()->sortingOrder = 4;
    masterCanvas = &RectOf(root);
    if (themes.empty())
        themes = {{"all", RewardTheme::All}, {"face", RewardTheme::Face}, {"hats", RewardTheme::Hats},
                  {"eyewear", RewardTheme::Eyewear}, {"foot", RewardTheme::Footwear}, {"halloween", RewardTheme::Halloween}};

    GameObject* safe = Ui::CreateElement(root, "Safe Area");
    RectOf(*safe).Stretch();
    RectOf(*safe).FitToSafeArea();

    // The carousel turns under drags anywhere behind the controls; a tap on the model on show opens its accessories
    // (or its purchase), and a drag that starts on the model still turns the carousel.
    Image* dragArea = Ui::CreatePanel(*safe, "Platform Drag", Color(0, 0, 0, 0));
    platformDrag = dragArea->gameObject().AddComponent<PlatformDrag>();
    platformDrag->platformHolder = platformHolder;
    Image* characterButtonArea = Ui::CreateImage(dragArea->gameObject(), "Character Button", Color(0, 0, 0, 0), {260, 300});
    RectOf(characterButtonArea->gameObject()).Place({0.5f, 0.5f}, {0, 40}, {260, 300});
    characterButtonArea->gameObject().AddComponent<Button>()->onClick.Add([this] { OnCharacterButton(); }, this);

    characterName = Ui::CreateText(*safe, "Character Name", "", 48, {460, 64});
    RectOf(characterName->gameObject()).Place({0.5f, 1}, {0, -190}, {460, 64});
    characterName->bestFit = true;
    characterName->maxSize = 48;

    Image* reminder = Ui::CreateImage(*safe, "Reminder Mask", Color(0, 0, 0, 0.45f), {460, 40});
    reminder->type = Image::Type::Filled;
    reminder->fillMethod = Image::FillMethod::Horizontal;
    reminder->raycastTarget = false;
    RectOf(reminder->gameObject()).Place({0.5f, 1}, {0, -250}, {460, 40});
    Caption(reminder->gameObject(), "Coin Reminder", "Coins match your battery colour", "coinReminder", 22, {440, 36});
    reminderMask = reminder;

    // The arrow hints: up, down, then the sideways ones.
    struct ArrowSpec {
        const char* name;
        const char* glyph;
        Vec2 anchor;
        Vec2 pos;
    };
    const ArrowSpec arrows[] = {{"Up Arrow", "^", {0.5f, 1}, {0, -300}},
                                {"Down Arrow", "v", {0.5f, 0}, {0, 330}},
                                {"Left Arrow", "<", {0, 0.5f}, {50, 40}},
                                {"Right Arrow", ">", {1, 0.5f}, {-50, 40}}};
    GameObject* controls = Ui::CreateElement(*safe, "Arrow Controls");
    RectOf(*controls).Stretch();
    platformDrag->controlsGroup = controls->AddComponent<CanvasGroup>();
    for (const ArrowSpec& spec : arrows) {
        Button* arrow = Ui::CreateButton(*controls, spec.name, spec.glyph, {70, 70}, TAB, 40);
        RectOf(arrow->gameObject()).Place(spec.anchor, spec.pos, {70, 70});
        platformArrows.push_back(&arrow->gameObject());
    }
    platformArrows[0]->GetComponent<Button>()->onClick.Add([this] { StepCarousel(0); }, this);
    platformArrows[1]->GetComponent<Button>()->onClick.Add([this] { StepCarousel(1); }, this);
    platformArrows[2]->GetComponent<Button>()->onClick.Add([this] { StepCarousel(2); }, this);
    platformArrows[3]->GetComponent<Button>()->onClick.Add([this] { StepCarousel(3); }, this);

    Button* rental = Ui::CreateButton(*safe, "Rental Ad Button", "", {130, 150}, TAB, 24);
    RectOf(rental->gameObject()).Place({1, 1}, {-80, -110}, {130, 150});
    rentalAdButton = &rental->gameObject();
    Image* wheel = Ui::CreateImage(*rentalAdButton, "Rental Wheel Spin", ColorManager::middleBatteryColor, {76, 76});
    wheel->cornerRadius = 38;
    wheel->raycastTarget = false;
    RectOf(wheel->gameObject()).Place({0.5f, 1}, {0, -50}, {76, 76});
    Image* spoke = Ui::CreateImage(wheel->gameObject(), "Spoke", ColorManager::lowBatteryColor, {76, 12});
    spoke->raycastTarget = false;
    rentalWheelSpin = &RectOf(wheel->gameObject());
    adButtonText = Caption(*rentalAdButton, "Ad Button Text", "Rental", "itemRental", 24, {120, 36});
    RectOf(adButtonText->gameObject()).Place({0.5f, 0}, {0, 26}, {120, 36});
    rental->onClick.Add([this] { WatchRentalAd(); }, this);

    backButton = Ui::CreateButton(*safe, "Back Button", "Back", {150, 70}, TAB, 30);
    RectOf(backButton->gameObject()).Place({0, 1}, {95, -110}, {150, 70});
    if (GameObject* label = backButton->gameObject().Find("Label")) ScreenText::Localise(label->GetComponent<Text>(), "back");
    backButton->onClick.Add([this] { LockedCharacterBack(); }, this);

    Button* play = Ui::CreateButton(*safe, "Play Button", "", {260, 100}, ColorManager::highBatteryColor, 40);
    playButton = AnimatedUIMovement::Between(*safe, play->gameObject(), At({0.5f, 0}, {0, 90}, {260, 100}), At({0.5f, 0}, {0, -160}, {260, 100}), SPRING);
    playButtonIcon = ItemIcon::Create(play->gameObject(), "Character Icon", {70, 70});
    RectOf(playButtonIcon->gameObject()).Place({0, 0.5f}, {50, 0}, {70, 70});
    Text* playLabel = Caption(play->gameObject(), "Play Text", "Play", "play", 40, {150, 60});
    RectOf(playLabel->gameObject()).Place({0.5f, 0.5f}, {40, 0}, {150, 60});
    Text* buyLabel = Caption(play->gameObject(), "Buy Text", "Buy", "buy", 40, {150, 60});
    RectOf(buyLabel->gameObject()).Place({0.5f, 0.5f}, {40, 0}, {150, 60});
    playText = &playLabel->gameObject();
    buyText = &buyLabel->gameObject();
    play->onClick.Add([this] { OnPlayButton(); }, this);

    struct TabSpec {
        const char* name;
        const char* text;
        const char* label;
        float x;
        CustomSelectState state;
        AnimatedUIMovement** tab;
    };
    const TabSpec tabs[] = {{"Skins Tab", "Skin", "skin", -175, CustomSelectState::Skins, &skinsTab},
                            {"Accessories Tab", "Accessories", "accessories", 0, CustomSelectState::Accessory, &accessoriesTab},
                            {"Music Tab", "Music", "music", 175, CustomSelectState::Track, &musicTab}};
    newItemsTracker = root.AddComponent<NewItemsTracker>();
    for (const TabSpec& spec : tabs) {
        Button* b = Ui::CreateButton(*safe, spec.name, "", {160, 96}, TAB, 26);
        *spec.tab = AnimatedUIMovement::Between(*safe, b->gameObject(), At({0.5f, 0}, {spec.x, 210}, {160, 96}), At({0.5f, 0}, {spec.x, -160}, {160, 96}), SPRING);
        Text* caption = Caption(b->gameObject(), "Caption", spec.text, spec.label, 24, {150, 34});
        RectOf(caption->gameObject()).Place({0.5f, 0}, {0, 20}, {150, 34});
        const CustomSelectState state = spec.state;
        b->onClick.Add([this, state] { OnTabSelected(state); }, this);
    }
    skinsTabIcon = ItemIcon::Create(skinsTab->gameObject(), "Icon", {46, 46});
    RectOf(skinsTabIcon->gameObject()).Place({0.5f, 1}, {0, -30}, {46, 46});
    accessoriesButtonRect = &RectOf(accessoriesTab->gameObject());
    newItemsTracker->skins = Badge(skinsTab->gameObject(), "New Indicator");
    newItemsTracker->accessoriesTab = Badge(accessoriesTab->gameObject(), "New Indicator");
    newItemsTracker->musicTab = Badge(musicTab->gameObject(), "New Indicator");

    // The skins and accessories popup: theme buttons over a scrolling grid.
    Image* customize = Ui::CreateImage(*safe, "Customize Popup", POPUP, {520, 470});
    customize->cornerRadius = 26;
    customizePopup = AnimatedUIMovement::Between(*safe, customize->gameObject(), At({0.5f, 0}, {0, 250}, {520, 470}), At({0.5f, 0}, {0, -400}, {520, 470}), SPRING);
    GameObject& cp = customize->gameObject();
    titleText = Ui::CreateText(cp, "Title", "", 34, {360, 48});
    RectOf(titleText->gameObject()).Place({0.5f, 1}, {0, -34}, {360, 48});
    themeSelectParent = Ui::CreateElement(cp, "Theme Select Parent");
    RectOf(*themeSelectParent).Place({0.5f, 1}, {0, -104}, {490, 70});
    themeSelectParent->AddComponent<ToggleGroup>();
    GameObject* viewport = Ui::CreateElement(cp, "Item Select Scroll");
    RectOf(*viewport).Stretch({14, 14}, {-30, -146});
    viewport->AddComponent<RectMask>();
    Image* viewportTouch = Ui::CreatePanel(*viewport, "Touch Area", Color(0, 0, 0, 0));
    (void)viewportTouch;
    itemSelectParent = Ui::CreateElement(*viewport, "Item Select Parent");
    RectOf(*itemSelectParent).SetAnchors({0, 1}, {1, 1});
    RectOf(*itemSelectParent).SetPivot({0.5f, 1});
    RectOf(*itemSelectParent).SetSizeDelta({0, 0});
    RectOf(*itemSelectParent).SetAnchoredPosition({0, 0});
    itemSelectParent->AddComponent<ToggleGroup>();
    itemSelectScroll = viewport->AddComponent<ScrollRect>();
    itemSelectScroll->content = &RectOf(*itemSelectParent);
    Image* bar = Ui::CreateImage(cp, "Item Select Scroll Bar", Color(1, 1, 1, 0.35f), {8, 300});
    bar->cornerRadius = 4;
    bar->raycastTarget = false;
    RectOf(bar->gameObject()).Place({1, 0}, {-16, 170}, {8, 300});
    itemSelectScrollBar = &bar->gameObject();
    generalPopupCloseButton = Ui::CreateButton(cp, "Close Button", "X", {70, 70}, closeButtonSprites[0], 34);
    RectOf(generalPopupCloseButton->gameObject()).Place({1, 1}, {-14, -14}, {70, 70}, {1, 1});
    generalPopupCloseButton->onClick.Add([this] { OnClosePopup(); }, this);
    closeButtons.push_back(generalPopupCloseButton->gameObject().GetComponent<Image>());
    accessoriesCloseButton = &RectOf(generalPopupCloseButton->gameObject());
    newItemsTracker->accessories = Badge(cp, "Accessories New Indicator");
    RectOf(*newItemsTracker->accessories).Place({0, 1}, {24, -24}, {24, 24});

    // The music popup: one toggle per track.
    Image* tracks = Ui::CreateImage(*safe, "Track Popup", POPUP, {520, 420});
    tracks->cornerRadius = 26;
    trackPopup = AnimatedUIMovement::Between(*safe, tracks->gameObject(), At({0.5f, 0}, {0, 250}, {520, 420}), At({0.5f, 0}, {0, -400}, {520, 420}), SPRING);
    GameObject& tp = tracks->gameObject();
    Text* trackTitle = Caption(tp, "Title", "Music", "music", 34, {360, 48});
    RectOf(trackTitle->gameObject()).Place({0.5f, 1}, {0, -34}, {360, 48});
    trackSelectParent = Ui::CreateElement(tp, "Track Select Parent");
    RectOf(*trackSelectParent).Stretch({14, 14}, {-14, -80});
    trackSelectParent->AddComponent<ToggleGroup>();
    Button* trackClose = Ui::CreateButton(tp, "Close Button", "X", {70, 70}, closeButtonSprites[0], 34);
    RectOf(trackClose->gameObject()).Place({1, 1}, {-14, -14}, {70, 70}, {1, 1});
    trackClose->onClick.Add([this] { OnClosePopup(); }, this);
    closeButtons.push_back(trackClose->gameObject().GetComponent<Image>());

    themeSelectPrefab = [](GameObject& button) { button.AddComponent<ThemeButtonPrefab>(); };
    itemSelectPrefab = [](GameObject& entry) { entry.AddComponent<ItemTogglePrefab>(); };

    GameObject* purchase = Ui::CreateElement(*safe, "Purchase Popup");
    purchase->AddComponent<PurchasePopup>()->masterCanvas = masterCanvas;

    helpButton = HelpButton::Create(*safe, *safe, "characterSelectHelp",
                                    {.buttonAnchor = {0, 1}, .buttonPos = {60, -310}, .windowPos = {0, -40}, .windowSize = {470, 330}});
}

void CharacterSelect::ArrangeThemeButtons() {
    const std::vector<ThemeButtonPrefab*> buttons = ThemeButtons();
    const float n = static_cast<float>(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        RectTransform& rect = *buttons[i]->rectTransform;
        const float side = buttons[i]->preferredWidth;
        rect.Place({0.5f, 0.5f}, {(static_cast<float>(i) - (n - 1) * 0.5f) * (side + 8.0f), 0}, {side, side});
    }
}

void CharacterSelect::PlaceInGrid(ItemTogglePrefab& entry, int index, GameObject* parent) {
    RectTransform& area = RectOf(*parent);
    const float width = std::max(area.size().x, itemCellSide);
    const int columns = std::max(1, static_cast<int>((width + GRID_SPACING) / (itemCellSide + GRID_SPACING)));
    const int row = index / columns;
    const int column = index % columns;
    const float used = static_cast<float>(columns) * itemCellSide + static_cast<float>(columns - 1) * GRID_SPACING;
    const float x = -used * 0.5f + itemCellSide * 0.5f + static_cast<float>(column) * (itemCellSide + GRID_SPACING);
    const float y = -(itemCellSide * 0.5f + static_cast<float>(row) * (itemCellSide + GRID_SPACING)) - GRID_SPACING;
    entry.rectTransform->Place({0.5f, 1}, {x, y}, {itemCellSide, itemCellSide});
}

void CharacterSelect::SizeGridContent(GameObject* parent, int count) {
    if (!parent || parent != itemSelectParent) return;
    RectTransform& area = RectOf(*parent);
    const float width = std::max(area.size().x, itemCellSide);
    const int columns = std::max(1, static_cast<int>((width + GRID_SPACING) / (itemCellSide + GRID_SPACING)));
    const int rows = (count + columns - 1) / columns;
    area.SetSizeDelta({0, static_cast<float>(rows) * (itemCellSide + GRID_SPACING) + GRID_SPACING});
}

}  // namespace zk

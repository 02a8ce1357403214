/*
 * Creates the widgets of the character select screen from the "characterSelect" layout and
 * positions the entries of its lists. Build comes first: it makes parents before children, stores
 * the pointers the rest of the class works with and ties button clicks to the screen's handlers.
 * Panels that slide are handed to AnimatedUIMovement with a shown and a hidden rectangle. The
 * helpers after it work on lists filled later and use the gaps Build read from the layout.
 * PlaceInGrid and SizeGridContent have to count columns the same way, or the scroll height would
 * not fit the rows.
 */
#include "characterselect/CharacterSelect.h"
#include "characterselect/ItemTogglePrefab.h"
#include "characterselect/PurchasePopup.h"
#include "characterselect/ScreenText.h"
#include "characterselect/ThemeButtonPrefab.h"
#include "customisation/ColorManager.h"
#include "customisation/ItemIcon.h"
#include "customisation/NewItemsTracker.h"
#include "customisation/PlatformDrag.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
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

// The select screen's panels spring out a little past their place.
const SlideStyle SPRING{.time = 0.3f, .ease = Ease::OutBack};

// Gives just the size from a layout entry, because widgets need one when they are created; their
// position follows in a separate Place call with the same name.
Vec2 SizeOf(const Layout& layout, std::string_view name) { return layout.Rect(name).size; }

// Creates a text that may shrink to fit its box but never grows past `size`, since a translation
// can be longer than the text passed in. `label` is the key handed to ScreenText, not something
// shown to the player.
Text* Caption(GameObject& parent, const std::string& name, const std::string& text, const std::string& label, int size, Vec2 box) {
    Text* t = Ui::CreateText(parent, name, text, size, box);
    t->bestFit = true;
    t->maxSize = size;
    ScreenText::Localise(t, label);
    return t;
}

// Makes the small "new" marker on `parent`. It ignores touches, so a tap that lands on it still
// counts for the tab underneath. The place is the shared "newIndicator" entry; a caller that wants
// another spot places the returned object again.
GameObject* Badge(GameObject& parent, const char* name, const Layout& layout) {
    Image* badge = Ui::CreateImage(parent, name, ColorManager::lowBatteryColor, SizeOf(layout, "newIndicator"));
    badge->cornerRadius = 12;
    badge->raycastTarget = false;
    layout.Place(RectOf(badge->gameObject()), "newIndicator");
    return &badge->gameObject();
}

}  // namespace

// Meant to run once per screen, because platformArrows and closeButtons are appended to and not
// reset. The order of the steps matters: later ones use pointers stored by earlier ones, such as
// skinsTab for its badge, newItemsTracker for the three tab badges and masterCanvas for the
// purchase popup.
void CharacterSelect::Build() {
    const Layout layout = Layout::Load("characterSelect");
    const Color tab = layout.Colour("tab");
    const Color popup = layout.Colour("popup");
    gridSpacing = layout.Number("gridSpacing");
    themeButtonGap = layout.Number("themeButtonGap");
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    // A canvas already on the root is kept with its own sorting order; 4 applies to a newly added
    // one.
    if (!root.GetComponent<Canvas>()) root.AddComponent<Canvas>()->sortingOrder = 4;
    masterCanvas = &RectOf(root);
    // The built-in themes are a fallback, so a list filled beforehand stays as it is. The entries
    // name no colours and therefore take the defaults of ThemeSelect.
    if (themes.empty())
        themes = {{"all", RewardTheme::All},         {"face", RewardTheme::Face},     {"hats", RewardTheme::Hats},
                  {"eyewear", RewardTheme::Eyewear}, {"foot", RewardTheme::Footwear}, {"halloween", RewardTheme::Halloween}};

    // Every widget below hangs under this element, which keeps the controls clear of notches and
    // rounded screen corners.
    GameObject* safe = Ui::CreateElement(root, "Safe Area");
    RectOf(*safe).Stretch();
    RectOf(*safe).FitToSafeArea();

    // The carousel turns under drags anywhere behind the controls; a tap on the model on show opens its accessories
    // (or its purchase), and a drag that starts on the model still turns the carousel.
    Image* dragArea = Ui::CreatePanel(*safe, "Platform Drag", Color(0, 0, 0, 0));
    // The drag area takes the holder as it is at this moment, so platformHolder has to be assigned
    // before Build runs.
    platformDrag = dragArea->gameObject().AddComponent<PlatformDrag>();
    platformDrag->platformHolder = platformHolder;
    // The tap area is invisible but still receives touches. It is a child of the drag area and not
    // a sibling, which ties a drag that begins on the model to the carousel.
    Image* characterButtonArea = Ui::CreateImage(dragArea->gameObject(), "Character Button", Color(0, 0, 0, 0),
                                                 SizeOf(layout, "characterButton"));
    layout.Place(RectOf(characterButtonArea->gameObject()), "characterButton");
    characterButtonArea->gameObject().AddComponent<Button>()->OnClick.Add([this] { OnCharacterButton(); }, this);
    characterButton = &characterButtonArea->gameObject();

    characterName = Ui::CreateText(*safe, "Character Name", "", layout.FontSize("characterNameFont"), SizeOf(layout, "characterName"));
    layout.Place(RectOf(characterName->gameObject()), "characterName");
    characterName->bestFit = true;
    characterName->maxSize = layout.FontSize("characterNameFont");

    Image* reminder = Ui::CreateImage(*safe, "Reminder Mask", layout.Colour("reminderMask"), SizeOf(layout, "reminderMask"));
    // The horizontal fill lets the strip, which carries the coin reminder as its child, be filled
    // sideways. With raycastTarget off, a drag that starts on it reaches the carousel's drag area.
    reminder->type = Image::Type::Filled;
    reminder->fillMethod = Image::FillMethod::Horizontal;
    reminder->raycastTarget = false;
    layout.Place(RectOf(reminder->gameObject()), "reminderMask");
    Text* coinReminder = Caption(reminder->gameObject(), "Coin Reminder", "Coins match your battery colour", "coinReminder",
                                 layout.FontSize("coinReminderFont"), SizeOf(layout, "coinReminder"));
    layout.Place(RectOf(coinReminder->gameObject()), "coinReminder");
    reminderMask = reminder;

    // The arrow hints: up, down, then the sideways ones.
    struct ArrowSpec {
        const char* name;
        const char* glyph;
        const char* place;
    };
    // The order is a contract: a position in this array becomes the position in platformArrows and
    // the number given to StepCarousel, and ConnectCarousel takes entries 0 and 1 as the up and
    // down arrows. Reordering the rows would swap what the arrows do.
    const ArrowSpec arrows[] = {{"Up Arrow", "^", "upArrow"},
                                {"Down Arrow", "v", "downArrow"},
                                {"Left Arrow", "<", "leftArrow"},
                                {"Right Arrow", ">", "rightArrow"}};
    GameObject* controls = Ui::CreateElement(*safe, "Arrow Controls");
    RectOf(*controls).Stretch();
    // One CanvasGroup over all four arrows gives PlatformDrag a single handle on them, so it need
    // not know the buttons one by one.
    platformDrag->controlsGroup = controls->AddComponent<CanvasGroup>();
    for (const ArrowSpec& spec : arrows) {
        Button* arrow = Ui::CreateButton(*controls, spec.name, spec.glyph, SizeOf(layout, spec.place), tab,
                                         layout.FontSize("arrowFont"));
        layout.Place(RectOf(arrow->gameObject()), spec.place);
        platformArrows.push_back(&arrow->gameObject());
    }
    platformArrows[0]->GetComponent<Button>()->OnClick.Add([this] { StepCarousel(0); }, this);
    platformArrows[1]->GetComponent<Button>()->OnClick.Add([this] { StepCarousel(1); }, this);
    platformArrows[2]->GetComponent<Button>()->OnClick.Add([this] { StepCarousel(2); }, this);
    platformArrows[3]->GetComponent<Button>()->OnClick.Add([this] { StepCarousel(3); }, this);

    Button* rental = Ui::CreateButton(*safe, "Rental Ad Button", "", SizeOf(layout, "rentalAdButton"), tab,
                                      layout.FontSize("rentalAdButtonFont"));
    layout.Place(RectOf(rental->gameObject()), "rentalAdButton");
    rentalAdButton = &rental->gameObject();
    Image* wheel = Ui::CreateImage(*rentalAdButton, "Rental Wheel Spin", ColorManager::middleBatteryColor,
                                   SizeOf(layout, "rentalWheel"));
    wheel->cornerRadius = 38;
    wheel->raycastTarget = false;
    layout.Place(RectOf(wheel->gameObject()), "rentalWheel");
    // The spoke is a child of the wheel, so turning rentalWheelSpin carries it along. Neither
    // image takes touches, which leaves the whole area to the rental button.
    Image* spoke = Ui::CreateImage(wheel->gameObject(), "Spoke", ColorManager::lowBatteryColor, SizeOf(layout, "rentalWheelSpoke"));
    spoke->raycastTarget = false;
    layout.Place(RectOf(spoke->gameObject()), "rentalWheelSpoke");
    rentalWheelSpin = &RectOf(wheel->gameObject());
    adButtonText = Caption(*rentalAdButton, "Ad Button Text", "Rental", "itemRental", layout.FontSize("rentalAdTextFont"),
                           SizeOf(layout, "rentalAdText"));
    layout.Place(RectOf(adButtonText->gameObject()), "rentalAdText");
    rental->OnClick.Add([this] { WatchRentalAd(); }, this);

    backButton = Ui::CreateButton(*safe, "Back Button", "Back", SizeOf(layout, "backButton"), tab, layout.FontSize("backButtonFont"));
    layout.Place(RectOf(backButton->gameObject()), "backButton");
    // The factory's own label is looked up by its object name, "Label". If no such child is found,
    // the button keeps the plain "Back" text and is not localised.
    if (GameObject* label = backButton->gameObject().Find("Label")) ScreenText::Localise(label->GetComponent<Text>(), "back");
    backButton->OnClick.Add([this] { LockedCharacterBack(); }, this);

    Button* play = Ui::CreateButton(*safe, "Play Button", "", SizeOf(layout, "playButtonShown"), ColorManager::highBatteryColor,
                                    layout.FontSize("playButtonFont"));
    // The button moves between these two layout rectangles; SPRING makes it overshoot slightly
    // before it settles.
    playButton = AnimatedUIMovement::Between(*safe, play->gameObject(), layout.Rect("playButtonShown"),
                                             layout.Rect("playButtonHidden"), SPRING);
    playButtonIcon = ItemIcon::Create(play->gameObject(), "Character Icon", SizeOf(layout, "playButtonIcon"));
    layout.Place(RectOf(playButtonIcon->gameObject()), "playButtonIcon");
    Text* playLabel = Caption(play->gameObject(), "Play Text", "Play", "play", layout.FontSize("playTextFont"),
                              SizeOf(layout, "playText"));
    layout.Place(RectOf(playLabel->gameObject()), "playText");
    Text* buyLabel = Caption(play->gameObject(), "Buy Text", "Buy", "buy", layout.FontSize("playTextFont"), SizeOf(layout, "buyText"));
    layout.Place(RectOf(buyLabel->gameObject()), "buyText");
    // Both captions exist on the button from the start. They are kept as objects so that switching
    // between playing and buying means showing one and hiding the other, with no text to rebuild.
    playText = &playLabel->gameObject();
    buyText = &buyLabel->gameObject();
    play->OnClick.Add([this] { OnPlayButton(); }, this);

    struct TabSpec {
        const char* name;
        const char* text;
        const char* label;
        const char* shown;
        const char* hidden;
        CustomSelectState state;
        // Address of the class field that receives the tab's mover, so one loop can fill skinsTab,
        // accessoriesTab and musicTab.
        AnimatedUIMovement** tab;
    };
    const TabSpec tabs[] = {{"Skins Tab", "Skin", "skin", "skinsTabShown", "skinsTabHidden", CustomSelectState::Skins, &skinsTab},
                            {"Accessories Tab", "Accessories", "accessories", "accessoriesTabShown", "accessoriesTabHidden",
                             CustomSelectState::Accessory, &accessoriesTab},
                            {"Music Tab", "Music", "music", "musicTabShown", "musicTabHidden", CustomSelectState::Track, &musicTab}};
    newItemsTracker = root.AddComponent<NewItemsTracker>();
    auto* tabTexts = safe->AddComponent<TextSizeGroup>();
    for (const TabSpec& spec : tabs) {
        Button* b = Ui::CreateButton(*safe, spec.name, "", SizeOf(layout, spec.shown), tab, layout.FontSize("tabFont"));
        *spec.tab = AnimatedUIMovement::Between(*safe, b->gameObject(), layout.Rect(spec.shown), layout.Rect(spec.hidden), SPRING);
        Text* caption = Caption(b->gameObject(), "Caption", spec.text, spec.label, layout.FontSize("tabCaptionFont"),
                                SizeOf(layout, "tabCaption"));
        layout.Place(RectOf(caption->gameObject()), "tabCaption");
        tabTexts->Add(*caption);
        // The state is copied so the click handler owns its value. `spec` refers to an array local
        // to Build, and a handler that captured it by reference would read dead memory after Build
        // returns.
        const CustomSelectState state = spec.state;
        b->OnClick.Add([this, state] { OnTabSelected(state); }, this);
    }
    skinsTabIcon = ItemIcon::Create(skinsTab->gameObject(), "Icon", SizeOf(layout, "skinsTabIcon"));
    layout.Place(RectOf(skinsTabIcon->gameObject()), "skinsTabIcon");
    accessoriesButtonRect = &RectOf(accessoriesTab->gameObject());
    // The badges have to wait for the loop above, which sets the three tab pointers dereferenced
    // here.
    newItemsTracker->skins = Badge(skinsTab->gameObject(), "New Indicator", layout);
    newItemsTracker->accessoriesTab = Badge(accessoriesTab->gameObject(), "New Indicator", layout);
    newItemsTracker->musicTab = Badge(musicTab->gameObject(), "New Indicator", layout);

    // The skins and accessories popup: theme buttons over a scrolling grid.
    Image* customize = Ui::CreateImage(*safe, "Customize Popup", popup, SizeOf(layout, "customizePopupShown"));
    customize->cornerRadius = 26;
    customizePopup = AnimatedUIMovement::Between(*safe, customize->gameObject(), layout.Rect("customizePopupShown"),
                                                 layout.Rect("customizePopupHidden"), SPRING);
    GameObject& cp = customize->gameObject();
    titleText = Ui::CreateText(cp, "Title", "", layout.FontSize("titleFont"), SizeOf(layout, "customizeTitle"));
    layout.Place(RectOf(titleText->gameObject()), "customizeTitle");
    themeSelectParent = Ui::CreateElement(cp, "Theme Select Parent");
    layout.Place(RectOf(*themeSelectParent), "themeSelectParent");
    themeSelectParent->AddComponent<ToggleGroup>();
    GameObject* viewport = Ui::CreateElement(cp, "Item Select Scroll");
    layout.Place(RectOf(*viewport), "itemSelectScroll");
    viewport->AddComponent<RectMask>();
    // An invisible surface behind the entries, so a swipe that starts in a gap between cells still
    // lands on the scroll area.
    Image* viewportTouch = Ui::CreatePanel(*viewport, "Touch Area", Color(0, 0, 0, 0));
    (void)viewportTouch;
    itemSelectParent = Ui::CreateElement(*viewport, "Item Select Parent");
    // The content is pinned to the viewport's top edge and stretched over its full width, with its
    // pivot at the top. A greater height therefore extends it downwards and leaves the first row
    // in place, and SizeGridContent has just the height to set.
    RectOf(*itemSelectParent).SetAnchors({0, 1}, {1, 1});
    RectOf(*itemSelectParent).SetPivot({0.5f, 1});
    RectOf(*itemSelectParent).SetSizeDelta({0, 0});
    RectOf(*itemSelectParent).SetAnchoredPosition({0, 0});
    itemSelectParent->AddComponent<ToggleGroup>();
    itemSelectScroll = viewport->AddComponent<ScrollRect>();
    itemSelectScroll->content = &RectOf(*itemSelectParent);
    Image* bar = Ui::CreateImage(cp, "Item Select Scroll Bar", layout.Colour("scrollBar"), SizeOf(layout, "itemSelectScrollBar"));
    bar->cornerRadius = 4;
    // The bar is for display: it takes no touches, so it cannot be grabbed to scroll.
    bar->raycastTarget = false;
    layout.Place(RectOf(bar->gameObject()), "itemSelectScrollBar");
    itemSelectScrollBar = &bar->gameObject();
    generalPopupCloseButton = Ui::CreateButton(cp, "Close Button", "X", SizeOf(layout, "closeButton"), closeButtonSprites[0],
                                               layout.FontSize("closeButtonFont"));
    layout.Place(RectOf(generalPopupCloseButton->gameObject()), "closeButton");
    generalPopupCloseButton->OnClick.Add([this] { OnClosePopup(); }, this);
    // The images of both popups' close buttons are collected so they can be recoloured together.
    // Both start with the plain look, closeButtonSprites[0].
    closeButtons.push_back(generalPopupCloseButton->gameObject().GetComponent<Image>());
    accessoriesCloseButton = &RectOf(generalPopupCloseButton->gameObject());
    newItemsTracker->accessories = Badge(cp, "Accessories New Indicator", layout);
    // Badge has already put the marker at the shared spot; this second call moves it to the
    // popup's own one.
    layout.Place(RectOf(*newItemsTracker->accessories), "accessoriesNewIndicator");

    // The music popup: one toggle per track.
    Image* tracks = Ui::CreateImage(*safe, "Track Popup", popup, SizeOf(layout, "trackPopupShown"));
    tracks->cornerRadius = 26;
    trackPopup = AnimatedUIMovement::Between(*safe, tracks->gameObject(), layout.Rect("trackPopupShown"),
                                             layout.Rect("trackPopupHidden"), SPRING);
    GameObject& tp = tracks->gameObject();
    Text* trackTitle = Caption(tp, "Title", "Music", "music", layout.FontSize("titleFont"), SizeOf(layout, "trackTitle"));
    layout.Place(RectOf(trackTitle->gameObject()), "trackTitle");
    trackSelectParent = Ui::CreateElement(tp, "Track Select Parent");
    layout.Place(RectOf(*trackSelectParent), "trackSelectParent");
    trackSelectParent->AddComponent<ToggleGroup>();
    Button* trackClose = Ui::CreateButton(tp, "Close Button", "X", SizeOf(layout, "closeButton"), closeButtonSprites[0],
                                          layout.FontSize("closeButtonFont"));
    layout.Place(RectOf(trackClose->gameObject()), "closeButton");
    trackClose->OnClick.Add([this] { OnClosePopup(); }, this);
    closeButtons.push_back(trackClose->gameObject().GetComponent<Image>());

    // A prefab here is a function that receives a bare object and adds the component that makes it
    // a list entry.
    themeSelectPrefab = [](GameObject& button) { button.AddComponent<ThemeButtonPrefab>(); };
    itemSelectPrefab = [](GameObject& entry) { entry.AddComponent<ItemTogglePrefab>(); };

    GameObject* purchase = Ui::CreateElement(*safe, "Purchase Popup");
    purchase->AddComponent<PurchasePopup>()->masterCanvas = masterCanvas;

    helpButton = HelpButton::Create(*safe, *safe, "characterSelectHelp",
                                    {.buttonAnchor = layout.Point("helpButtonAnchor"),
                                     .buttonPos = layout.Point("helpButton"),
                                     .windowPos = layout.Point("helpWindow"),
                                     .windowSize = layout.Point("helpWindowSize")});
}

// Centres the square theme buttons in one row around the middle of their parent. With six buttons
// of side 100 and a gap of 8 the step is 108, so x runs from -2.5 * 108 = -270 to 270. Even
// spacing relies on all buttons having the same preferredWidth, as each offset is worked out from
// the button's own side.
void CharacterSelect::ArrangeThemeButtons() {
    const std::vector<ThemeButtonPrefab*> buttons = ThemeButtons();
    const float n = static_cast<float>(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        RectTransform& rect = *buttons[i]->rectTransform;
        const float side = buttons[i]->preferredWidth;
        rect.Place({0.5f, 0.5f}, {(static_cast<float>(i) - (n - 1) * 0.5f) * (side + themeButtonGap), 0}, {side, side});
    }
}

// Fills the grid left to right, then downwards, from a zero-based index. With a width of 600,
// cells of 100 and a spacing of 12 there are 5 columns; index 7 falls in row 1, column 2, which
// gives x = -274 + 50 + 224 = 0 and y = -(50 + 112) - 12 = -174.
void CharacterSelect::PlaceInGrid(ItemTogglePrefab& entry, int index, GameObject* parent) {
    RectTransform& area = RectOf(*parent);
    // An area narrower than one cell, such as one with no width yet, is treated as one cell wide.
    const float width = std::max(area.size().x, itemCellSide);
    // A row of n cells has n - 1 gaps, so one gap is added to the width before dividing by cell
    // plus gap. The lower bound of 1 also keeps the division and remainder below from dividing by
    // zero.
    const int columns = std::max(1, static_cast<int>((width + gridSpacing) / (itemCellSide + gridSpacing)));
    const int row = index / columns;
    const int column = index % columns;
    // The width the columns really take up; what is left over is split evenly between the two
    // sides, since x is measured from the centre.
    const float used = static_cast<float>(columns) * itemCellSide + static_cast<float>(columns - 1) * gridSpacing;
    const float x = -used * 0.5f + itemCellSide * 0.5f + static_cast<float>(column) * (itemCellSide + gridSpacing);
    // Negative because y is measured down from the top edge; the last term is the margin above the
    // first row.
    const float y = -(itemCellSide * 0.5f + static_cast<float>(row) * (itemCellSide + gridSpacing)) - gridSpacing;
    entry.rectTransform->Place({0.5f, 1}, {x, y}, {itemCellSide, itemCellSide});
}

// Sets the height of the scrolling item list to fit `count` entries; a null parent or another
// list, such as the tracks, is left alone. With 5 columns, 12 entries need (12 + 4) / 5 = 3 rows,
// so cells of 100 and a spacing of 12 give 3 * 112 + 12 = 348. An empty list keeps one spacing of
// height.
void CharacterSelect::SizeGridContent(GameObject* parent, int count) {
    if (!parent || parent != itemSelectParent) return;
    RectTransform& area = RectOf(*parent);
    const float width = std::max(area.size().x, itemCellSide);
    // Has to stay identical to the column count in PlaceInGrid.
    const int columns = std::max(1, static_cast<int>((width + gridSpacing) / (itemCellSide + gridSpacing)));
    const int rows = (count + columns - 1) / columns;
    area.SetSizeDelta({0, static_cast<float>(rows) * (itemCellSide + gridSpacing) + gridSpacing});
}

}  // namespace zk

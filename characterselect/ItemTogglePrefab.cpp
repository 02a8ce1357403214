/*
 * Builds one entry of an item list and keeps its markers in step with the item shown. Awake
 * creates the widgets, so it has to run before Setup, which fills them for an unlock id from the
 * select screen, the unlocks and the save. From then on a tap flows through the toggle's change
 * event to the screen's OnChangeItem, while the lock's buy button opens the purchase popup
 * instead. The isLocked and retired flags close the toggle path, and OnValueChanged reads both
 * before it acts.
 */
#include "characterselect/ItemTogglePrefab.h"

#include "characterselect/CharacterSelect.h"
#include "characterselect/PurchasePopup.h"
#include "customisation/ColorManager.h"
#include "customisation/ItemIcon.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"

namespace zk {

namespace {

// Without a save manager or loaded save data the tutorial counts as complete, so OnPurchase isn't
// blocked by it.
TutorialStep CurrentStep() {
    const SaveData* save = SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr;
    return save ? save->tutorialStep : TutorialStep::Complete;
}

// A panel for looks only: with raycastTarget off, touches pass through it to the toggle
// underneath.
GameObject* Overlay(GameObject& parent, const char* name, Color color) {
    Image* image = Ui::CreatePanel(parent, name, color, 16);
    image->raycastTarget = false;
    return &image->gameObject();
}

}  // namespace

void ItemTogglePrefab::Awake() { Build(); }

void ItemTogglePrefab::Build() {
    const Layout layout = Layout::Load("itemToggle");
    GameObject& root = gameObject();
    rectTransform = &RectOf(root);
    rectTransform->SetSizeDelta(layout.Point("size"));
    rarityIndicator = Ui::CreatePanel(root, "Rarity Indicator", Color::White(), 18);
    icon = ItemIcon::Create(root, "Icon", layout.Point("iconSize"));
    layout.Place(RectOf(icon->gameObject()), "icon");
    if (Text* caption = ItemIcon::CaptionOf(icon)) caption->bestFit = true;
    selected = Overlay(root, "Selected", layout.Colour("selected"));
    unselected = Overlay(root, "Unselected", layout.Colour("unselected"));
    toggle = root.AddComponent<Toggle>();
    toggle->targetGraphic = rarityIndicator;
    // The toggle gets the "Selected" overlay as its own graphic; the code here switches
    // "Unselected" by hand, in Setup and OnValueChanged.
    toggle->graphic = selected;
    toggle->OnValueChanged.Add([this](bool) { OnValueChanged(); }, this);

    // The lock covers the whole entry, so a tap on a locked item reaches its buy button and not the toggle.
    Image* lock = Ui::CreatePanel(root, "Locked", layout.Colour("locked"), 16);
    locked = &lock->gameObject();
    buyButton = locked->AddComponent<Button>();
    buyButton->OnClick.Add([this] { OnPurchase(); }, this);
    Image* padlock = Ui::CreateImage(*locked, "Padlock", layout.Colour("padlock"), layout.Rect("padlock").size);
    padlock->cornerRadius = 5;
    padlock->raycastTarget = false;
    layout.Place(RectOf(padlock->gameObject()), "padlock");

    Image* badge = Ui::CreateImage(root, "New Indicator", ColorManager::lowBatteryColor, layout.Rect("newIndicator").size);
    // Half the width as corner radius makes a square badge round: 20 wide gives a radius of 10.
    badge->cornerRadius = layout.Rect("newIndicator").size.x * 0.5f;
    badge->raycastTarget = false;
    layout.Place(RectOf(badge->gameObject()), "newIndicator");
    newIndicator = &badge->gameObject();
    Image* rental = Ui::CreateImage(root, "Rental Indicator", ColorManager::middleBatteryColor, layout.Rect("rentalIndicator").size);
    rental->cornerRadius = 6;
    rental->raycastTarget = false;
    layout.Place(RectOf(rental->gameObject()), "rentalIndicator");
    rentalIndicator = &rental->gameObject();
}

// Asking for the state it is already in changes nothing, so repeated calls from Setup and
// OnValueChanged don't restart the pulse halfway through.
void ItemTogglePrefab::SetRarityAnimation(bool running) {
    if (running == rarityAnimationRunning) return;
    rarityAnimationRunning = running;
    GameObject& frame = rarityIndicator->gameObject();
    // A pulse stopped midway would leave the frame at, say, 1.05, so the scale goes back to 1
    // after the cancel and before a new pulse starts.
    Tween::Cancel(frame);
    frame.transform().SetLocalScale(Vec3(1));
    if (running) Tween::Scale(frame, Vec3(1.08f, 1.08f, 1), 0.6f).SetEase(Ease::InOutSine).SetRepeat(-1).SetPingPong();
}

// Can run again on the same entry to show another item: the markers below are set both ways, on or
// off, so nothing lingers from the item before.
void ItemTogglePrefab::Setup(const std::string& _unlockId, const std::string& _icon) {
    unlockId = _unlockId;
    gameObject().transform().SetLocalScale(Vec3(1));
    CharacterSelect* screen = CharacterSelect::instance;
    const UnlocksManager* unlocks = UnlocksManager::instance;

    const CustomSelectState state = screen ? screen->currentState : CustomSelectState::None;
    // Two kinds of "nothing" matter here: a null slot means no screen or no list on show, an empty
    // id inside the slot means the character has nothing saved for it.
    const CharacterSaveData::Id* slot = nullptr;
    if (screen) {
        switch (state) {
            case CustomSelectState::Track: slot = &screen->selectedCharData.character_track; break;
            case CustomSelectState::Skins: slot = &screen->selectedCharData.character_skin; break;
            case CustomSelectState::Accessory: slot = &screen->selectedCharData.character_accessory; break;
            case CustomSelectState::None: break;
        }
        GameObject* groupParent = state == CustomSelectState::Track ? screen->trackSelectParent : screen->itemSelectParent;
        if (ToggleGroup* group = groupParent ? groupParent->GetComponent<ToggleGroup>() : nullptr) toggle->SetGroup(group);
    }
    const RewardObject* reward = unlocks ? unlocks->GetUnlockWithID(unlockId) : nullptr;
    // A character that wears no accessory at all wears the "none" entry.
    const auto* accessory = dynamic_cast<const AccessoryRewardObject*>(reward);
    // With a saved id, the entry with that same id is worn. With an empty accessory slot, the
    // entry whose reward wears nothing is; empty skin and track slots mark no entry.
    const bool worn = slot &&
                      (*slot ? **slot == unlockId : state == CustomSelectState::Accessory && accessory && accessory->WearsNothing());
    // The overlay and the pulse are set directly, so they are right even if the toggle already
    // holds this value and has no change to report.
    unselected->SetActive(!worn);
    SetRarityAnimation(worn);
    toggle->SetIsOn(worn);

    // An id without a reward leaves the icon as it was; its frame takes the colour of tier -1
    // below.
    if (reward) ItemIcon::Apply(icon, ItemIcon::CaptionOf(icon), *reward);

    const bool isNew = unlocks && unlocks->newItems && unlocks->newItems->Contains(unlockId);
    newIndicator->SetActive(isNew);
    if (isNew && screen && CurrentStep() == TutorialStep::CharacterSelectStart) screen->PointAtNewEntry(*rectTransform);

    rentalIndicator->SetActive(unlocks && unlocks->currentRental && unlocks->currentRental->unlockId == unlockId);
    // Without an unlocks manager the entry counts as locked.
    isLocked = !(unlocks && unlocks->CheckUnlocked(unlockId, false));
    locked->SetActive(isLocked);
    toggle->interactable = !isLocked;
    // Stops the pulse started above when the worn item turns out not to be owned.
    if (isLocked) SetRarityAnimation(false);
    const int tier = reward ? static_cast<int>(reward->tier) : -1;
    rarityIndicator->color = ColorManager::instance ? ColorManager::instance->RarityColor(tier) : Color::White();
}

void ItemTogglePrefab::Retire() {
    // Set before leaving the group, so a change event raised by leaving finds the entry already
    // retired and does nothing.
    retired = true;
    toggle->SetGroup(nullptr);
}

void ItemTogglePrefab::OnValueChanged() {
    if (isLocked || retired) return;
    CharacterSelect* screen = CharacterSelect::instance;
    if (screen && screen->closeButtonSprites.size() > 1) screen->ChangeCloseButtons(screen->closeButtonSprites[1]);
    const bool on = toggle->isOn();
    unselected->SetActive(!on);
    SetRarityAnimation(on);
    // When the choice moves within the group, the entry going off stops here after updating its
    // looks; the one coming on goes on to save and to put its item on.
    if (!on) return;
    if (SaveManager::instance) SaveManager::instance->Save();
    newIndicator->SetActive(false);
    if (screen) screen->OnChangeItem(unlockId);
}

void ItemTogglePrefab::OnPurchase() {
    if (CurrentStep() != TutorialStep::Complete) return;
    if (PurchasePopup::instance) PurchasePopup::instance->Setup(unlockId, true);
}

}  // namespace zk

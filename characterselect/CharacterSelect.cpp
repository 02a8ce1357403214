/*
 * Runs the character selection screen: it shows the current character, opens the skin, accessory
 * and track lists, previews and equips picks, and starts the game or offers a purchase.
 * SetupSelectScreen refreshes the main view, while OnTabSelected sets currentState, and that state
 * decides which list is built and how ChangeItem treats a pick. Picks gather in selectedCharData,
 * which SaveCustomization writes back when play is pressed. The saved tutorial step runs through
 * all of this, limiting what is shown and where the pointing hand goes. Managers are reached
 * through instance pointers that may be null, so most calls test them first.
 */
#include "characterselect/CharacterSelect.h"

#include "characterselect/ItemTogglePrefab.h"
#include "characterselect/PurchasePopup.h"
#include "characterselect/ScreenText.h"
#include "characterselect/ThemeButtonPrefab.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "customisation/ItemIcon.h"
#include "customisation/NewItemsTracker.h"
#include "economy/RewardLabels.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PinballCaseManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/Extensions.h"
#include "shell/HelpButton.h"
#include "shell/LoadingManager.h"
#include "store/BundleBannerUI.h"

#include <algorithm>

namespace zk {

namespace {

// Null when there is no save manager or it holds no data, so callers have to test the result.
SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

// With no save data the tutorial counts as complete, which gives the full screen and not the
// restricted one.
TutorialStep CurrentStep() {
    const SaveData* save = Save();
    return save ? save->tutorialStep : TutorialStep::Complete;
}

// Passing false accepts a rented item as well; passing true asks whether it is owned for good.
// Without an unlocks manager nothing counts as owned.
bool Owned(const std::string& id, bool excludeRental) {
    return UnlocksManager::instance && UnlocksManager::instance->CheckUnlocked(id, excludeRental);
}

void SetBack(Button* button) {
    if (BackButtonHandler::instance && button) BackButtonHandler::instance->SetButton(button);
}

/// The first code point of a UTF-8 name (0 for an empty one), so names in every script sort by their first letter.
uint32_t FirstLetter(const std::string& name) {
    if (name.empty()) return 0;
    const auto c0 = static_cast<unsigned char>(name[0]);
    // Takes the low six bits of a continuation byte. A byte past the end of the name counts as 0,
    // so a name cut off in mid-character is not read out of bounds.
    auto cont = [&](size_t i) { return i < name.size() ? static_cast<uint32_t>(static_cast<unsigned char>(name[i]) & 0x3F) : 0u; };
    if (c0 < 0x80) return c0;
    // Two-byte form, for example É stored as C3 89: C3 gives 3, shifted to 192, and 89 gives 9,
    // which makes 201, the code point U+00C9.
    if (c0 < 0xE0) return ((c0 & 0x1Fu) << 6) | cont(1);
    if (c0 < 0xF0) return ((c0 & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
    return ((c0 & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
}

ToggleGroup* GroupOf(GameObject* parent) { return parent ? parent->GetComponent<ToggleGroup>() : nullptr; }

}  // namespace

void CharacterSelect::Awake() {
    RegisterInstance();
    Build();
    if (playButton) playButtonButton = playButton->gameObject().GetComponent<Button>();
    ConnectCarousel();
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    if (UnlocksManager* unlocks = UnlocksManager::instance) {
        // Both listeners capture this and are registered with it as owner, which is the key
        // OnDestroy uses to remove them.
        unlocks->OnEquipmentReset.Add([this](const std::string& characterId, RewardType type,
                                             const std::string& newId) { OnEquipmentReset(characterId, type, newId); },
                                      this);
        unlocks->OnRentalCleared.Add([this] { OnRentalCleared(); }, this);
    }
}

// The unlocks manager can outlive this screen, so its listeners must go before the captured
// pointer dangles. The mask tween holds a raw Image pointer and the wheel tween repeats without
// end, so both are cancelled here too.
void CharacterSelect::OnDestroy() {
    if (UnlocksManager* unlocks = UnlocksManager::instance) {
        unlocks->OnEquipmentReset.RemoveOwner(this);
        unlocks->OnRentalCleared.RemoveOwner(this);
    }
    if (reminderMask) Tween::Cancel(reminderMask->gameObject());
    if (rentalWheelSpin) Tween::Cancel(rentalWheelSpin->gameObject());
}

void CharacterSelect::Start() {
    if (characterName) characterName->gameObject().SetActive(false);
    // A length of zero puts the camera straight into the pose, with no tween from wherever it was.
    CameraTween(zoomedOutCam, 0.0f);
    // Everything is hidden and the coin mask emptied first, because InitScreen then brings in just
    // the panels that the tutorial step allows and fills the mask from 0 to 1.
    SetupMenuStartPositions();
    if (ColorManager::instance) ColorManager::instance->ChangeThemedColors();
    InitScreen();
}

void CharacterSelect::SetupMenuStartPositions() {
    for (AnimatedUIMovement* panel : {playButton, skinsTab, accessoriesTab, musicTab, customizePopup, trackPopup})
        if (panel) panel->Hide(true);
    ShowRentalButton(false);
    if (reminderMask) reminderMask->SetFillAmount(0.0f);
    if (newItemsTracker) newItemsTracker->UpdateNewItemsList();
}

void CharacterSelect::InitScreen() {
    if (BundleBannerUI::instance) BundleBannerUI::instance->Hide();
    if (ColorManager::instance) ColorManager::instance->SetFogOn(true);
    SetupSelectScreen();
    if (updateExpBar) updateExpBar();

    // The accessories tab comes in at every step. The other tabs and the play button join it once
    // the tutorial is complete; at CharacterSelectStart the hand points at the accessories button
    // instead, after waiting out the tab's own delay and slide.
    std::vector<AnimatedUIMovement*> tabs{accessoriesTab};
    const TutorialStep step = CurrentStep();
    if (step == TutorialStep::Complete) {
        if (RentalOfferPossible()) ShowRentalButton(true);
        tabs.push_back(skinsTab);
        tabs.push_back(musicTab);
        tabs.push_back(playButton);
    } else if (step == TutorialStep::CharacterSelectStart && accessoriesTab) {
        PointAt(accessoriesButtonRect, false, accessoriesTab->time + accessoriesTab->delay);
    }
    StartCoroutine(ShowTabsRoutine(tabs));
    if (reminderMask) {
        // A fill or drain still running would write to the same fill amount, so it is cancelled
        // before the new one starts.
        Tween::Cancel(reminderMask->gameObject());
        Tween::Value(&reminderMask->gameObject(), 0.0f, 1.0f, 0.15f, [m = reminderMask](float v) { m->SetFillAmount(v); });
    }
}

// The list is taken by value because the coroutine is suspended between tabs and outlives the
// caller's vector; a reference would dangle. With four tabs the shows are asked for at about 0,
// 0.05, 0.10 and 0.15 seconds, and a null tab still uses up its wait.
Routine CharacterSelect::ShowTabsRoutine(std::vector<AnimatedUIMovement*> tabs) {
    for (AnimatedUIMovement* tab : tabs) {
        if (tab) tab->Show(false);
        co_await WaitForSeconds(0.05f);
    }
}

// An offer needs both a rewarded video ready to play and at least one prize the wheel could give,
// so a player is not asked to watch an ad for an empty wheel.
bool CharacterSelect::RentalOfferPossible() const {
    return AdsManager::instance && AdsManager::instance->CheckIfRewardAvailable(AdsManager::REWARDED_VIDEO_TAG) &&
           UnlocksManager::instance && !UnlocksManager::instance->GetPossibleNewPrizes(true).empty();
}

void CharacterSelect::ShowRentalButton(bool shown) {
    if (!rentalAdButton) return;
    rentalAdButton->SetActive(shown);
    // The small wheel turns for as long as the offer shows.
    if (shown && rentalWheelSpin && !Tween::IsTweening(rentalWheelSpin->gameObject()))
        Tween::RotateAround(rentalWheelSpin->gameObject(), Vec3(0, 0, 1), -360.0f, 4.0f).SetEase(Ease::Linear).SetRepeat(-1);
}

void CharacterSelect::PointAt(RectTransform* rect, bool positiveSlope, float delaySec) {
    if (rect && pointAtRect) pointAtRect(*rect, positiveSlope, delaySec);
}

// Refreshes the view for the manager's current character in one of three states. A locked
// character shows the buy text and back button and no tabs; a rented one can be played, with
// accessories and music but no skins tab; one owned for good has all three tabs. The hardware back
// action follows the same split, going to the play button or the back button.
void CharacterSelect::SetupSelectScreen() {
    if (ColorManager::instance) ColorManager::instance->SetFog(ColorManager::instance->characterSelectFog);
    if (!CharacterManager::instance) return;
    character = CharacterManager::instance->currentCharacter;
    const CharacterRewardObject* shown = CharacterManager::instance->currentCharacterObject;
    // The character that the equipped skin belongs to supplies the name when there is one; the
    // manager's current object is the fallback, and with neither the name is left empty.
    const RewardObject* named = character.skin && character.skin->character
                                    ? static_cast<const RewardObject*>(character.skin->character)
                                    : shown;
    if (characterName) characterName->SetText(named ? named->RewardName() : std::string());
    if (playButtonIcon && shown) ItemIcon::Apply(playButtonIcon, ItemIcon::CaptionOf(playButtonIcon), *shown);

    const bool usable = Owned(character.charId, false);
    if (usable) {
        if (playText) playText->SetActive(true);
        if (buyText) buyText->SetActive(false);
        if (accessoriesTab) accessoriesTab->gameObject().SetActive(true);
        if (musicTab) musicTab->gameObject().SetActive(true);
        // Asked again with rentals excluded, since usable is also true for a rented character.
        const bool ownedForGood = Owned(character.charId, true);
        if (skinsTab) skinsTab->gameObject().SetActive(ownedForGood);
        if (ownedForGood && skinsTabIcon && character.skin)
            ItemIcon::Apply(skinsTabIcon, ItemIcon::CaptionOf(skinsTabIcon), *character.skin);
        if (backButton) backButton->gameObject().SetActive(false);
        SetBack(playButtonButton);
    } else {
        if (buyText) buyText->SetActive(true);
        if (playText) playText->SetActive(false);
        for (AnimatedUIMovement* tab : {skinsTab, accessoriesTab, musicTab})
            if (tab) tab->gameObject().SetActive(false);
        if (backButton) backButton->gameObject().SetActive(true);
        SetBack(backButton);
    }
    // Halves red, green and blue and keeps alpha, dimming the icon of a locked character. It has
    // to follow the ItemIcon call above, which sets up that same image.
    if (playButtonIcon && !usable) playButtonIcon->color = playButtonIcon->color * Color(0.5f, 0.5f, 0.5f, 1.0f);

    // Starting from an empty record keeps the last character's picks from carrying over to one
    // that has no saved data. The saved record is copied, not shared, so later picks change this
    // copy until SaveCustomization stores it.
    selectedCharData = CharacterSaveData();
    if (const SaveData* save = Save(); save && save->player_characters)
        if (const auto* data = save->player_characters->Find(character.charId); data && *data) selectedCharData = **data;
    if (newItemsTracker) newItemsTracker->UpdateNewItemsList();
}

// A tap on the model opens the accessory list for a usable character. For a locked one it goes
// through OnPlayButton, which ends in the purchase popup.
void CharacterSelect::OnCharacterButton() {
    if (Owned(character.charId, false))
        OnTabSelected(CustomSelectState::Accessory);
    else
        OnPlayButton();
}

// Opens the list for a tab. A press while the carousel is being dragged is ignored, so letting go
// over a tab does not open it. OnClosePopup reverses the changes made here to spinning, arrows and
// captions.
void CharacterSelect::OnTabSelected(CustomSelectState _state) {
    if (IsDragging()) return;
    if (helpButton) helpButton->Close();
    // Set before any popup is built, because SetupThemedPopup picks skins or accessories from it
    // and PopupOpeningSeconds picks which popup to time.
    currentState = _state;
    SetCanSpin(false);
    if (_state == CustomSelectState::Track) {
        if (trackPopup) trackPopup->Show(false);
        if (customizePopup) customizePopup->Hide(false);
        SetupTrackPopup();
        ShowTrackPopup();
        if (musicTab) musicTab->Hide(false);
    } else if (_state == CustomSelectState::Skins || _state == CustomSelectState::Accessory) {
        if (customizePopup) customizePopup->Show(false);
        if (trackPopup) trackPopup->Hide(false);
        SetupThemedPopup();
        ShowThemedPopup();
        AnimatedUIMovement* pressed = _state == CustomSelectState::Skins ? skinsTab : accessoriesTab;
        if (pressed) pressed->Hide(false);
    }
    SetArrowsVisibility(false);
    SetCaptionsShown(false);
}

void CharacterSelect::SetCaptionsShown(bool shown) {
    // The zoomed-in camera lifts the model to where the name and the coin reminder stand.
    if (characterName) characterName->gameObject().SetActive(shown);
    if (reminderMask) reminderMask->gameObject().SetActive(shown);
    // With a list open the model sits under it and a tap there belongs to the list.
    if (characterButton) characterButton->SetActive(shown);
}

void CharacterSelect::ShowThemedPopup() {
    if (!closeButtonSprites.empty()) ChangeCloseButtons(closeButtonSprites[0]);
    CameraTween(zoomedInCam, 0.25f);
    if (customizePopup) customizePopup->Show(false);
    // While the list is open, back closes it. OnClosePopup removes this button again and hands
    // back to the play button.
    SetBack(generalPopupCloseButton);
}

void CharacterSelect::ShowTrackPopup() {
    if (!closeButtonSprites.empty()) ChangeCloseButtons(closeButtonSprites[0]);
    CameraTween(zoomedInCam, 0.25f);
    if (trackPopup) trackPopup->Show(false);
    SetBack(generalPopupCloseButton);
}

void CharacterSelect::SetArrowsVisibility(bool visible) {
    // Starts at index 2, so the first two arrows keep whatever state they have; with two or fewer
    // entries nothing changes.
    for (size_t i = 2; i < platformArrows.size(); ++i)
        if (platformArrows[i]) platformArrows[i]->SetActive(visible);
}

void CharacterSelect::ChangeCloseButtons(const Color& _sprite) {
    for (Image* image : closeButtons)
        if (image) image->color = _sprite;
}

// Closes whichever popup is open and restores the main view for the current tutorial step.
// WheelAdCallback also calls it, so it has to work with no popup open.
void CharacterSelect::OnClosePopup() {
    if (customizePopup) customizePopup->Hide(false);
    if (trackPopup) trackPopup->Hide(false);
    if (PurchasePopup::instance) PurchasePopup::instance->Hide();
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(generalPopupCloseButton);

    const TutorialStep step = CurrentStep();
    // By this step the new item has been picked, so the play button is shown and the hand points
    // at it once its slide has ended. At CharacterSelectStart the item is still unpicked and the
    // hand goes back to the accessories button. The arrows return in neither case, as that happens
    // only in the last branch.
    if (step == TutorialStep::CharacterSelectEnd) {
        ShowRentalButton(false);
        if (accessoriesTab) accessoriesTab->Show(false);
        if (playButton) playButton->Show(false);
        if (playButton) PointAt(&RectOf(playButton->gameObject()), false, playButton->time + playButton->delay);
    } else if (step == TutorialStep::CharacterSelectStart) {
        ShowRentalButton(false);
        if (accessoriesTab) accessoriesTab->Show(false);
        if (accessoriesTab) PointAt(accessoriesButtonRect, false, accessoriesTab->time + accessoriesTab->delay);
    } else {
        ShowRentalButton(RentalOfferPossible());
        for (AnimatedUIMovement* panel : {skinsTab, accessoriesTab, musicTab, playButton})
            if (panel) panel->Show(false);
        SetArrowsVisibility(true);
    }
    CameraTween(zoomedOutCam, 0.25f);
    SetCaptionsShown(true);
    SetBack(playButtonButton);
    SetCanSpin(true);
}

// Starts the game with the shown character, or opens the purchase popup and stops there if the
// character is neither owned nor rented. Nothing is saved in the second case.
void CharacterSelect::OnPlayButton() {
    if (IsDragging()) return;
    if (helpButton) helpButton->Close();
    if (!Owned(character.charId, false)) {
        CameraTween(zoomedInCam, 0.25f);
        if (PurchasePopup::instance) PurchasePopup::instance->Setup(character.charId, true);
        return;
    }
    SaveData* save = Save();
    // Pressing play is what ends the tutorial. The step is changed before the analytics call and
    // the prize refill, and it reaches storage with the SaveCustomization call at the end.
    if (save && save->tutorialStep == TutorialStep::CharacterSelectEnd) {
        save->tutorialStep = TutorialStep::Complete;
        if (AnalyticsManager::instance) AnalyticsManager::instance->TutorialStep(save->tutorialStep);
        if (PinballCaseManager::instance) PinballCaseManager::instance->PopulateCasePrizes();
        if (hidePointer) hidePointer();
    }
    if (reminderMask) {
        Tween::Cancel(reminderMask->gameObject());
        Tween::Value(&reminderMask->gameObject(), 1.0f, 0.0f, 0.15f, [m = reminderMask](float v) { m->SetFillAmount(v); });
    }
    for (AnimatedUIMovement* panel : {playButton, skinsTab, accessoriesTab, musicTab})
        if (panel) panel->Hide(false);
    SetCanSpin(false);
    // The load is requested before the bookkeeping. The lines below still read character and
    // selectedCharData, so this object has to survive the LoadScene call until the method returns.
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene("Main", true, false);
    else if (Engine* engine = Engine::current())
        engine->scenes().LoadScene("Main");
    // Playing a character clears its new mark. Skins, accessories and tracks lose theirs in
    // ChangeItem, when they are picked.
    if (UnlocksManager* unlocks = UnlocksManager::instance;
        unlocks && unlocks->newItems && unlocks->newItems->Contains(character.charId))
        unlocks->newItems->Remove(character.charId);
    if (AnalyticsManager* analytics = AnalyticsManager::instance) {
        auto english = [](const RewardObject* r) { return r ? r->GetEnglishRewardName() : std::string(); };
        analytics->Equip(character.charName, "Character Select");
        analytics->Equip(english(character.skin), "Character Select");
        analytics->Equip(english(character.accessory), "Character Select");
        analytics->Equip(english(character.track), "Character Select");
    }
    SaveCustomization();
}

void CharacterSelect::SaveCustomization() {
    SaveData* save = Save();
    if (!save || character.charId.empty()) return;
    if (!save->player_characters) save->player_characters = std::make_shared<CharacterDictionary>();
    // Stores a fresh copy, so later edits to selectedCharData do not reach the saved record behind
    // its back.
    save->player_characters->Set(character.charId, std::make_shared<CharacterSaveData>(selectedCharData));
    if (CharacterManager::instance) CharacterManager::instance->SetCurrentCharacter(character.charId, true);
    // Comes last so that the record stored above is part of what is written. The instance needs no
    // test of its own, as Save() returns data only when there is one.
    SaveManager::instance->Save();
}

void CharacterSelect::WatchRentalAd() {
    if (!AdsManager::instance) return;
    if (LoadingManager::instance) LoadingManager::instance->StartMiniLoad();
    // The result can arrive after this call has returned, perhaps when the screen is gone. The
    // callback therefore holds a Ref to the game object and tests it and the instance, where a
    // bare this could dangle.
    AdsManager::instance->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, [self = Ref<GameObject>(&gameObject())](bool validated) {
        if (self && CharacterSelect::instance) CharacterSelect::instance->WheelAdCallback(validated);
    });
}

// Takes the result of the rental ad. Success closes any open popup before the wheel opens, and
// failure changes the button's text. Stopping the mini load, unmuting, the analytics call and the
// new check of the offer happen either way, so a failed ad does not leave the game silent.
void CharacterSelect::WheelAdCallback(bool validated) {
    if (LoadingManager::instance) LoadingManager::instance->StopMiniLoad();
    if (validated) {
        OnClosePopup();
        OpenRentalWheel();
    } else if (adButtonText) {
        adButtonText->SetText("Failed Load");
    }
    if (AudioManager::instance) {
        AudioManager::instance->ToggleMuteBGMAudio(false);
        AudioManager::instance->ToggleMuteSFXAudio(false);
    }
    if (AnalyticsManager::instance) AnalyticsManager::instance->EndAd(validated);
    ShowRentalButton(RentalOfferPossible());
}

void CharacterSelect::ChangeSong(const TrackRewardObject& track, bool shield, bool keepTime) {
    AudioManager* audio = AudioManager::instance;
    if (!audio) return;
    // The position is read before the new clip replaces the old one. With keepTime the new clip
    // carries on from there, 12 seconds in if the old one was at 12; otherwise it starts from 0.
    const float start = keepTime && audio->BGMAudioSource ? audio->BGMAudioSource->time() : 0.0f;
    audio->PlayAudioClip(static_cast<BGMType>(shield ? track.shieldBgmType : track.bgmType), 1.0f, 1, start);
}

void CharacterSelect::CameraTween(GameObject* pose, float seconds) {
    Camera* camera = Camera::main();
    if (!pose || !camera) return;
    GameObject& cam = camera->gameObject();
    // A move still under way would go on pulling the camera towards the old pose, for instance
    // when a list is closed within the 0.25 seconds of its opening.
    Tween::Cancel(cam);
    const Transform& to = pose->transform();
    if (seconds <= 0.0f) {
        cam.transform().SetPosition(to.position());
        cam.transform().SetRotation(to.rotation());
        return;
    }
    Tween::Move(cam, to.position(), seconds).SetEase(Ease::InOutSine);
    Tween::Rotate(cam, to.eulerAngles(), seconds).SetEase(Ease::InOutSine);
}

// Puts a replacement item on a character whose equipped one was reset. The character may not be
// the one on show, so both ids are passed on and the rig is looked up by character. An empty new
// id means there is nothing to put on.
void CharacterSelect::OnEquipmentReset(const std::string& characterId, RewardType type, const std::string& newId) {
    if (newId.empty()) return;
    if (!Owned(characterId, true))
        if (CharacterRig* rig = RigOf(characterId)) rig->ShowUnlockedVisuals(false);
    // The carousel model must change whatever popup is open, so the branch follows the item's own kind.
    const CustomSelectState was = currentState;
    // ChangeItem branches on currentState, so it is borrowed for the call and restored after it.
    // If a skin is reset while the track list is open, the state goes from Track to Skins and back
    // to Track.
    currentState = type == RewardType::Track  ? CustomSelectState::Track
                   : type == RewardType::Skin ? CustomSelectState::Skins
                                              : CustomSelectState::Accessory;
    OnChangeItem(newId, characterId);
    currentState = was;
}

// An ended rental can lock the character on show, so the tabs, texts and back action are worked
// out again after the models are refreshed.
void CharacterSelect::OnRentalCleared() {
    RefreshLockedLooks();
    SetupSelectScreen();
}

// Without a canvas the reference height is returned, so cell sizes scaled by the ratio of the two
// keep their base value.
float CharacterSelect::CanvasHeight() const { return masterCanvas ? masterCanvas->size().y : heightReference; }

std::vector<ItemTogglePrefab*> CharacterSelect::EntriesUnder(GameObject* parent) {
    std::vector<ItemTogglePrefab*> out;
    if (!parent) return out;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->GetChild(i);
        // Cleared entries stay in the hierarchy until the end of the frame. Skipping them keeps a
        // list rebuilt in the same frame from being returned with its old entries.
        if (child->destroyRequested()) continue;
        if (auto* entry = child->GetComponent<ItemTogglePrefab>()) out.push_back(entry);
    }
    return out;
}

std::vector<ItemTogglePrefab*> CharacterSelect::ItemEntries() const { return EntriesUnder(itemSelectParent); }
std::vector<ItemTogglePrefab*> CharacterSelect::TrackEntries() const { return EntriesUnder(trackSelectParent); }

std::vector<ThemeButtonPrefab*> CharacterSelect::ThemeButtons() const {
    std::vector<ThemeButtonPrefab*> out;
    if (!themeSelectParent) return out;
    for (size_t i = 0; i < themeSelectParent->childCount(); ++i) {
        GameObject* child = themeSelectParent->GetChild(i);
        if (child->destroyRequested()) continue;
        if (auto* button = child->GetComponent<ThemeButtonPrefab>()) out.push_back(button);
    }
    return out;
}

void CharacterSelect::ClearChildren(GameObject* parent) {
    if (!parent) return;
    // Entries leave their toggle group at once: the old ones live until the end of the frame and must not answer
    // the new entries' toggles.
    for (size_t i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->GetChild(i);
        if (auto* entry = child->GetComponent<ItemTogglePrefab>()) entry->Retire();
        if (auto* button = child->GetComponent<ThemeButtonPrefab>()) button->Retire();
    }
    Extensions::KillTheChildren(parent);
}

// Builds the theme lists for the current state, sorts them, makes a button for each and opens the
// first. The index given to a button is its position in themedRewardsList, which is also what
// OnChangeTheme expects.
void CharacterSelect::SetupThemedPopup() {
    ClearChildren(themeSelectParent);
    ClearChildren(itemSelectParent);
    themedRewardsList.assign(themes.size(), {});
    const UnlocksManager* unlocks = UnlocksManager::instance;
    std::vector<const RewardObject*> items;
    if (unlocks) {
        if (currentState == CustomSelectState::Skins)
            items.assign(unlocks->skins.begin(), unlocks->skins.end());
        else if (currentState == CustomSelectState::Accessory)
            items.assign(unlocks->accessories.begin(), unlocks->accessories.end());
    }
    // An item is added to the list of each theme it names, so it can appear under several buttons.
    for (size_t i = 0; i < themes.size(); ++i)
        for (const RewardObject* item : items)
            if (std::find(item->themes.begin(), item->themes.end(), themes[i].theme) != item->themes.end())
                themedRewardsList[i].push_back(item);
    // Goes from the back so that an erase does not shift lists still to be checked. Afterwards
    // positions no longer match themes: if the second of three themes is empty, list 1 belongs to
    // themes[2].
    for (size_t i = themedRewardsList.size(); i-- > 0;)
        if (themedRewardsList[i].empty()) themedRewardsList.erase(themedRewardsList.begin() + static_cast<std::ptrdiff_t>(i));
    for (auto& list : themedRewardsList) {
        std::vector<std::pair<uint32_t, const RewardObject*>> keyed;
        keyed.reserve(list.size());
        for (const RewardObject* item : list) keyed.emplace_back(FirstLetter(item->RewardName()), item);
        // Orders by tier, then by the code point of the first letter, so within a tier Z (90)
        // comes before a (97) and É (201) comes after both. Items equal in both keep their earlier
        // order because the sort is stable.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (a.second->tier != b.second->tier) return a.second->tier < b.second->tier;
            return a.first < b.first;
        });
        for (size_t k = 0; k < list.size(); ++k) list[k] = keyed[k].second;
    }

    size_t buttons = themedRewardsList.size();
    const TutorialStep step = CurrentStep();
    const bool tutorial = step == TutorialStep::CharacterSelectStart || step == TutorialStep::CharacterSelectEnd;
    // Both tutorial steps on this screen offer a single theme, so the new item is not hidden
    // behind another button.
    if (tutorial) buttons = std::min<size_t>(buttons, 1);
    if (themeSelectParent && themeSelectPrefab) {
        for (size_t i = 0; i < buttons; ++i) {
            GameObject* made = Instantiate(themeSelectPrefab, "Theme Button " + std::to_string(i), themeSelectParent);
            if (auto* button = made->GetComponent<ThemeButtonPrefab>()) button->Setup(static_cast<int>(i));
        }
        ArrangeThemeButtons();
    }
    // Has to be cleared before OnChangeTheme builds the entries, as the test below relies on
    // PointAtNewEntry setting it during that call.
    newEntryPointed_ = false;
    OnChangeTheme(0);
    // A new item to try on is what the hand shows first; picking it sends the hand to the close button.
    if (tutorial && !newEntryPointed_ && accessoriesTab)
        PointAt(accessoriesCloseButton, true, std::max(accessoriesTab->delay + accessoriesTab->time, PopupOpeningSeconds()));
}

// Gives the time until the popup for the current state has stopped moving, so the hand does not
// point at something still sliding. A delay of 0 and a slide of 0.25 at 60 frames a second give
// about 0.267 seconds; no popup gives 0.
float CharacterSelect::PopupOpeningSeconds() const {
    const AnimatedUIMovement* popup = currentState == CustomSelectState::Track ? trackPopup : customizePopup;
    // A wait of exactly the slide's length can wake a frame before the slide's last step.
    return popup ? popup->delay + popup->time + Time::deltaTime() : 0.0f;
}

void CharacterSelect::PointAtNewEntry(RectTransform& entry) {
    newEntryPointed_ = true;
    PointAt(&entry, false, std::max(NEW_ENTRY_POINT_DELAY, PopupOpeningSeconds()));
}

// Fills the item grid for one entry of themedRewardsList. An index out of range, or a missing
// parent or prefab, leaves the grid empty, but the title and scroll settings are still updated.
void CharacterSelect::OnChangeTheme(int _theme) {
    currentThemeIndex = _theme;
    ClearChildren(itemSelectParent);
    // Scales the cell with the canvas: at twice the reference height a cell is twice as large, so
    // the grid keeps its proportions.
    itemCellSide = itemCellSize * CanvasHeight() / heightReference;
    ToggleGroup* group = GroupOf(itemSelectParent);
    // The group has to accept having no toggle on while the entries are made one by one. It turns
    // strict again at the first entry that comes up on; if none does, it stays loose until
    // ChangeItem handles a pick.
    if (group) group->allowSwitchOff = true;

    size_t listed = 0;
    if (_theme >= 0 && static_cast<size_t>(_theme) < themedRewardsList.size() && itemSelectParent && itemSelectPrefab) {
        const auto& list = themedRewardsList[static_cast<size_t>(_theme)];
        listed = list.size();
        int index = 0;
        for (const RewardObject* item : list) {
            if (currentState == CustomSelectState::Skins) {
                // A theme's list holds skins of every character, so those that do not belong to
                // the one on show are passed over.
                const auto* skin = dynamic_cast<const SkinRewardObject*>(item);
                if (!skin || !skin->character || skin->character->unlockId != character.charId) continue;
            }
            GameObject* made = Instantiate(itemSelectPrefab, "Item " + item->unlockId, itemSelectParent);
            auto* entry = made->GetComponent<ItemTogglePrefab>();
            if (!entry) continue;
            // The index grows only for entries actually placed, so skipped skins leave no gaps. If
            // two of five skins fit the character they take cells 0 and 1, and the content is
            // sized for 2.
            PlaceInGrid(*entry, index++, itemSelectParent);
            entry->Setup(item->unlockId, item->icon);
            if (group && entry->toggle->isOn() && group->allowSwitchOff) group->allowSwitchOff = false;
        }
        SizeGridContent(itemSelectParent, index);
    }

    if (titleText) {
        const bool skins = currentState == CustomSelectState::Skins;
        titleText->SetText(RewardLabels::CurrentOr(skins ? "skin" : "accessories", skins ? "Skin" : "Accessories"));
        ScreenText::Localise(titleText, skins ? "skin" : "accessories");
    }
    // Puts a new theme's grid at a fixed position, not where the previous one was left.
    if (itemSelectScroll) itemSelectScroll->SetNormalizedPosition({0.0f, 1.0f});
    // Scrolling stays off until the tutorial is complete, however long the list is.
    const bool scrolls = CurrentStep() == TutorialStep::Complete && listed > 8;
    if (itemSelectScroll) itemSelectScroll->vertical = scrolls;
    if (itemSelectScrollBar) itemSelectScrollBar->SetActive(scrolls);
}

// Lists the tracks in the order the unlocks manager holds them, with no themes and no sorting, and
// includes those not yet owned. The group is loosened while the entries are made, as in
// OnChangeTheme, but here it turns strict at the end even if no entry is on.
void CharacterSelect::SetupTrackPopup() {
    ClearChildren(trackSelectParent);
    itemCellSide = itemCellSize * CanvasHeight() / heightReference;
    ToggleGroup* group = GroupOf(trackSelectParent);
    if (group) group->allowSwitchOff = true;
    int index = 0;
    if (UnlocksManager::instance && trackSelectParent && itemSelectPrefab) {
        for (const TrackRewardObject* track : UnlocksManager::instance->tracks) {
            GameObject* made = Instantiate(itemSelectPrefab, "Track " + track->unlockId, trackSelectParent);
            auto* entry = made->GetComponent<ItemTogglePrefab>();
            if (!entry) continue;
            PlaceInGrid(*entry, index++, trackSelectParent);
            entry->Setup(track->unlockId, track->icon);
        }
    }
    SizeGridContent(trackSelectParent, index);
    if (group) group->allowSwitchOff = false;
}

// Takes picks for the character on show. The overload below names the character, which
// OnEquipmentReset needs for one that may be elsewhere in the carousel.
void CharacterSelect::OnChangeItem(const std::string& _unlockId) { ChangeItem(_unlockId, character.charId, CurrentRig()); }

void CharacterSelect::OnChangeItem(const std::string& _unlockId, const std::string& _characterId) {
    ChangeItem(_unlockId, _characterId, RigOf(_characterId));
}

// Applies a pick in two parts: the look or song changes even for an item that is not owned, as a
// preview, while recording and equipping need ownership. The caller must have currentState
// matching the item's kind. On a mismatch the cast gives null and the look stays as it was, yet an
// owned item is still equipped and loses its new mark.
void CharacterSelect::ChangeItem(const std::string& unlockId, const std::string& characterId, CharacterRig* rig) {
    UnlocksManager* unlocks = UnlocksManager::instance;
    const RewardObject* item = unlocks ? unlocks->GetUnlockWithID(unlockId) : nullptr;
    if (!item) {
        Log::Warning("The character screen has no item with id '{}'.", unlockId);
        return;
    }
    // A rented item counts as owned here, so it can be recorded and equipped.
    const bool owned = unlocks->CheckUnlocked(unlockId, false);
    // selectedCharData belongs to the character on show, so a change made to another character
    // must not be written into it.
    const bool onShow = characterId == character.charId;
    switch (currentState) {
        case CustomSelectState::Track:
            if (const auto* track = dynamic_cast<const TrackRewardObject*>(item)) {
                if (owned && onShow) selectedCharData.character_track = unlockId;
                ChangeSong(*track, false, false);
            }
            break;
        case CustomSelectState::Accessory:
            if (const auto* accessory = dynamic_cast<const AccessoryRewardObject*>(item)) {
                if (owned && onShow) selectedCharData.character_accessory = unlockId;
                if (rig) rig->SetAccessory(accessory);
            }
            break;
        case CustomSelectState::Skins:
            if (const auto* skin = dynamic_cast<const SkinRewardObject*>(item)) {
                if (owned && onShow) selectedCharData.character_skin = unlockId;
                if (rig) rig->SetSkin(*skin);
                if (onShow && skinsTabIcon) ItemIcon::Apply(skinsTabIcon, ItemIcon::CaptionOf(skinsTabIcon), *skin);
            }
            break;
        case CustomSelectState::None: break;
    }
    // Once a pick is made one entry has to stay selected, which ends the loose state OnChangeTheme
    // may have left.
    if (ToggleGroup* group = GroupOf(itemSelectParent)) group->allowSwitchOff = false;
    if (owned && CharacterManager::instance) CharacterManager::instance->EquipRewardToCharacter(characterId, *item);
    if (unlocks->newItems && unlocks->newItems->Contains(unlockId)) {
        unlocks->newItems->Remove(unlockId);
        // Picking an item still marked as new is what moves the tutorial on. The step becomes
        // CharacterSelectEnd and the hand goes to the close button without delay; OnClosePopup
        // then reads that step and leads on to the play button. Picking an item without the mark
        // leaves the step alone.
        if (SaveData* save = Save(); save && save->tutorialStep == TutorialStep::CharacterSelectStart) {
            save->tutorialStep = TutorialStep::CharacterSelectEnd;
            PointAt(accessoriesCloseButton, true, 0.0f);
        }
    }
    // Runs after the mark is removed, so the tracker's list is rebuilt from the current set.
    if (newItemsTracker) newItemsTracker->UpdateNewItemsList();
}

}  // namespace zk

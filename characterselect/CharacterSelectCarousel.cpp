/*
 * Connects the select screen with the character carousel in both directions. ConnectCarousel gives
 * the holder its callbacks, so a newly highlighted character comes back through OnCharacterShown
 * and refreshes the screen, while arrow presses go out through StepCarousel. The carousel may be
 * absent, so the methods test platformHolder before they use it.
 */
#include "characterselect/CharacterSelect.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterPlatformHolder.h"
#include "customisation/CharacterRig.h"
#include "customisation/CharacterRotatingPlatform.h"
#include "customisation/PlatformDrag.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "wheel/BonusManager.h"

namespace zk {

// Has to follow Build, which fills platformArrows; with fewer than two arrows the holder gets
// none. The callbacks capture this screen, so it must outlive their use.
void CharacterSelect::ConnectCarousel() {
    if (!platformHolder) return;
    platformHolder->onCharacterHighlighted = [this](const CharacterRewardObject&) { OnCharacterShown(); };
    platformHolder->onEntryFinished = [this] {
        if (characterName && !characterName->gameObject().activeSelf()) characterName->gameObject().SetActive(true);
    };
    if (platformArrows.size() > 1) {
        platformHolder->upArrow = platformArrows[0];
        platformHolder->downArrow = platformArrows[1];
    }
}

CharacterRig* CharacterSelect::CurrentRig() const { return platformHolder ? platformHolder->GetCurrentCharacterRig() : nullptr; }

// The cast turns both an unknown id and an unlock that is not a character into null.
CharacterRig* CharacterSelect::RigOf(const std::string& characterId) const {
    if (!platformHolder || !UnlocksManager::instance) return nullptr;
    const auto* wanted = dynamic_cast<const CharacterRewardObject*>(UnlocksManager::instance->GetUnlockWithID(characterId));
    return wanted ? platformHolder->GetCharacterRig(*wanted) : nullptr;
}

void CharacterSelect::ShowNewMarker(CharacterRig& rig) {
    CharacterRotatingPlatform* platform = platformHolder ? platformHolder->currentCharacterPlatform : nullptr;
    if (platform) rig.ShowNewIndicator(true, platform->newIndicatorPrefab);
}

void CharacterSelect::SetCanSpin(bool canSpin) { CharacterPlatformHolder::canSpin = canSpin; }

bool CharacterSelect::IsDragging() const { return platformDrag && platformDrag->isDragging; }

// Returns the carousel to the character stored in the save. Without a stored choice, or if its id
// no longer names a character, the carousel stays where it is.
void CharacterSelect::LockedCharacterBack() {
    const SaveData* save = SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr;
    if (!save || !save->player_characterSelected || !UnlocksManager::instance || !platformHolder) return;
    const auto* saved = dynamic_cast<const CharacterRewardObject*>(
        UnlocksManager::instance->GetUnlockWithID(*save->player_characterSelected));
    if (saved) platformHolder->SnapTo(*saved);
}

// Presses during a drag are dropped, so the two inputs do not move the carousel at once.
void CharacterSelect::StepCarousel(int arrow) {
    if (!platformHolder || IsDragging()) return;
    switch (arrow) {
        case 0: platformHolder->UpPlatform(); break;
        case 1: platformHolder->DownPlatform(); break;
        case 2: platformHolder->PreviousCharacter(); break;
        default: platformHolder->NextCharacter(); break;
    }
    platformHolder->SetVerticalPlatformArrows();
}

void CharacterSelect::OnCharacterShown() {
    SetupSelectScreen();
    if (platformHolder) platformHolder->SetVerticalPlatformArrows();
    // The last argument keeps the playback position, so browsing characters does not restart the
    // music.
    if (character.track) ChangeSong(*character.track, false, true);
}

void CharacterSelect::RefreshLockedLooks() {
    if (!platformHolder || !UnlocksManager::instance) return;
    for (CharacterRotatingPlatform* platform : platformHolder->characterPlatformChildren) {
        // Stops at the shorter of the two lists, as a character may have no model yet; null models
        // are skipped.
        for (size_t i = 0; i < platform->characters.size() && i < platform->characterRigs.size(); ++i)
            if (CharacterRig* rig = platform->characterRigs[i])
                rig->ShowUnlockedVisuals(UnlocksManager::instance->CheckUnlocked(*platform->characters[i], false));
    }
}

void CharacterSelect::OpenRentalWheel() {
    if (BonusManager::instance)
        BonusManager::instance->ShowWheelPanel(WheelType::Rentals, false);
    else
        Log::Warning("No prize wheel on the character screen; the rental spin cannot open.");
}

}  // namespace zk

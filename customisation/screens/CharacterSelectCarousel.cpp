/*
 * Runs the character screen with a single showcase model in place of a row of them. Stepping or
 * going back changes the roster's current character first, and `OnCharacterShown` then rebuilds
 * the model and the screen from it. The spin, drag and marker hooks are empty or constant here, as
 * one standing model has nothing to turn.
 */
#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "customisation/screens/CharacterSelect.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "wheel/BonusManager.h"

namespace zk {

CharacterRig* CharacterSelect::CurrentRig() const { return showcaseRig; }

// Only the character on show has a rig, so callers must expect null for any other id.
CharacterRig* CharacterSelect::RigOf(const std::string& characterId) const {
    return characterId == character.charId ? showcaseRig : nullptr;
}

void CharacterSelect::ShowNewMarker(CharacterRig& rig) { (void)rig; }

void CharacterSelect::SetCanSpin(bool canSpin) { (void)canSpin; }

bool CharacterSelect::IsDragging() const { return false; }

// Returns the roster to the character stored in the save; without a stored choice the one on show
// stays.
void CharacterSelect::LockedCharacterBack() {
    const SaveData* save = SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr;
    if (!save || !save->player_characterSelected || !CharacterManager::instance) return;
    CharacterManager::instance->SetCurrentCharacter(*save->player_characterSelected, false);
    OnCharacterShown();
}

// Arrows 0 and 1 change the group and stop at the ends; 2 and any other value step within the
// group and wrap round.
void CharacterSelect::StepCarousel(int arrow) {
    CharacterManager* roster = CharacterManager::instance;
    if (!roster || roster->characters.empty() || IsDragging()) return;
    int group = roster->currentCharacterGroup;
    int index = roster->currentCharacterIndex;
    const int groups = static_cast<int>(roster->characters.size());
    switch (arrow) {
        // The index restarts even when the group is already the first, so this arrow then goes
        // back to that group's first character.
        case 0: group = std::max(0, group - 1); index = 0; break;
        case 1: group = std::min(groups - 1, group + 1); index = 0; break;
        case 2: index -= 1; break;
        default: index += 1; break;
    }
    const int n = roster->characters[static_cast<size_t>(group)].Count();
    // An empty group leaves the selection as it was and avoids a remainder by zero below.
    if (n == 0) return;
    // C++ remainders keep the sign, hence the added n: with four characters, -1 becomes 3 and 4
    // becomes 0.
    index = ((index % n) + n) % n;
    roster->SetCurrentCharacter(group, index, false);
    OnCharacterShown();
}

void CharacterSelect::OnCharacterShown() {
    CharacterManager* roster = CharacterManager::instance;
    // Checked before the old model is destroyed, so a roster with no current object leaves the
    // present one standing.
    if (!roster || !roster->currentCharacterObject) return;
    if (showcaseModel) GameObject::Destroy(showcaseModel);
    showcaseModel = roster->GenerateCharacterGameObject(*roster->currentCharacterObject, showcaseRig, showcaseParent);
    SetupSelectScreen();
    if (characterName) characterName->gameObject().SetActive(true);
    if (character.track) ChangeSong(*character.track, false, true);
}

void CharacterSelect::RefreshLockedLooks() {
    // Asks about `character`, the screen's own copy of who is shown, not about the roster.
    if (showcaseRig && UnlocksManager::instance) showcaseRig->ShowUnlockedVisuals(UnlocksManager::instance->CheckUnlocked(character.charId, false));
}

void CharacterSelect::HideBundleBanner() {}

void CharacterSelect::OpenRentalWheel() {
    // A scene without a wheel only logs, so the button does nothing visible there.
    if (BonusManager::instance)
        BonusManager::instance->ShowWheelPanel(WheelType::Rentals, false);
    else
        Log::Warning("No prize wheel on the character screen; the rental spin cannot open.");
}

}  // namespace zk

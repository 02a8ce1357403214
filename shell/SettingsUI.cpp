/*
 * Runs the settings screen: it opens and closes the menu with tweens, passes each control's value
 * on to the part of the game it governs, and carries out the save reset. ShowSettings makes sure
 * Start has run, lets Prepare load the controls from stored state, then animates. While the screen
 * is open the Adjust methods apply changes at once, and HideSettings writes the volumes to the
 * save file. Managers reached through `instance` are tested for null first, so a missing one skips
 * its own step.
 */
#include "shell/SettingsUI.h"

#include "customisation/BatteryEmblem.h"
#include "customisation/CharacterManager.h"
#include "economy/RewardsManager.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/AnalyticsManager.h"
#include "services/GameConfig.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/Extensions.h"
#include "shell/LanguageController.h"
#include "shell/LoadingManager.h"
#include "shell/TextSize.h"
#include "shell/Vibration.h"

#include <fmt/format.h>

namespace zk {

void SettingsUI::Awake() { RegisterInstance(); }

// Runs once even if ShowSettings calls it ahead of the scene. A second run could record a place
// the menu was only passing through as `settingsStartPos`, the point every opening tween ends at.
void SettingsUI::Start() {
    if (started_) return;
    started_ = true;
    Extensions::Hide(settingsGroup);
    if (settingsMenu) {
        settingsStartPos = settingsMenu->anchoredPosition();
        settingsMenu->transform().SetLocalScale(Vec3(0.0f));
    }
}

// Works from the count alone: 1 tap gives 4 - 1 = 3 "times", 3 taps give 1 "time". Zero or less is
// the idle caption, 4 or more the final one.
std::string SettingsUI::ResetCaption(int taps) {
    if (taps <= 0) return "Reset Save";
    if (taps >= 4) return "Reset Successful";
    const int left = 4 - taps;
    return fmt::format("Reset Save\n <color=#C7E2FDFF>Click</color> <color=yellow>{}</color> <color=#C7E2FDFF>{}</color>", left,
                       left == 1 ? "time" : "times");
}

// Brings every control in line with stored state before the screen appears. The WithoutNotify
// setters keep this loading from being taken for a change made by the player.
void SettingsUI::Prepare() {
    const AudioVolumes saved = AudioManager::SavedVolumes();
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(saved.sfx);
    if (bgmSlider) bgmSlider->SetValueWithoutNotify(saved.bgm);
    if (vibrationToggle) {
        vibrationToggle->gameObject().SetActive(showVibration);
        vibrationToggle->SetIsOnWithoutNotify(Vibration::IsOn());
    }
    if (colorBlindToggle) colorBlindToggle->SetIsOnWithoutNotify(BatteryEmblem::IsOn());
    ShowTextSizeChoice();
    // Taps do not carry over between visits: after two taps and a close, the next visit needs four
    // again.
    resetPressedCount = 0;
    if (resetSaveText) resetSaveText->SetText(ResetCaption(0));
    // A visit that ended on the language panel starts again from the main one.
    if (mainPanel) mainPanel->Show(true);
    if (languagePanel) languagePanel->Hide(true);
}

// The back button, the title and the controls are dealt with first, so they are handled even when
// the group or menu is missing and the animation is skipped.
void SettingsUI::ShowSettings(RectTransform* buttonRect) {
    if (!started_) Start();
    shown_ = true;
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    if (BackButtonHandler::instance) BackButtonHandler::instance->SetButton(closeButton);
    Prepare();
    if (!settingsGroup || !settingsMenu) return;
    GameObject& screen = settingsGroup->gameObject();
    GameObject& menu = settingsMenu->gameObject();
    // A closing fade still in progress would pull against the new one, and its completion step
    // would switch input off on a screen that has just opened.
    Tween::Cancel(screen);
    Tween::Cancel(menu);
    CanvasGroup* group = settingsGroup;
    // Input comes on as the fade starts, so the controls answer during its 0.1 seconds. The lambda
    // holds the group pointer, not `this`.
    Tween::Alpha(screen, 1.0f, FADE_SECONDS).SetOnStart([group] {
        group->interactable = true;
        group->blocksRaycasts = true;
    });
    if (buttonRect) menu.transform().SetPosition(buttonRect->transform().position());
    // The menu grows out of the button into its own place.
    RectTransform* rect = settingsMenu;
    // Read after the menu was put on the button, so the button's world position arrives here as an
    // anchored one, in the same terms as `settingsStartPos`. Without a button the tween starts
    // wherever the menu stands.
    const Vec2 from = rect->anchoredPosition();
    const Vec2 to = settingsStartPos;
    Tween::Value(&menu, from, to, MENU_SECONDS, [rect](Vec2 p) { rect->SetAnchoredPosition(p); }).SetEase(Ease::InSine);
    // Growth restarts from 0 even if a cancelled tween left the menu half size, and ends at 0.9,
    // not 1.
    menu.transform().SetLocalScale(Vec3(0.0f));
    Tween::Scale(menu, Vec3(MENU_SCALE), MENU_SECONDS).SetEase(Ease::InSine);
}

void SettingsUI::HideSettings() {
    shown_ = false;
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(closeButton);
    // The volumes come from the AudioManager, not the sliders, so they are right even if a slider
    // is missing. Without save data nothing is written.
    if (AudioManager::instance && SaveManager::instance && SaveManager::instance->saveData) {
        SaveData& save = *SaveManager::instance->saveData;
        save.sfxSetting = AudioManager::instance->sfxVolume;
        save.bgmSetting = AudioManager::instance->bgmVolume;
        // The volumes reach the file now, not only at the next save some other screen makes.
        SaveManager::instance->Save();
    }
    // An empty std::function throws when called, so the hook is tested first.
    if (setStartScreen) setStartScreen();
    if (LoadingManager::instance) LoadingManager::instance->ShowTitleAnimation();
    if (!settingsGroup || !settingsMenu) return;
    GameObject& screen = settingsGroup->gameObject();
    GameObject& menu = settingsMenu->gameObject();
    Tween::Cancel(screen);
    Tween::Cancel(menu);
    CanvasGroup* group = settingsGroup;
    // The group keeps blocking raycasts until it has faded out, so a tap on the vanishing screen
    // does not land on what lies beneath.
    Tween::Alpha(screen, 0.0f, FADE_SECONDS).SetOnComplete([group] {
        group->interactable = false;
        group->blocksRaycasts = false;
    });
    Tween::Scale(menu, Vec3(0.0f), MENU_SECONDS).SetEase(Ease::InSine);
}

// The new value is heard at once and noted in the save data in memory; the file itself is written
// when HideSettings saves.
void SettingsUI::AdjustSFX() {
    if (!sfxSlider) return;
    const float value = sfxSlider->value();
    if (AudioManager::instance) AudioManager::instance->SetSFXVolume(value);
    if (SaveManager::instance && SaveManager::instance->saveData) SaveManager::instance->saveData->sfxSetting = value;
}

void SettingsUI::AdjustBGM() {
    if (!bgmSlider) return;
    const float value = bgmSlider->value();
    if (AudioManager::instance) AudioManager::instance->SetBGMVolume(value);
    if (SaveManager::instance && SaveManager::instance->saveData) SaveManager::instance->saveData->bgmSetting = value;
}

void SettingsUI::AdjustColorBlindMode() {
    if (colorBlindToggle) BatteryEmblem::SetOn(colorBlindToggle->isOn());
}

// The buttons are redrawn from what TextSize reports after the choice, not from `index`, so they
// show the size really in force.
void SettingsUI::SelectTextSize(int index) {
    TextSize::Choose(index);
    ShowTextSizeChoice();
}

// A button's place in the array is its size index: a choice of 1 lights the second button and
// unlights the others. A choice outside the array lights none.
void SettingsUI::ShowTextSizeChoice() {
    const int chosen = TextSize::Choice();
    for (size_t i = 0; i < textSizeButtons.size(); ++i) {
        Button* button = textSizeButtons[i];
        if (!button) continue;
        const bool isChosen = static_cast<int>(i) == chosen;
        // The children are found by name, so renaming "Chosen" or "Label" where the buttons are
        // built would silently end the highlighting.
        if (GameObject* lit = button->gameObject().Find("Chosen")) lit->SetActive(isChosen);
        if (GameObject* caption = button->gameObject().Find("Label"))
            if (auto* text = caption->GetComponent<Text>()) text->color = isChosen ? chosenTextColor : otherTextColor;
    }
}

// Unlike the volumes, this choice goes to Prefs as 1 or 0, and it is stored before the confirming
// buzz is requested.
void SettingsUI::AdjustVibration() {
    if (!vibrationToggle) return;
    Prefs::SetInt(Vibration::PREF_KEY, vibrationToggle->isOn() ? 1 : 0);
    Vibration::Vibrate(VIBRATION_CONFIRM_MS);
}

// The fourth tap sets the final caption, then clears the count and resets. The caption stays until
// a further tap, which counts as the first of a new round and shows 3 times left.
void SettingsUI::ResetSavePress() {
    ++resetPressedCount;
    if (resetSaveText) resetSaveText->SetText(ResetCaption(resetPressedCount));
    if (resetPressedCount < 4) return;
    resetPressedCount = 0;
    ResetSave();
}

void SettingsUI::ResetSave() {
    Log::Info("Resetting the save to a new game.");
    if (!SaveManager::instance) {
        Log::Warning("No save manager: the save cannot be reset.");
        return;
    }
    // Experience to 0, a fresh save written, the wallet read again.
    SaveManager::instance->NewGame();
    // The unlock state moves to the fresh save before the reward tiers are drawn from it.
    if (UnlocksManager::instance) UnlocksManager::instance->Reset();
    if (RewardsManager::instance) RewardsManager::instance->PopulateRewardTiers();
    OnSaveReset.Invoke();
    if (CharacterManager* characters = CharacterManager::instance)
        characters->SetCurrentCharacter(characters->SelectedCharacter(), true);
    // The load is requested last, after the save, unlocks, reward tiers and character have been
    // brought up to date.
    if (LoadingManager::instance) LoadingManager::instance->LoadScene("Tutorial", true, false);
}

void SettingsUI::Credits() {
    if (LoadingManager::instance) LoadingManager::instance->LoadScene("Credits", true, false);
}

void SettingsUI::Tutorial() {
    if (LoadingManager::instance) LoadingManager::instance->LoadScene("Tutorial", true, false);
}

void SettingsUI::Language() {
    if (mainPanel) mainPanel->Hide(false);
    if (languagePanel) languagePanel->Show(false);
}

// The panels swap back even without a LanguageController, so the player is not left on the
// language panel.
void SettingsUI::SelectLanguage(zk::Language language) {
    if (LanguageController::instance) LanguageController::instance->ChangeLanguage(language);
    if (mainPanel) mainPanel->Show(false);
    if (languagePanel) languagePanel->Hide(false);
}

void SettingsUI::SelectLanguage(int language) { SelectLanguage(static_cast<zk::Language>(language)); }

// `inSettings` changes only the source named in the analytics; the page opened is the same.
void SettingsUI::MoreGamesURL(bool inSettings) {
    Application::OpenURL(moreGamesUrl);
    if (AnalyticsManager::instance) AnalyticsManager::instance->MoreGamesOpen(inSettings ? "Settings Menu" : "Main Menu");
}

void SettingsUI::TermsOfService() { Application::OpenURL(GameConfig::Current().privacyPolicyUrl); }

void SettingsUI::PrivacyPolicy() { Application::OpenURL(GameConfig::Current().privacyPolicyUrl); }

// The event is chosen by the first substring found, so `facebookUrl` logs "social_facebook". An
// address matching none of the three still opens, but logs nothing.
void SettingsUI::OpenURL(const std::string& url) {
    Application::OpenURL(url);
    const char* event = nullptr;
    if (url.find("facebook") != std::string::npos)
        event = "social_facebook";
    else if (url.find("twitter") != std::string::npos)
        event = "social_twitter";
    else if (url.find("youtube") != std::string::npos)
        event = "social_youtube";
    if (event && AnalyticsManager::instance) AnalyticsManager::instance->LogAnalyticsEvent(event);
}

}  // namespace zk

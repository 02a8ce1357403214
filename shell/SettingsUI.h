#pragma once
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"
#include "shell/Language.h"

#include <array>
#include <functional>
#include <string>

namespace zk {

class AnimatedUIMovement;
class Button;
class CanvasGroup;
class RectTransform;
class Slider;
class Text;
class Toggle;

/// The settings screen over the start screen: volumes, vibration, the colour-blind mode, the text size, language, the three-tap save
/// reset, the credits and tutorial, and the links out of the game. Lives with the scene "Main".
class SettingsUI : public SceneInstance<SettingsUI> {
public:
    CanvasGroup* settingsGroup = nullptr;
    RectTransform* settingsMenu = nullptr;
    Vec2 settingsStartPos{0, 0};
    Button* closeButton = nullptr;
    Slider* sfxSlider = nullptr;
    Slider* bgmSlider = nullptr;
    Toggle* vibrationToggle = nullptr;
    Toggle* colorBlindToggle = nullptr;
    /// One button per size of `TextSize::SCALES`, smallest first; the chosen one is lit in `chosenColor`.
    std::array<Button*, 3> textSizeButtons{};
    Color chosenColor = Color::White();
    Color chosenTextColor = Color::Black();
    Color otherTextColor = Color::White();
    AnimatedUIMovement* mainPanel = nullptr;
    AnimatedUIMovement* languagePanel = nullptr;
    Text* resetSaveText = nullptr;
    int resetPressedCount = 0;
    /// Whether the device can vibrate at all (the switch is hidden where it cannot).
    bool showVibration = true;

    /// The maker's page in the app store, and the social pages of the link buttons.
    std::string moreGamesUrl = "https://play.google.com/store/apps/dev?id=Quillory";
    std::string facebookUrl = "https://www.facebook.com/quillorygames";
    std::string twitterUrl = "https://twitter.com/quillorygames";
    std::string youtubeUrl = "https://www.youtube.com/@quillorygames";

    /// Set by the run: builds the start screen's menu again once the settings close.
    std::function<void()> setStartScreen;
    /// The steps of a save reset that belong to higher folders (new prize cases), raised after the unlocks and
    /// reward tiers are reset, before the fresh save's character is made current and the tutorial loads.
    static inline Event<> OnSaveReset;

    static constexpr float FADE_SECONDS = 0.1f;
    static constexpr float MENU_SECONDS = 0.2f;
    static constexpr float MENU_SCALE = 0.9f;
    static constexpr int VIBRATION_CONFIRM_MS = 100;

    void Awake() override;
    /// Once: the screen hidden, the menu's place recorded and its scale 0.
    void Start() override;

    /// Opens the screen; the menu grows out of `buttonRect` when given.
    void ShowSettings(RectTransform* buttonRect);
    void HideSettings();
    bool isShown() const { return shown_; }
    void AdjustSFX();
    void AdjustBGM();
    void AdjustVibration();
    void AdjustColorBlindMode();
    /// Makes `SCALES[index]` of `TextSize` the size of every text, at once.
    void SelectTextSize(int index);
    void ResetSavePress();
    void Credits();
    void Tutorial();
    void Language();
    void SelectLanguage(zk::Language language);
    void SelectLanguage(int language);
    void MoreGamesURL(bool inSettings);
    void TermsOfService();
    void PrivacyPolicy();
    void OpenURL(const std::string& url);

    /// The reset button's caption after `taps` taps (0 = not tapped yet).
    static std::string ResetCaption(int taps);

private:
    void ResetSave();
    void Prepare();
    void ShowTextSizeChoice();
    bool started_ = false;
    bool shown_ = false;
};

}  // namespace zk

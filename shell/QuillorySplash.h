#pragma once
#include "platform/core/Singleton.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

class Button;
class CanvasGroup;
class Graphic;
class LocationRequest;
class Toggle;

/// The first screen: an optional publisher logo, the maker's logo with its sound, a fade to black, then the
/// game at once (consent given before) or the consent page, whose continue button works only while its box is ticked.
class QuillorySplash : public SceneInstance<QuillorySplash> {
public:
    CanvasGroup* publisherSplash = nullptr;
    GameObject* quillorySplash = nullptr;
    Graphic* fadeImage = nullptr;
    GameObject* firstTimePopup = nullptr;
    GameObject* euGPDRConsent = nullptr;
    GameObject* globalConsent = nullptr;
    Toggle* permission = nullptr;
    Button* continueButton = nullptr;
    /// The country answers that count as Europe (from the settings file).
    std::vector<std::string> EuropeanCountryList;
    /// For unattended runs (the autoplay bot): the consent page ticks itself and continues.
    static inline bool autoConsent = false;

    /// Called once at creation: the frame rate follows the screen's refresh rate.
    void Awake() override;
    /// The first time: hides the loading overlay and starts the splash sequence.
    void OnEnable() override;
    void OnDestroy() override;

    /// The save's consent follows the tick box; the continue button works exactly while it is ticked.
    void CheckPermission();
    /// Leaves for the game: "Tutorial" on the first launch, "Main" afterwards.
    void Continue();
    /// Opens the privacy policy in the browser.
    void OnReadPolicy();
    /// Asks the geolocation service which consent page to show (European or for everyone else).
    Routine LocationRequest();

private:
    Routine SplashSequence();
    bool enabledOnce_ = false;
    bool continued_ = false;
};

/// The refresh rate of the screen's current mode, or 60 when it is not known.
int ScreenRefreshRate();

}  // namespace zk

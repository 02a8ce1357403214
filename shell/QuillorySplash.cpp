/*
 * Runs the opening screen as one coroutine and leaves for the game once consent is given. OnEnable
 * starts the sequence, which plays the logos and the fade, then either continues at once on saved
 * consent or brings up a consent page, chosen by country when a geolocation endpoint is set. The
 * tick box and the continue button come back through CheckPermission and Continue. Consent lives
 * in the save data, and Continue is the one place here that writes it to storage and loads the
 * next scene.
 */
#include "shell/QuillorySplash.h"

#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "services/GameConfig.h"
#include "services/LocationRequest.h"
#include "shell/AudioManager.h"
#include "shell/LoadingManager.h"

#include <SDL.h>

namespace zk {

namespace {
// Null when there is no save manager or it holds no data yet; the callers test for it and carry on
// without a save.
SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

// The scene references are optional, so a page that was not assigned is skipped.
void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

int ScreenRefreshRate() {
    SDL_DisplayMode mode{};
    // SDL is asked only when its video part is running, and reports a rate of 0 when the display
    // does not specify one; both cases end at 60.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void QuillorySplash::Awake() {
    RegisterInstance();
    Application::SetTargetFrameRate(ScreenRefreshRate());
    // A list filled in before Awake takes precedence over the settings file.
    if (EuropeanCountryList.empty()) EuropeanCountryList = GameConfig::Current().europeanCountries;
    if (permission) permission->OnValueChanged.Add([this](bool) { CheckPermission(); }, this);
    if (continueButton) continueButton->OnClick.Add([this] { Continue(); }, this);
}

void QuillorySplash::OnDestroy() {
    if (permission) permission->OnValueChanged.RemoveOwner(this);
    if (continueButton) continueButton->OnClick.RemoveOwner(this);
}

void QuillorySplash::OnEnable() {
    // Switching the object off and on again must not play the splash a second time.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (fadeImage) fadeImage->color.a = 0.0f;
    // Continue switches the overlay back on before it loads a scene.
    if (LoadingManager::instance) LoadingManager::instance->gameObject().SetActive(false);
    if (continueButton) continueButton->interactable = permission && permission->isOn();
    StartCoroutine(SplashSequence());
}

// With a publisher logo the waits add up to 2.0 + 2.0 + 0.5 = 4.5 seconds plus one frame before
// consent is looked at; without it, 2.5 seconds.
Routine QuillorySplash::SplashSequence() {
    if (publisherSplash) {
        publisherSplash->alpha = 0.0f;
        co_await WaitForEndOfFrame();
        Tween::Alpha(publisherSplash->gameObject(), 1.0f, 0.25f);
        co_await WaitForSeconds(2.0f);
        // Not waited for, so the next logo appears while this one fades over 0.25 seconds.
        Tween::Alpha(publisherSplash->gameObject(), 0.0f, 0.25f);
    }
    SetActive(quillorySplash, true);
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::Splash_Screen, 1.0f);
    co_await WaitForSeconds(2.0f);
    if (fadeImage) {
        Color opaque = fadeImage->color;
        opaque.a = 1.0f;
        Tween::ColorTo(fadeImage->gameObject(), opaque, 0.5f).SetIgnoreTimeScale();
    }
    // Equals the length of the fade, so what follows starts on a covered screen.
    co_await WaitForSeconds(0.5f);
    SaveData* save = Save();
    if (save && save->player_consent) {
        Continue();
        co_return;
    }
    if (!GameConfig::Current().geolocationEndpoint.empty()) {
        // Suspends until the country answer, or its failure, has brought up a page.
        co_await LocationRequest();
    } else {
        SetActive(firstTimePopup, true);
        SetActive(euGPDRConsent, true);
    }
    // Whichever page shows, an unattended run ticks it and goes on.
    if (autoConsent && permission) {
        Log::Info("Consent given by the unattended run");
        permission->SetIsOn(true);
        Continue();
    }
}

void QuillorySplash::CheckPermission() {
    const bool ticked = permission && permission->isOn();
    // Changes the save in memory only; ticking and unticking writes nothing to storage until
    // Continue.
    if (SaveData* save = Save()) save->player_consent = ticked;
    if (continueButton) continueButton->interactable = ticked;
}

void QuillorySplash::Continue() {
    if (continued_) return;
    SaveData* save = Save();
    // The box itself is accepted too, so a player can go on when there is no save to hold the
    // consent.
    const bool consentGiven = (save && save->player_consent) || (permission && permission->isOn());
    if (!consentGiven) {
        Log::Warning("Continue needs the privacy policy ticked first");
        return;
    }
    // Set after the consent test, so a refused press can be repeated, while a second accepted one
    // cannot load the scene twice.
    continued_ = true;
    if (save) {
        save->player_consent = true;
        SaveManager::instance->Save();
    }
    // A save still at Intro, or no save at all, leads to "Tutorial"; any later step leads to
    // "Main".
    const bool tutorialBegun = save && save->tutorialStep > TutorialStep::Intro;
    if (LoadingManager::instance) {
        LoadingManager::instance->gameObject().SetActive(true);
        LoadingManager::instance->LoadScene(tutorialBegun ? "Main" : "Tutorial", true, false);
    } else {
        Log::Error("No LoadingManager to leave the splash with");
    }
    gameObject().SetActive(false);
}

void QuillorySplash::OnReadPolicy() { Application::OpenURL(GameConfig::Current().privacyPolicyUrl); }

Routine QuillorySplash::LocationRequest() {
    const GameConfig& config = GameConfig::Current();
    std::unique_ptr<zk::LocationRequest> request = zk::LocationRequest::Send(config.geolocationEndpoint, config.geolocationTimeoutSec);
    // The coroutine keeps the request alive through its unique_ptr, so the raw pointer in the wait
    // condition stays valid.
    zk::LocationRequest* pending = request.get();
    co_await WaitUntil([pending] { return pending->isDone(); });
    const LocationAnswer answer = request->answer();
    zk::LocationRequest::LogFailure(config.geolocationEndpoint, answer);
    // The surrounding popup opens for every outcome; the branches below choose only the page
    // inside it, and each failure ends at the global one.
    SetActive(firstTimePopup, true);
    if (answer.outcome == LocationAnswer::Outcome::HttpError) {
        Log::Info("Error While Sending: {}", answer.error);
        SetActive(globalConsent, true);
        co_return;
    }
    if (!answer.ok()) {
        if (answer.outcome == LocationAnswer::Outcome::BadAnswer) Log::Warning("The geolocation answer is not used: {}", answer.error);
        SetActive(globalConsent, true);
        co_return;
    }
    Log::Info("Country code is: {}", answer.country);
    // An exact comparison: the answer must be spelled as in the list, including upper and lower
    // case.
    if (std::find(EuropeanCountryList.begin(), EuropeanCountryList.end(), answer.country) != EuropeanCountryList.end()) {
        Log::Info("Player is in Europe");
        SetActive(euGPDRConsent, true);
    } else {
        SetActive(globalConsent, true);
    }
}

}  // namespace zk

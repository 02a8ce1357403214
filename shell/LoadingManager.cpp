/*
 * Runs scene loads behind a fading overlay and drives the title and mini-load overlays. LoadScene
 * checks the request, BeginLoad blocks touches and starts the fade-in, and a coroutine then waits
 * for the engine's load and starts the fade-out. The fade's start and end callbacks switch the
 * battery and dots animations on and off. The flags isLoading and isFadingIn tie these together:
 * the first refuses overlapping loads, the second keeps a loader waiting until the overlay has
 * faded in.
 */
#include "shell/LoadingManager.h"

#include "customisation/ColorManager.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/LanguageText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zk {

namespace {
// One flag drives both interaction and touch blocking, so a group that cannot be used also lets
// touches through to what lies beneath.
void SetGroup(CanvasGroup* group, float alpha, bool interactive) {
    if (!group) return;
    group->alpha = alpha;
    group->interactable = interactive;
    group->blocksRaycasts = interactive;
}

/// The phone's charge; a device without a reading counts as full.
float ChargeLevel() {
    const float level = Device::BatteryLevel();
    return level < 0 ? 1.0f : level;
}
}  // namespace

const std::vector<std::string>& LoadingManager::BuildScenes() {
    // The position in this list is the build index, so index 3 loads "Main"; reordering the names
    // changes what numeric callers get.
    static const std::vector<std::string> scenes{"SaveOnly", "InitialLoad", "QuillorySplash",  "Main",
                                                 "Tutorial", "Pinball",     "CharacterSelect", "Credits"};
    return scenes;
}

void LoadingManager::Awake() {
    // An instance that fails to register leaves the overlay untouched.
    if (!RegisterInstance()) return;
    SetGroup(loadingGroup, 0.0f, false);
    if (fillImage) fillImage->color = ColorManager::highBatteryColor;
    // The effect only ever covers the title's strip, whichever routine switches the camera on.
    PlaceGlitchCamera();
}

void LoadingManager::BeginLoad(bool showBG) {
    if (OnLoadStarted.listenerCount() > 0) OnLoadStarted.Invoke();
    if (glitchCamera) glitchCamera->gameObject().SetActive(true);
    if (loadingBG) loadingBG->gameObject().SetActive(showBG);
    // Invisible but already blocking, so nothing underneath can be pressed during the fade-in.
    SetGroup(loadingGroup, 0.0f, true);
    // Set before the coroutine starts, so a second LoadScene in the same frame is refused.
    isLoading = true;
    FadeLoadingGroup(true);
}

void LoadingManager::LoadScene(const std::string& sceneName, bool showBG, bool additive) {
    if (isLoading) return;
    // Checked before BeginLoad, so an unknown name raises no event and never brings up the
    // overlay.
    if (!SceneManager::HasScene(sceneName)) {
        Log::Error("LoadScene: there is no scene '{}'", sceneName);
        return;
    }
    BeginLoad(showBG);
    StartCoroutine(additive ? AdditiveLoad(sceneName) : AsynchronousLoad(sceneName));
}

void LoadingManager::LoadScene(int buildIndex, bool showBG, bool additive) {
    if (isLoading) return;
    const auto& scenes = BuildScenes();
    // With eight scenes, 0 to 7 pass while -1 and 8 are logged and dropped.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        Log::Error("LoadScene: there is no scene at build index {}", buildIndex);
        return;
    }
    LoadScene(scenes[static_cast<size_t>(buildIndex)], showBG, additive);
}

// Tweens the overlay's alpha over FADE_SECONDS. A fade-in also raises a title that is not yet at
// full alpha; a fade-out leaves the title alone, since HideTitleAnimation handles that.
void LoadingManager::FadeLoadingGroup(bool fadeIn) {
    if (!loadingGroup) return;
    const float from = fadeIn ? 0.0f : 1.0f;
    const float to = fadeIn ? 1.0f : 0.0f;
    loadingGroup->alpha = from;
    Tween::Value(&loadingGroup->gameObject(), from, to, FADE_SECONDS, [this, fadeIn](float value) {
        loadingGroup->alpha = value;
        if (fadeIn && titleGroup && titleGroup->alpha < 1.0f) titleGroup->alpha = value;
    }).SetOnStart([this, fadeIn] {
          fadeIn ? FadeInStart() : FadeOutStart();
      }).SetOnComplete([this, fadeIn] { fadeIn ? FadeInEnd() : FadeOutEnd(); });
}

void LoadingManager::FadeInStart() {
    // The loading screen now blocks touches itself, so the mini-load overlay can go.
    StopMiniLoad();
    isFadingIn = true;
}

// The battery and dots start moving only once the overlay is fully visible.
void LoadingManager::FadeInEnd() {
    isFadingIn = false;
    StartCoroutine(BatteryFreakOut());
    StartCoroutine(LoadingAnimation());
}

// Both animations settle on their resting picture before the overlay starts to fade.
void LoadingManager::FadeOutStart() {
    StopBatteryFreakOut();
    StopLoadingAnimation();
}

void LoadingManager::FadeOutEnd() {
    if (!loadingGroup) return;
    // Touches stay blocked for the whole fade-out and are released only here.
    loadingGroup->interactable = false;
    loadingGroup->blocksRaycasts = false;
}

Routine LoadingManager::AsynchronousLoad(std::string sceneName) {
    co_await NextFrame();
    Engine* engine = Engine::current();
    std::shared_ptr<AsyncOperation> operation = engine ? engine->scenes().LoadSceneAsync(sceneName) : nullptr;
    // Without an operation there is nothing to wait for, so the overlay goes away and new loads
    // are accepted again.
    if (!operation) {
        isLoading = false;
        FadeLoadingGroup(false);
        co_return;
    }
    // Holds the new scene back, so the switch cannot happen while the overlay is still half
    // transparent.
    operation->allowSceneActivation = false;
    while (true) {
        if (operation->isDone()) {
            isLoading = false;
            co_return;
        }
        // Needs both a nearly finished load and a finished fade-in. The last condition makes this
        // block run once, so the fade-out is not restarted every frame while the scene activates.
        if (operation->progress() >= 0.9f && !isFadingIn && !operation->allowSceneActivation) {
            operation->allowSceneActivation = true;
            FadeLoadingGroup(false);
        }
        co_await NextFrame();
    }
}

// Unlike AsynchronousLoad, this does not hold activation back: the added scene may appear during
// the fade-in. The fade-out waits for both to finish, and isLoading is cleared just before it, so
// another load can be accepted while the overlay fades.
Routine LoadingManager::AdditiveLoad(std::string sceneName) {
    co_await NextFrame();
    Engine* engine = Engine::current();
    std::shared_ptr<AsyncOperation> operation = engine ? engine->scenes().LoadSceneAsync(sceneName, LoadSceneMode::Additive) : nullptr;
    while (operation && (!operation->isDone() || isFadingIn)) co_await NextFrame();
    isLoading = false;
    FadeLoadingGroup(false);
}

void LoadingManager::SetFill(float amount01, const Color& color) {
    if (!fillImage) return;
    fillImage->SetFillAmount(amount01);
    fillImage->color = color;
}

// Cycles low, middle and high, 0.2 seconds each, so one round takes 0.6 seconds. The steps hold
// pointers to the colours, so a colour changed in ColorManager shows at its next step.
Routine LoadingManager::BatteryFreakOut() {
    isBatteryAnimating = true;
    const std::array<std::pair<float, const Color*>, 3> steps{{{0.33f, &ColorManager::lowBatteryColor},
                                                               {0.66f, &ColorManager::middleBatteryColor},
                                                               {1.0f, &ColorManager::highBatteryColor}}};
    while (isBatteryAnimating) {
        for (const auto& [fill, color] : steps) {
            // Checked before every step, so a stopped loop never paints over the real charge shown at the stop.
            if (!isBatteryAnimating) co_return;
            SetFill(fill, *color);
            co_await WaitForSeconds(0.2f);
        }
    }
}

// Ends the cycle and shows the real charge. Without a ColorManager the colour comes from the
// thresholds here: 0.5 gives middle, as do exactly 0.33 and 0.66, while 0.7 gives high.
void LoadingManager::StopBatteryFreakOut() {
    isBatteryAnimating = false;
    if (!fillImage) return;
    const float charge = ChargeLevel();
    if (ColorManager::instance)
        fillImage->color = ColorManager::instance->GetBatteryColor();
    else
        fillImage->color = charge > 0.66f    ? ColorManager::highBatteryColor
                           : charge >= 0.33f ? ColorManager::middleBatteryColor
                                             : ColorManager::lowBatteryColor;
    fillImage->SetFillAmount(charge);
}

Routine LoadingManager::LoadingAnimation() {
    isLoadingAnimating = true;
    while (isLoadingAnimating && loadingText) {
        for (const char* dots : {".", "..", "..."}) {
            if (!isLoadingAnimating) co_return;
            // Dots are added to the stored textString, not to what is on screen, so they do not
            // pile up, and a language change is picked up at the next step.
            if (Text* text = loadingText->text.get()) text->SetText(loadingText->textString + dots);
            co_await WaitForSeconds(0.6f);
        }
    }
}

// Leaves the word with all three dots for the fade-out, whichever step the loop had reached.
void LoadingManager::StopLoadingAnimation() {
    isLoadingAnimating = false;
    if (loadingText)
        if (Text* text = loadingText->text.get()) text->SetText(loadingText->textString + "...");
}

// Blends the two strips by aspect ratio. With the default strips, 1080x1920 gives t = 0, so y is
// 0.78 and the height 0.16 of the screen; 1080x2400 gives t = (0.45 - 0.5625) / 0.1875 = -0.6, so
// y is 0.768 and the height 0.172.
Rect LoadingManager::TitleStripPixels(int screenWidth, int screenHeight) const {
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // 0 on a 9:16 screen, 1 on a 3:4 one; taller phones extrapolate below 0.
    const float t = h > 0 ? (w / h - 0.5625f) / 0.1875f : 0.0f;
    const float y = glitchLongRect.y + t * (glitchShortRect.y - glitchLongRect.y);
    const float height = glitchLongRect.height + t * (glitchShortRect.height - glitchLongRect.height);
    return Rect{0.0f, y * h, w, height * h};
}

void LoadingManager::PlaceGlitchCamera() {
    if (!glitchCamera) return;
    // At least 1, because both sizes are divisors below.
    const int w = std::max(1, Application::screenWidth());
    const int h = std::max(1, Application::screenHeight());
    const Rect strip = TitleStripPixels(w, h);
    glitchCamera->rect = Rect{strip.x / static_cast<float>(w), strip.y / static_cast<float>(h), strip.width / static_cast<float>(w),
                              strip.height / static_cast<float>(h)};
}

void LoadingManager::ShowTitleAnimation() {
    // Show and hide share one handle, so the latest request replaces whichever is still running.
    if (titleRoutine) StopCoroutine(titleRoutine);
    titleRoutine = StartCoroutine(ShowTitleRoutine());
}

Routine LoadingManager::ShowTitleRoutine() {
    Tween::Cancel(gameObject());
    if (glitchCamera) {
        PlaceGlitchCamera();
        glitchCamera->gameObject().SetActive(true);
    }
    // A title already at full alpha skips this. Otherwise its running fade is cancelled first, or
    // it would overwrite the alpha set here.
    if (titleGroup && titleGroup->alpha != 1.0f) {
        Tween::Cancel(titleGroup->gameObject());
        co_await WaitForSeconds(0.05f);
        titleGroup->alpha = 1.0f;
    }
    co_await WaitForSeconds(0.1f);
    titleRoutine = {};
}

void LoadingManager::HideTitleAnimation() {
    if (titleRoutine) StopCoroutine(titleRoutine);
    titleRoutine = StartCoroutine(HideTitleRoutine());
}

// Runs the glitch camera for 0.1 seconds, fades the title over the next 0.1, then switches the
// camera off. Showing the title leaves the camera on instead.
Routine LoadingManager::HideTitleRoutine() {
    Tween::Cancel(gameObject());
    if (glitchCamera) glitchCamera->gameObject().SetActive(true);
    co_await WaitForSeconds(0.1f);
    if (titleGroup) {
        Tween::Cancel(titleGroup->gameObject());
        Tween::Alpha(titleGroup->gameObject(), 0.0f, 0.1f);
    }
    co_await WaitForSeconds(0.1f);
    if (glitchCamera) glitchCamera->gameObject().SetActive(false);
    titleRoutine = {};
}

void LoadingManager::StartMiniLoad() {
    if (miniLoadAnimator) miniLoadAnimator->SetEnabled(true);
    SetGroup(miniLoadGroup, 1.0f, true);
    // Ends the overlay after MINI_LOAD_TIMEOUT_SECONDS if nobody calls StopMiniLoad, so touches do
    // not stay blocked.
    miniLoadTimeout = StartCoroutine(MiniLoadTimeoutRoutine());
}

Routine LoadingManager::MiniLoadTimeoutRoutine() {
    co_await WaitForSeconds(MINI_LOAD_TIMEOUT_SECONDS);
    StopMiniLoad();
}

void LoadingManager::StopMiniLoad() {
    // An early stop must cancel the pending timeout, or it would close a mini load started shortly
    // afterwards.
    if (miniLoadTimeout) StopCoroutine(miniLoadTimeout);
    miniLoadTimeout = {};
    if (miniLoadAnimator) miniLoadAnimator->SetEnabled(false);
    SetGroup(miniLoadGroup, 0.0f, false);
}

}  // namespace zk

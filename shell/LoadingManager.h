#pragma once
#include "platform/core/Application.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

#include <memory>
#include <string>

namespace zk {

class AsyncOperation;
class Camera;
class CanvasGroup;
class Component;
class Graphic;
class Image;
class LanguageText;

/// Owns every scene change after the boot and three overlays over all scenes: the loading screen (optional
/// opaque background, battery icon, localised loading word with dots), the game's title drawn through the
/// glitch strip camera, and the mini-load overlay that blocks touches while the game waits. Kept for the whole run.
class LoadingManager : public Singleton<LoadingManager> {
public:
    // The overlay's parts, set up with the persistent canvas (BuildLoadingCanvas).
    Graphic* loadingBG = nullptr;
    Image* fillImage = nullptr;
    LanguageText* loadingText = nullptr;
    CanvasGroup* loadingGroup = nullptr;
    CanvasGroup* titleGroup = nullptr;
    Component* miniLoadAnimator = nullptr;
    CanvasGroup* miniLoadGroup = nullptr;
    Camera* glitchCamera = nullptr;
    /// The title strip as fractions of the screen (x, y, width, height) on a 9:16 and on a 3:4 screen.
    Rect glitchLongRect{0.0f, 0.78f, 1.0f, 0.16f};
    Rect glitchShortRect{0.0f, 0.80f, 1.0f, 0.14f};

    bool isLoading = false;
    bool isFadingIn = false;
    bool isBatteryAnimating = false;
    bool isLoadingAnimating = false;
    RoutineHandle titleRoutine;
    RoutineHandle miniLoadTimeout;

    /// Raised at the start of every accepted scene load.
    static inline Event<> OnLoadStarted;

    static constexpr float FADE_SECONDS = 0.25f;
    static constexpr float MINI_LOAD_TIMEOUT_SECONDS = 5.0f;

    /// Called once at creation: the single-instance rule; the loading screen starts invisible and lets touches through.
    void Awake() override;

    /// Loads a scene behind the loading screen; ignored while another load is under way.
    void LoadScene(const std::string& sceneName, bool showBG, bool additive);
    void LoadScene(int buildIndex, bool showBG, bool additive);
    void ShowTitleAnimation();
    void HideTitleAnimation();
    /// Blocks touches behind a spinner until `StopMiniLoad`, at most 5 seconds of game time.
    void StartMiniLoad();
    void StopMiniLoad();

    void FadeLoadingGroup(bool fadeIn);
    void StopBatteryFreakOut();
    void StopLoadingAnimation();
    /// Puts the glitch camera's viewport on the title strip of the current screen.
    void PlaceGlitchCamera();
    /// The title strip's pixel rectangle for a screen of this size.
    Rect TitleStripPixels(int screenWidth, int screenHeight) const;

    /// The scene list the build-index form reads.
    static const std::vector<std::string>& BuildScenes();

private:
    void BeginLoad(bool showBG);
    Routine AsynchronousLoad(std::string sceneName);
    Routine AdditiveLoad(std::string sceneName);
    Routine BatteryFreakOut();
    Routine LoadingAnimation();
    Routine ShowTitleRoutine();
    Routine HideTitleRoutine();
    Routine MiniLoadTimeoutRoutine();
    void FadeInStart();
    void FadeInEnd();
    void FadeOutStart();
    void FadeOutEnd();
    void SetFill(float amount01, const Color& color);
};

}  // namespace zk

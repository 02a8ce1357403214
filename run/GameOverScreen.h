#pragma once
#include "platform/core/Singleton.h"

namespace zk {

/// The overlay that offers continues and shows the final panel. Until its panels exist it declines
/// every offer (the run finishes) and, after a short look at the fall, restarts the run in place.
class GameOverScreen : public SceneInstance<GameOverScreen> {
public:
    void Awake() override { RegisterInstance(); }
    void OnEnable() override { HideCanvas(); }

    void AttemptShowContinue();
    void ShowGameOverScreen();
    void HideCanvas() { canvasShown = false; }
    void DeclineContinueAd();

    static constexpr float RESTART_DELAY = 1.0f;
    bool canvasShown = false;

private:
    Routine ShowRoutine();
};

}  // namespace zk

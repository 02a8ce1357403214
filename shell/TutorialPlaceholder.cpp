/*
 * Ends the tutorial step once, whether Finish is called from outside or by the timer begun in
 * Start. The completed step is saved before "Main" loads, through LoadingManager if there is one,
 * else through the engine's own scenes.
 */
#include "shell/TutorialPlaceholder.h"

#include "economy/SaveManager.h"
#include "platform/core/Engine.h"
#include "shell/LoadingManager.h"

namespace zk {

void TutorialPlaceholder::Start() {
    // The tutorial covers the main screen, so the game's title steps aside.
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    StartCoroutine(AutoContinue());
}

Routine TutorialPlaceholder::AutoContinue() {
    co_await WaitForSeconds(autoContinueSeconds);
    Finish();
}

void TutorialPlaceholder::Finish() {
    // An early Finish does not stop the timer, whose later call must not load again.
    if (finished_) return;
    finished_ = true;
    if (SaveManager::instance && SaveManager::instance->saveData) {
        SaveManager::instance->saveData->tutorialStep = TutorialStep::Complete;
        SaveManager::instance->Save();
    }
    if (LoadingManager::instance) {
        LoadingManager::instance->LoadScene("Main", true, false);
    } else if (Engine* engine = Engine::current()) {
        engine->scenes().LoadScene("Main");
    }
}

}  // namespace zk

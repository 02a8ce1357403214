#pragma once
#include "economy/SaveManager.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "shell/LoadingManager.h"

namespace zk::testing {

/// The end of the guided run without the run: for suites that boot the shell alone, a "Tutorial" that after a
/// moment marks the run done (keeping a step already further) and leads on to "Main".
class TutorialStandIn : public Component {
public:
    void Start() override { StartCoroutine(Finish()); }

private:
    Routine Finish() {
        co_await WaitForSeconds(1.0f);
        if (SaveManager::instance && SaveManager::instance->saveData) {
            TutorialStep& step = SaveManager::instance->saveData->tutorialStep;
            if (step == TutorialStep::Intro) step = TutorialStep::Game;
            SaveManager::instance->Save();
        }
        if (LoadingManager::instance) LoadingManager::instance->LoadScene("Main", true, false);
    }
};

inline void RegisterTutorialStandIn() {
    SceneManager::RegisterScene("Tutorial", [](Scene& scene) { scene.CreateGameObject("Tutorial")->AddComponent<TutorialStandIn>(); });
}

}  // namespace zk::testing

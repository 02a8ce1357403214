/*
 * Sets the frame rate once and, if a loaded save is still at the tutorial's Intro step, has the
 * language chosen from the system locale; without a save the language stays untouched.
 */
#include "shell/InitialLoad.h"

#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "shell/LanguageController.h"

namespace zk {

void InitialLoad::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    const bool firstLaunch = SaveManager::instance && SaveManager::instance->saveData &&
                             SaveManager::instance->saveData->tutorialStep == TutorialStep::Intro;
    if (firstLaunch) AutoSelectLanguage();
}

}  // namespace zk

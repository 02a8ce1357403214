/*
 * Sets up the shared theme, camera, title and banner when the credits are first enabled, then
 * checks the hero's height each frame until the climb is over.
 */
#include "credits/CreditsController.h"

#include "credits/CreditsPlayer.h"
#include "customisation/ColorManager.h"
#include "run/CameraMovement.h"
#include "shell/BackButtonHandler.h"
#include "shell/LoadingManager.h"
#include "store/BundleBannerUI.h"

namespace zk {

void CreditsController::Awake() { RegisterInstance(); }

void CreditsController::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (ColorManager* colors = ColorManager::instance) {
        colors->ChangeThemedColors(colors->currentPalette);
        colors->SetFog(colors->gameFog);
        colors->SetFogOn(true);
    }
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    if (CameraMovement::instance) CameraMovement::instance->StartGame();
    if (BundleBannerUI::instance) BundleBannerUI::instance->Hide();
    if (backButton && BackButtonHandler::instance) BackButtonHandler::instance->SetButton(backButton);
}

void CreditsController::Update() {
    // `gameOver` keeps this from firing again on later frames. Ten lines at the default spacing
    // put the last one at 37.8 and the end at 45.8.
    if (player && !player->gameOver && player->transform().position().y > content.EndHeight()) player->EndCredits();
}

}  // namespace zk

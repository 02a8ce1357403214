#include "run/GameOverScreen.h"

#include "run/Player.h"

namespace zk {

void GameOverScreen::AttemptShowContinue() {
    Player* player = Player::instance;
    if (!player) return;
    if (player->continueCount > 2) {
        player->continueCount = 0;
        player->StartCoroutine(player->FinishGame());
        return;
    }
    DeclineContinueAd();
}

void GameOverScreen::DeclineContinueAd() {
    if (Player* player = Player::instance) player->StartCoroutine(player->FinishGame());
}

void GameOverScreen::ShowGameOverScreen() {
    canvasShown = true;
    StartCoroutine(ShowRoutine());
}

Routine GameOverScreen::ShowRoutine() {
    co_await WaitForSeconds(RESTART_DELAY);
    if (Player* player = Player::instance; player && player->gameOver) player->RestartGame();
}

}  // namespace zk

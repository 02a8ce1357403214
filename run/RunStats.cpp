/*
 * Keeps session totals in static fields: RunFinished adds an ended run to them, and Publish
 * combines them with the live singletons into the run report, using zero or a default Currency for
 * one that is absent.
 */
#include "run/RunStats.h"

#include "economy/CurrencyManager.h"
#include "platform/core/RunReport.h"
#include "run/ObstacleManager.h"
#include "run/PersistentUI.h"
#include "run/Player.h"

#include <algorithm>

namespace zk {

void RunStats::RunFinished(int score) {
    ++runsFinished;
    scoreSum += score;
    lastScore = score;
    highScore = std::max(highScore, score);
}

bool RunStats::InPlay() {
    const Player* player = Player::instance;
    return player && player->gameStarted && !player->gameOver;
}

void RunStats::Publish() {
    const int current = PersistentUI::instance ? PersistentUI::instance->score : 0;
    // A session cut off mid-run still shows the run under way when no run has finished.
    const double average = runsFinished > 0 ? static_cast<double>(scoreSum) / runsFinished : current;
    // The cast keeps the fraction: runs of 100 and 51 sum to 151 and average 75.5. With no
    // finished run the current score is used, which also avoids dividing by zero.
    RunReport::Set("score", average);
    // The current score counts too, so a record set in an unfinished run is not lost.
    RunReport::Set("highScore", std::max(highScore, current));
    RunReport::Set("runs", runsFinished);
    RunReport::Set("runsFinished", runsFinished);
    RunReport::Set("continuesUsed", continuesUsed);
    RunReport::Set("deaths", Player::instance ? Player::instance->deaths : 0);
    RunReport::Set("sheetsSpawned", ObstacleManager::instance ? ObstacleManager::instance->totalSheetsDrawn : 0);
    RunReport::Set("speedIndex", Player::instance ? Player::instance->speedIndex : 0);
    const Currency wallet = CurrencyManager::instance ? CurrencyManager::instance->Currency : Currency();
    RunReport::Set("wallet", nlohmann::json::array({wallet.green(), wallet.yellow(), wallet.red(), wallet.universal()}));
}

}  // namespace zk

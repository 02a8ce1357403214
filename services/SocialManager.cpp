#include "services/SocialManager.h"

#include "platform/core/Log.h"

namespace zk {

void SocialManager::Awake() { RegisterInstance(); }

void SocialManager::ReportAchievement(Achievements achievement, float percentOf100) {
    requestedAchievements.push_back(achievement);
    if (!signedIn) return;
    Log::Info("Reported achievement");
}

void SocialManager::ReportScore(Leaderboards leaderboard, int value, std::function<void(bool)> completeCallback) {
    // Without a platform the report never completes, as an offline sign-in would leave it.
    if (!signedIn) return;
    Log::Info("Reported Score");
    if (completeCallback) completeCallback(true);
}

}  // namespace zk

/*
 * Connects the game to the services client: it maps enum values to configured ids and forwards
 * reports, score requests and screen requests. Awake fills the id maps and creates the client,
 * which the other methods depend on. Reports pass through the sign-in and id checks, while the
 * screen methods sign the player in first. Collector progress arrives by an event that Update
 * keeps attached to the current UnlocksManager.
 */
#include "services/SocialManager.h"

#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "services/GameConfig.h"

#include <algorithm>
#include <limits>

namespace zk {

// The returned strings are the keys Awake looks up in the configuration's achievementIds, so
// changing one here means changing it there too.
const char* AchievementName(Achievements achievement) {
    switch (achievement) {
        case Achievements::BatteryBaby: return "BatteryBaby";
        case Achievements::Zapkin: return "Zapkin";
        case Achievements::BatteryMan: return "BatteryMan";
        case Achievements::BatteryLegend: return "BatteryLegend";
        case Achievements::ForgotToCharge: return "ForgotToCharge";
        case Achievements::ThreesAParty: return "ThreesAParty";
        case Achievements::Whoops: return "Whoops";
        case Achievements::PyramidScheme: return "PyramidScheme";
        case Achievements::Collector: return "Collector";
        case Achievements::None: break;
    }
    return "None";
}

const char* LeaderboardName(Leaderboards leaderboard) {
    switch (leaderboard) {
        case Leaderboards::Score: return "Score";
        case Leaderboards::Level: return "Level";
        case Leaderboards::None: break;
    }
    return "None";
}

void SocialManager::Awake() {
    // When registration is refused, client_ stays null; IsSignedIn is then false and the methods
    // that use the client return early.
    if (!RegisterInstance()) return;
    const GameConfig& config = GameConfig::Current();
    // Runs over the values 0 to 8 and leaves out None (-1). An achievement added after Collector
    // needs this bound moved, or it gets no id.
    for (int i = 0; i <= static_cast<int>(Achievements::Collector); ++i) {
        const auto achievement = static_cast<Achievements>(i);
        const auto it = config.achievementIds.find(AchievementName(achievement));
        // A missing id is stored as an empty string, which ReportAchievement takes as a reason to
        // drop the report.
        achievementIDs[achievement] = it == config.achievementIds.end() ? std::string() : it->second;
    }
    for (const Leaderboards board : {Leaderboards::Score, Leaderboards::Level}) {
        const auto it = config.leaderboardIds.find(LeaderboardName(board));
        leaderboardIDs[board] = it == config.leaderboardIds.end() ? std::string() : it->second;
    }
    rateUsAndroidLink = config.storeUrl;
    const std::string& dir = Application::persistentDataPath();
    client_ = std::make_unique<GameServicesClient>(dir.empty() ? std::string() : JoinPath(dir, GameServicesClient::FILE_NAME));
    client_->Activate();
    client_->OnAchievementsUIRequested.Add([] { OnAchievementsScreenRequested.Invoke(); }, this);
    client_->OnLeaderboardUIRequested.Add([] { OnLeaderboardScreenRequested.Invoke(); }, this);
}

void SocialManager::Update() { FollowUnlocks(); }

// Checked at each Update because the manager can appear later or be replaced. Comparing pointers
// subscribes once per instance, and a null instance resets the record so that the next one is
// followed.
void SocialManager::FollowUnlocks() {
    UnlocksManager* unlocks = UnlocksManager::instance;
    if (unlocks == followedUnlocks_) return;
    followedUnlocks_ = unlocks;
    if (unlocks)
        unlocks->OnCollectorProgress.Add([this](float percent) { ReportAchievement(Achievements::Collector, percent); }, this);
}

// The handler captured this object, so it must be removed before the object goes. The stored
// pointer is compared but not dereferenced, since the manager it named may be gone.
void SocialManager::OnDestroy() {
    if (UnlocksManager::instance && UnlocksManager::instance == followedUnlocks_)
        UnlocksManager::instance->OnCollectorProgress.RemoveOwner(this);
}

void SocialManager::ReportAchievement(Achievements achievement, float percentOf100) {
    // Recorded before the checks, so the list also holds requests that are then dropped.
    requestedAchievements.push_back(achievement);
    if (!IsSignedIn()) return;
    const auto it = achievementIDs.find(achievement);
    if (it == achievementIDs.end() || it->second.empty()) return;
    client_->ReportProgress(it->second, percentOf100, [](bool success) {
        if (success)
            Log::Info("Reported achievement");
        else
            Log::Warning("Failed to report achievement");
    });
}

// The callback runs when the client answers; if the score is dropped for lack of a sign-in or an
// id, it is not called.
void SocialManager::ReportScore(Leaderboards leaderboard, int value, std::function<void(bool)> completeCallback) {
    if (!IsSignedIn()) return;
    const auto it = leaderboardIDs.find(leaderboard);
    if (it == leaderboardIDs.end() || it->second.empty()) return;
    client_->ReportScore(static_cast<int64_t>(value), it->second, [callback = std::move(completeCallback)](bool success) {
        if (success) Log::Info("Reported Score");
        if (callback) callback(success);
    });
}

void SocialManager::ShowAchievements() {
    if (!client_) return;
    if (IsSignedIn()) {
        client_->ShowAchievementsUI();
        return;
    }
    // If the sign-in fails, no screen opens.
    client_->Authenticate([this](bool success) {
        if (success) client_->ShowAchievementsUI();
    });
}

void SocialManager::ShowLeaderboard() {
    if (!client_) return;
    if (IsSignedIn()) {
        client_->ShowLeaderboardUI();
        return;
    }
    client_->Authenticate([this](bool success) {
        if (success) client_->ShowLeaderboardUI();
    });
}

// Needs client_ to exist, which SetupScores ensures through its sign-in check.
std::vector<FriendScore> SocialManager::ToFriendScores(const std::vector<LeaderboardEntry>& entries) const {
    std::vector<FriendScore> scores;
    scores.reserve(entries.size());
    const std::string& me = client_->localUser().id;
    for (const auto& e : entries) {
        // The platform's 64-bit score is fitted into a non-negative int: -5 becomes 0 and
        // 3000000000 becomes 2147483647.
        const auto score = static_cast<int>(std::clamp<int64_t>(e.score, 0, std::numeric_limits<int>::max()));
        // An empty local id matches no entry, so entries without a user id are not marked as the
        // player's own.
        scores.push_back({e.userName, e.userId, !me.empty() && e.userId == me, score, defaultUserSprite, true});
    }
    return scores;
}

void SocialManager::SetupScores() {
    // On an early return both lists keep their earlier contents.
    if (!IsSignedIn()) return;
    const std::string& board = leaderboardIDs[Leaderboards::Score];
    if (board.empty()) return;
    friendScores = ToFriendScores(client_->LoadScores(board, GameServicesClient::UserScope::FriendsOnly));
    globalScores = ToFriendScores(client_->LoadScores(board, GameServicesClient::UserScope::Global));
}

void SocialManager::Authenticate(std::function<void(bool)> complete) {
    if (!client_) return;
    client_->Authenticate([complete = std::move(complete)](bool success) {
        if (complete) complete(success);
    });
}

void SocialManager::RateUs() { Application::OpenURL(rateUsAndroidLink); }

}  // namespace zk

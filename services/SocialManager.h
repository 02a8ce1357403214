#pragma once
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "services/GameServicesClient.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Texture;
class UnlocksManager;

enum class Achievements : int32_t {
    None = -1,
    BatteryBaby = 0,
    Zapkin = 1,
    BatteryMan = 2,
    BatteryLegend = 3,
    ForgotToCharge = 4,
    ThreesAParty = 5,
    Whoops = 6,
    PyramidScheme = 7,
    Collector = 8,
};

enum class Leaderboards : int32_t { None = -1, Score = 0, Level = 1 };

const char* AchievementName(Achievements achievement);
const char* LeaderboardName(Leaderboards leaderboard);

/// One score of a leaderboard as the game shows it.
struct FriendScore {
    std::string name;
    std::string id;
    /// The entry is the signed-in player's own (decided when the entry is made).
    bool isLocalUser = false;
    int score = 0;
    std::shared_ptr<Texture> picture;
    bool usingDefaultSprite = true;
};

/// The link to the game-services platform: sign-in, achievement progress, scores and the platform's
/// screens. Reports made while the player is not signed in, or for an entry without an id, are dropped.
class SocialManager : public Singleton<SocialManager> {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ReportAchievement(Achievements achievement, float percentOf100);
    void ReportScore(Leaderboards leaderboard, int value, std::function<void(bool)> completeCallback);
    /// Opens the platform's achievement screen, signing the player in first when needed.
    void ShowAchievements();
    void ShowLeaderboard();
    /// Loads the friends' and the global all-time scores of the `Score` board (signed in only).
    void SetupScores();
    /// Signs the player in and then runs `complete` with the outcome.
    void Authenticate(std::function<void(bool)> complete);
    void RateUs();
    bool IsSignedIn() const { return client_ && client_->localUser().authenticated; }
    GameServicesClient* client() const { return client_.get(); }

    /// The platform screens of this build are drawn by the game's own panels, which listen here.
    static inline Event<> OnAchievementsScreenRequested;
    static inline Event<> OnLeaderboardScreenRequested;

    std::shared_ptr<Texture> defaultUserSprite;
    std::string rateUsAndroidLink;
    std::vector<FriendScore> friendScores;
    std::vector<FriendScore> globalScores;
    std::map<Achievements, std::string> achievementIDs;
    std::map<Leaderboards, std::string> leaderboardIDs;
    /// Every achievement the game asked to report, in order, signed in or not.
    std::vector<Achievements> requestedAchievements;

private:
    void FollowUnlocks();
    std::vector<FriendScore> ToFriendScores(const std::vector<LeaderboardEntry>& entries) const;

    std::unique_ptr<GameServicesClient> client_;
    UnlocksManager* followedUnlocks_ = nullptr;
};

}  // namespace zk

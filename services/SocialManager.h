#pragma once
#include "platform/core/Singleton.h"

#include <functional>
#include <string>
#include <vector>

namespace zk {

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

struct FriendScore {
    std::string name;
    std::string id;
    bool isLocalUser = false;
    int score = 0;
};

/// The game-services client: sign-in, achievements and leaderboards. No platform is linked in this
/// build, so the player is never signed in and reports go no further than `requestedAchievements`.
class SocialManager : public Singleton<SocialManager> {
public:
    void Awake() override;

    void ReportAchievement(Achievements achievement, float percentOf100);
    void ReportScore(Leaderboards leaderboard, int value, std::function<void(bool)> completeCallback);
    bool IsSignedIn() const { return signedIn; }

    bool signedIn = false;
    std::vector<FriendScore> friendScores;
    std::vector<FriendScore> globalScores;
    /// Every achievement the game asked to report, in order, signed in or not.
    std::vector<Achievements> requestedAchievements;
};

}  // namespace zk

#pragma once
#include "platform/core/Event.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// One score on a leaderboard of the game-services platform.
struct LeaderboardEntry {
    std::string userId;
    std::string userName;
    int64_t score = 0;
};

/// The game-services platform of this build: a local profile with its achievements and leaderboards kept in
/// "gameservices.json" in the data directory. Friends are the user ids listed under "friends"; their scores
/// are the entries of those ids on each board. A damaged file is set aside as ".bad" and a new one begun.
class GameServicesClient {
public:
    static constexpr const char* FILE_NAME = "gameservices.json";
    static constexpr size_t MAX_FILE_BYTES = 4u << 20;
    /// Entries kept per board, best first.
    static constexpr size_t MAX_BOARD_ENTRIES = 1000;
    enum class UserScope { Global, FriendsOnly };

    struct LocalUser {
        bool authenticated = false;
        std::string id;
        std::string userName;
    };

    explicit GameServicesClient(std::string path) : path_(std::move(path)) {}

    /// Reads the file: a profile signed in before stays signed in. A file that does not read cleanly is kept
    /// aside (".bad") and whatever of it did read is written back in its place.
    void Activate();
    /// Takes the profile in `text` (the file's contents); entries it cannot use are recorded in `errors`
    /// and left out. Answers whether the text was a profile at all.
    bool Read(std::string_view text, std::vector<std::string>& errors);
    const LocalUser& localUser() const { return user_; }
    /// Signs the local profile in (making it on first use); answers false when it cannot be stored.
    void Authenticate(const std::function<void(bool)>& callback);
    void SignOut();

    /// Stores the progress (0 to 100) unless a higher one is stored already.
    void ReportProgress(const std::string& achievementId, double percent, const std::function<void(bool)>& callback);
    /// Stores the signed-in user's score on the board unless the stored one is as high.
    void ReportScore(int64_t score, const std::string& boardId, const std::function<void(bool)>& callback);
    double AchievementProgress(const std::string& achievementId) const;
    std::optional<int64_t> UserScore(const std::string& boardId) const;
    /// The board's entries in the scope (friends and the user), best first; equal scores by name.
    std::vector<LeaderboardEntry> LoadScores(const std::string& boardId, UserScope scope) const;

    /// The platform's own screens; this build's are drawn by the game, which listens to these.
    void ShowAchievementsUI() { OnAchievementsUIRequested.Invoke(); }
    void ShowLeaderboardUI() { OnLeaderboardUIRequested.Invoke(); }
    Event<> OnAchievementsUIRequested;
    Event<> OnLeaderboardUIRequested;

    const std::string& path() const { return path_; }

private:
    void Clear();
    bool Store() const;

    std::string path_;
    LocalUser user_;
    std::vector<std::string> friends_;
    std::map<std::string, double> achievements_;
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
};

}  // namespace zk

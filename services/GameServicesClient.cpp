#include "services/GameServicesClient.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace zk {

namespace {
constexpr size_t MAX_NAME_BYTES = 64;

std::string NewUserId() {
    // A platform user id must differ between players even when the game's generator is seeded for a replay.
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string id = "g";
    for (int i = 0; i < 20; ++i) id += static_cast<char>('0' + digit(device));
    return id;
}

std::string LocalUserName() {
    const char* name = std::getenv("USER");
    std::string text = name && *name ? name : "Player";
    if (text.size() > MAX_NAME_BYTES) text.resize(MAX_NAME_BYTES);
    return text;
}

std::string StringOr(const nlohmann::json& object, const char* key, std::string fallback) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return fallback;
    std::string text = it->get<std::string>();
    if (text.size() > MAX_NAME_BYTES) text.resize(MAX_NAME_BYTES);
    return text;
}

void SortBoard(std::vector<LeaderboardEntry>& board) {
    std::stable_sort(board.begin(), board.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.userName < b.userName;
    });
}
}  // namespace

void GameServicesClient::Activate() {
    user_ = {};
    friends_.clear();
    achievements_.clear();
    boards_.clear();
    std::error_code ec;
    if (path_.empty() || !std::filesystem::exists(path_, ec)) return;
    if (!std::filesystem::is_regular_file(path_, ec)) {
        Log::Error("The game-services file {} is not a regular file; it is left as it is, and a new profile begins", path_);
        return;
    }
    const auto bytes = ReadFile(path_, MAX_FILE_BYTES);
    const nlohmann::json root = bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
    if (!root.is_object()) {
        // The player's progress is kept aside rather than overwritten by the next report.
        std::filesystem::rename(path_, path_ + ".bad", ec);
        Log::Error("The game-services file {} is damaged; it is kept as {}.bad and a new profile begins", path_, path_);
        return;
    }
    if (const auto it = root.find("user"); it != root.end() && it->is_object()) {
        user_.id = StringOr(*it, "id", "");
        user_.userName = StringOr(*it, "name", LocalUserName());
        user_.authenticated = !user_.id.empty() && it->value("signedIn", false);
    }
    if (const auto it = root.find("friends"); it != root.end() && it->is_array()) {
        for (const auto& id : *it)
            if (id.is_string()) friends_.push_back(id.get<std::string>());
    }
    if (const auto it = root.find("achievements"); it != root.end() && it->is_object()) {
        for (const auto& [id, percent] : it->items())
            if (percent.is_number() && std::isfinite(percent.get<double>())) achievements_[id] = std::clamp(percent.get<double>(), 0.0, 100.0);
    }
    if (const auto it = root.find("leaderboards"); it != root.end() && it->is_object()) {
        for (const auto& [boardId, entries] : it->items()) {
            if (!entries.is_array()) continue;
            auto& board = boards_[boardId];
            for (const auto& entry : entries) {
                if (!entry.is_object() || !entry.contains("score") || !entry["score"].is_number_integer()) continue;
                const std::string id = StringOr(entry, "id", "");
                if (id.empty()) continue;
                board.push_back({id, StringOr(entry, "name", id), entry["score"].get<int64_t>()});
                if (board.size() >= MAX_BOARD_ENTRIES) break;
            }
            SortBoard(board);
        }
    }
}

bool GameServicesClient::Store() const {
    nlohmann::ordered_json root;
    root["user"] = {{"id", user_.id}, {"name", user_.userName}, {"signedIn", user_.authenticated}};
    root["friends"] = friends_;
    root["achievements"] = achievements_;
    nlohmann::ordered_json boards = nlohmann::ordered_json::object();
    for (const auto& [boardId, entries] : boards_) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& e : entries) list.push_back({{"id", e.userId}, {"name", e.userName}, {"score", e.score}});
        boards[boardId] = std::move(list);
    }
    root["leaderboards"] = std::move(boards);
    if (path_.empty() ||
        !WriteFileAtomic(path_, root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n")) {
        Log::Warning("The game-services file {} could not be written", path_);
        return false;
    }
    return true;
}

void GameServicesClient::Authenticate(const std::function<void(bool)>& callback) {
    if (user_.id.empty()) user_.id = NewUserId();
    if (user_.userName.empty()) user_.userName = LocalUserName();
    user_.authenticated = true;
    const bool stored = Store();
    if (!stored) user_.authenticated = false;
    if (callback) callback(stored);
}

void GameServicesClient::SignOut() {
    user_.authenticated = false;
    Store();
}

void GameServicesClient::ReportProgress(const std::string& achievementId, double percent, const std::function<void(bool)>& callback) {
    if (!user_.authenticated || achievementId.empty() || !std::isfinite(percent)) {
        if (callback) callback(false);
        return;
    }
    percent = std::clamp(percent, 0.0, 100.0);
    double& stored = achievements_[achievementId];
    bool ok = true;
    if (percent > stored) {
        stored = percent;
        ok = Store();
    }
    if (callback) callback(ok);
}

void GameServicesClient::ReportScore(int64_t score, const std::string& boardId, const std::function<void(bool)>& callback) {
    if (!user_.authenticated || boardId.empty()) {
        if (callback) callback(false);
        return;
    }
    auto& board = boards_[boardId];
    const auto mine = std::find_if(board.begin(), board.end(), [&](const LeaderboardEntry& e) { return e.userId == user_.id; });
    bool ok = true;
    if (mine == board.end() || mine->score < score) {
        if (mine == board.end())
            board.push_back({user_.id, user_.userName, score});
        else
            mine->score = score;
        SortBoard(board);
        if (board.size() > MAX_BOARD_ENTRIES) board.resize(MAX_BOARD_ENTRIES);
        ok = Store();
    }
    if (callback) callback(ok);
}

double GameServicesClient::AchievementProgress(const std::string& achievementId) const {
    const auto it = achievements_.find(achievementId);
    return it == achievements_.end() ? 0.0 : it->second;
}

std::optional<int64_t> GameServicesClient::UserScore(const std::string& boardId) const {
    const auto board = boards_.find(boardId);
    if (board == boards_.end()) return std::nullopt;
    for (const auto& e : board->second)
        if (e.userId == user_.id) return e.score;
    return std::nullopt;
}

std::vector<LeaderboardEntry> GameServicesClient::LoadScores(const std::string& boardId, UserScope scope) const {
    std::vector<LeaderboardEntry> list;
    const auto board = boards_.find(boardId);
    if (board == boards_.end()) return list;
    for (const auto& e : board->second) {
        const bool isFriend = std::find(friends_.begin(), friends_.end(), e.userId) != friends_.end();
        if (scope == UserScope::Global || isFriend || (!user_.id.empty() && e.userId == user_.id)) list.push_back(e);
    }
    return list;
}

}  // namespace zk

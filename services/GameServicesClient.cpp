/*
 * Plays the part of a game-services platform with a local profile: one user, friend ids,
 * achievement percentages and score boards. Activate fills memory from the file through Read;
 * after that, queries answer from memory, while signing in or out and improved results write the
 * whole profile back through Store. Activate clears the profile first, so it has to come before
 * Authenticate and the reports. Reports are accepted only from a signed-in user, and SortBoard
 * keeps the boards best first.
 */
#include "services/GameServicesClient.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>

namespace zk {

namespace {
constexpr size_t MAX_NAME_BYTES = 64;

// Gives "g" and 20 decimal digits. These 21 characters are under MAX_NAME_BYTES, so ReadName does
// not cut the id when it is read back.
std::string NewUserId() {
    // A platform user id must differ between players even when the game's generator is seeded for a replay.
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string id = "g";
    for (int i = 0; i < 20; ++i) id += static_cast<char>('0' + digit(device));
    return id;
}

// An unset or empty USER gives "Player". The cut counts bytes and may split a UTF-8 character; the
// replace handler in Store keeps that from throwing.
std::string LocalUserName() {
    const char* name = std::getenv("USER");
    std::string text = name && *name ? name : "Player";
    if (text.size() > MAX_NAME_BYTES) text.resize(MAX_NAME_BYTES);
    return text;
}

/// A name or id of at most MAX_NAME_BYTES; a longer one is cut rather than refused.
bool ReadName(const JsonReader& read, const nlohmann::json& object, const char* key, std::string& out,
              JsonReader::Presence presence = JsonReader::Presence::Optional) {
    // The reader gets the file size as its limit, so that a name of 65 bytes or more reaches the
    // cut below instead of being refused.
    if (!read.Read(object, key, out, GameServicesClient::MAX_FILE_BYTES, presence)) return false;
    if (out.size() > MAX_NAME_BYTES) out.resize(MAX_NAME_BYTES);
    return true;
}

// Higher scores come first, equal scores by name: 50 Bo, 70 Cy, 50 Al becomes 70 Cy, 50 Al, 50 Bo.
// Entries equal in both keep their old order.
void SortBoard(std::vector<LeaderboardEntry>& board) {
    std::stable_sort(board.begin(), board.end(), [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.userName < b.userName;
    });
}
}  // namespace

void GameServicesClient::Clear() {
    user_ = {};
    friends_.clear();
    achievements_.clear();
    boards_.clear();
}

void GameServicesClient::Activate() {
    Clear();
    std::error_code ec;
    if (path_.empty() || !std::filesystem::exists(path_, ec)) return;
    if (!std::filesystem::is_regular_file(path_, ec)) {
        Log::Error("The game-services file {} is not a regular file; it is left as it is, and a new profile begins", path_);
        return;
    }
    std::vector<std::string> errors;
    // Stays false when the file cannot be read or its text is not an object; then nothing is
    // written back.
    bool readSome = false;
    if (const auto bytes = ReadFile(path_, MAX_FILE_BYTES))
        readSome = Read(*bytes, errors);
    else
        errors.push_back(fmt::format("{}: cannot be read or is larger than {} bytes", FILE_NAME, MAX_FILE_BYTES));
    if (errors.empty()) return;
    LogReadErrors(errors);
    // The player's progress is kept aside rather than overwritten by the next report.
    const auto kept = KeepDamagedFile(path_);
    if (!kept) return;
    Log::Error("The game-services file {} is damaged; it is kept as {} and {}", path_, *kept,
               readSome ? "the entries that read are kept" : "a new profile begins");
    if (readSome) Store();
}

bool GameServicesClient::Read(std::string_view text, std::vector<std::string>& errors) {
    // Runs before the parse, so text that is refused leaves an empty profile and not the previous
    // one.
    Clear();
    const JsonReader read(FILE_NAME, errors);
    const auto root = read.ParseObject(text);
    if (!root) return false;
    if (const auto* user = read.Object(*root, "user")) {
        const JsonReader in = read.In("user");
        ReadName(in, *user, "id", user_.id);
        // Set first as the fallback for a profile without a name.
        user_.userName = LocalUserName();
        ReadName(in, *user, "name", user_.userName);
        bool signedIn = false;
        in.Read(*user, "signedIn", signedIn);
        // A profile without an id cannot be signed in, as scores are stored under that id.
        user_.authenticated = !user_.id.empty() && signedIn;
    }
    if (const auto* list = read.Array(*root, "friends")) {
        for (size_t i = 0; i < list->size(); ++i) {
            std::string id;
            if (read.In("friends").At(i).Text((*list)[i], id, MAX_NAME_BYTES)) friends_.push_back(std::move(id));
        }
    }
    if (const auto* table = read.Object(*root, "achievements")) {
        for (const auto& [id, percent] : table->items()) {
            double value = 0;
            if (read.In("achievements").In(id).Number(percent, value, 0.0, 100.0)) achievements_[id] = value;
        }
    }
    if (const auto* boards = read.Object(*root, "leaderboards")) {
        for (const auto& [boardId, entries] : boards->items()) {
            const JsonReader board = read.In("leaderboards");
            const auto* list = board.Array(*boards, boardId);
            if (!list) continue;
            auto& kept = boards_[boardId];
            // The limit applies in file order, before the sort. That keeps the best entries when
            // the list is already sorted, as the ones Store writes are.
            for (size_t i = 0; i < list->size() && kept.size() < MAX_BOARD_ENTRIES; ++i) {
                const JsonReader in = board.In(boardId).At(i);
                LeaderboardEntry entry;
                if (!ReadName(in, (*list)[i], "id", entry.userId, JsonReader::Presence::Required) ||
                    !in.Read((*list)[i], "score", entry.score, std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max(), JsonReader::Presence::Required))
                    continue;
                entry.userName = entry.userId;
                ReadName(in, (*list)[i], "name", entry.userName);
                kept.push_back(std::move(entry));
            }
            SortBoard(kept);
        }
    }
    return true;
}

bool GameServicesClient::Store() const {
    // The keys have to match those in Read. Only these four are written, so anything else in the
    // file is gone after the next store.
    nlohmann::ordered_json root;
    root["user"] = {{"id", user_.id}, {"name", user_.userName}, {"signedIn", user_.authenticated}};
    root["friends"] = friends_;
    root["achievements"] = achievements_;
    // Made an object explicitly, because a default value would be written as null when there are
    // no boards.
    nlohmann::ordered_json boards = nlohmann::ordered_json::object();
    for (const auto& [boardId, entries] : boards_) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& e : entries) list.push_back({{"id", e.userId}, {"name", e.userName}, {"score", e.score}});
        boards[boardId] = std::move(list);
    }
    root["leaderboards"] = std::move(boards);
    if (path_.empty() || !WriteFileAtomic(path_, root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n")) {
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
    // A sign-in that cannot be stored does not count. The new id stays in memory, so the next try
    // uses the same one.
    if (!stored) user_.authenticated = false;
    if (callback) callback(stored);
}

void GameServicesClient::SignOut() {
    user_.authenticated = false;
    Store();
}

void GameServicesClient::ReportProgress(const std::string& achievementId, double percent, const std::function<void(bool)>& callback) {
    // NaN has to be refused here, because clamp would let it through.
    if (!user_.authenticated || achievementId.empty() || !std::isfinite(percent)) {
        if (callback) callback(false);
        return;
    }
    percent = std::clamp(percent, 0.0, 100.0);
    // The lookup creates a missing entry at 0, so a first report above 0 counts as progress. With
    // 40 stored, a report of 25 changes nothing and still answers true.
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
    // Only a first or a better score is written: with 500 stored, a report of 500 or 300 leaves
    // the board and the file alone and answers true.
    if (mine == board.end() || mine->score < score) {
        if (mine == board.end())
            board.push_back({user_.id, user_.userName, score});
        else
            mine->score = score;
        // From here on `mine` must not be used: push_back may have moved the entries, and the sort
        // reorders them.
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

// Still answers after SignOut, which keeps the user's id.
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
        // The empty-id test keeps a profile without an id from matching an entry whose stored id
        // is empty. Walking the board in order keeps the result best first.
        if (scope == UserScope::Global || isFriend || (!user_.id.empty() && e.userId == user_.id)) list.push_back(e);
    }
    return list;
}

}  // namespace zk

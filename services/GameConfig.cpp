/*
 * Loads the boot settings from a JSON file, checks them entry by entry and keeps one copy for the
 * run. Current loads on first use through Reload, which calls Load, and Load hands the file's text
 * to Parse. Parse starts from a default-built config and overwrites just the entries that pass, so
 * a bad entry costs only itself. ToJson writes the same keys that Parse reads, so a new setting
 * has to be added to both.
 */
#include "services/GameConfig.h"

#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

namespace zk {

namespace {
// A function-local static is built on the first call, so it does not depend on the order in which
// other files set up their statics. Empty means that nothing has been loaded yet.
std::optional<GameConfig>& Stored() {
    static std::optional<GameConfig> config;
    return config;
}

constexpr size_t MAX_ADDRESS_BYTES = 2048;
constexpr size_t MAX_COUNTRIES = 1000;
constexpr size_t MAX_COUNTRY_BYTES = 64;
// Longer than this and the consent page would wait on the answer too long.
constexpr float MIN_TIMEOUT_SEC = 0.05f;
constexpr float MAX_TIMEOUT_SEC = 30.0f;

bool IsWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

/// Takes one address entry when it is a web address; anything else is recorded and the default stays.
void ReadAddress(const JsonReader& read, const nlohmann::json& root, const char* key, std::string& field, bool allowEmpty) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    // The type test comes first because get_ref throws on a value that is not a string.
    const bool text = it->is_string() && it->get_ref<const std::string&>().size() <= MAX_ADDRESS_BYTES;
    if (text && ((allowEmpty && it->get_ref<const std::string&>().empty()) || IsWebAddress(it->get_ref<const std::string&>())))
        field = it->get<std::string>();
    else
        read.Fail(key, fmt::format("a web address of at most {} bytes{}", MAX_ADDRESS_BYTES, allowEmpty ? " or \"\"" : ""), &*it);
}

// The cast to unsigned char is needed because isalnum is undefined for the negative values a
// non-ASCII char can have.
bool IsPlatformId(const std::string& id) {
    return id.empty() ||
           (id.size() == 18 && std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
}

/// Takes the ids of the known names; a bad id or an unknown name is recorded and the rest still read.
void ReadIds(const JsonReader& read, const nlohmann::json& root, const char* key, std::map<std::string, std::string>& ids) {
    const auto* table = read.Object(root, key);
    if (!table) return;
    const JsonReader in = read.In(key);
    for (const auto& [name, id] : table->items()) {
        std::string text;
        // The map already holds the default names, so it doubles as the list of known ones: ids
        // are replaced here, and no name is added.
        if (!ids.contains(name))
            in.Fail(name, "is not a known name; it is ignored");
        else if (!in.Read(*table, name, text, 18))
            continue;
        else if (!IsPlatformId(text))
            in.Fail(name, "18 letters and digits", &id);
        else
            ids[name] = text;
    }
}

}  // namespace

const GameConfig& GameConfig::Current() {
    if (!Stored()) Reload();
    return *Stored();
}

const GameConfig& GameConfig::Reload() {
    // Assigning to a filled optional replaces the settings in place, so a reference returned
    // earlier shows the new values. Pointers or iterators into its strings and lists may no longer
    // hold.
    Stored() = Load(JoinPath(Application::persistentDataPath(), FILE_NAME));
    return *Stored();
}

std::string GameConfig::ToJson() const {
    nlohmann::ordered_json out;
    out["geolocationEndpoint"] = geolocationEndpoint;
    out["geolocationTimeoutSec"] = geolocationTimeoutSec;
    out["privacyPolicyUrl"] = privacyPolicyUrl;
    out["storeUrl"] = storeUrl;
    out["europeanCountries"] = europeanCountries;
    out["achievementIds"] = achievementIds;
    out["leaderboardIds"] = leaderboardIds;
    return out.dump(2);
}

GameConfig GameConfig::Load(const std::string& path) {
    GameConfig config;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // The defaults are returned whether or not this write works.
        if (!WriteFileAtomic(path, config.ToJson() + "\n")) Log::Warning("The settings file {} could not be written", path);
        return config;
    }
    const auto bytes = ReadFile(path, MAX_FILE_BYTES);
    if (!bytes) {
        Log::Error("The settings file {} cannot be read or is larger than {} bytes; the defaults are used", path, MAX_FILE_BYTES);
        return config;
    }
    // The file is left as it is: the game never writes over it, so whatever the player wrote there can
    // still be mended by hand.
    std::vector<std::string> errors;
    auto read = Parse(*bytes, errors);
    LogReadErrors(errors);
    if (!read) {
        Log::Error("The settings file {} is not a JSON object; the defaults are used", path);
        return config;
    }
    return *read;
}

std::optional<GameConfig> GameConfig::Parse(std::string_view text, std::vector<std::string>& errors) {
    GameConfig config;
    const JsonReader read(FILE_NAME, errors);
    const auto root = read.ParseObject(text);
    if (!root) return std::nullopt;
    // The empty string has to be accepted here: it is the default, and ToJson writes it into a new
    // file.
    ReadAddress(read, *root, "geolocationEndpoint", config.geolocationEndpoint, true);
    ReadAddress(read, *root, "privacyPolicyUrl", config.privacyPolicyUrl, false);
    ReadAddress(read, *root, "storeUrl", config.storeUrl, false);
    read.Read(*root, "geolocationTimeoutSec", config.geolocationTimeoutSec, MIN_TIMEOUT_SEC, MAX_TIMEOUT_SEC);
    // An empty list is valid and is taken, after which no country counts as European. With 1001
    // codes the loop stops at 1000, so the sizes differ and the list is refused as too long.
    if (const auto* list = read.Array(*root, "europeanCountries")) {
        std::vector<std::string> countries;
        for (size_t i = 0; i < list->size() && i < MAX_COUNTRIES; ++i) {
            std::string code;
            // A bad code ends the loop with fewer codes than the list has: if the fifth of 30 is
            // bad, 4 are collected and the default list stays.
            if (!read.In("europeanCountries").At(i).Text((*list)[i], code, MAX_COUNTRY_BYTES)) break;
            countries.push_back(std::move(code));
        }
        // A list with a bad code is not taken at all: dropping one country would silently change the consent rule.
        if (countries.size() == list->size())
            config.europeanCountries = std::move(countries);
        else if (list->size() > MAX_COUNTRIES)
            read.Fail("europeanCountries", fmt::format("at most {} country codes", MAX_COUNTRIES), &*list);
    }
    ReadIds(read, *root, "achievementIds", config.achievementIds);
    ReadIds(read, *root, "leaderboardIds", config.leaderboardIds);
    return config;
}

bool GameConfig::IsEuropean(const std::string& country) const {
    return std::find(europeanCountries.begin(), europeanCountries.end(), country) != europeanCountries.end();
}

}  // namespace zk

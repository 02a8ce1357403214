/*
 * Loads the boot settings by starting from a GameConfig with its built-in defaults and overwriting
 * only those fields whose JSON entries pass their checks. Current loads on first use and
 * afterwards returns the same stored object, while Reload replaces its contents from the current
 * data directory. Problems are logged and never reach the caller, who always gets a complete
 * configuration.
 */
#include "services/GameConfig.h"

#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

namespace zk {

namespace {
// Holds the one shared configuration, created on first call. Reload assigns into this same object,
// so a GameConfig reference obtained earlier sees the new values, but pointers into its strings or
// containers may no longer hold.
std::optional<GameConfig>& Stored() {
    static std::optional<GameConfig> config;
    return config;
}

bool IsWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

/// Takes one address entry when it is a web address; anything else is logged and the default stays.
void ReadAddress(const nlohmann::json& root, const char* key, std::string& field, bool allowEmpty) {
    // An absent key is normal and keeps the default without a warning.
    if (!root.contains(key)) return;
    const auto& value = root[key];
    if (value.is_string()) {
        const auto& url = value.get_ref<const std::string&>();
        // Emptiness is a valid setting only where the caller allows it; otherwise the address
        // needs a web scheme and at most 2047 bytes.
        if ((allowEmpty && url.empty()) || (IsWebAddress(url) && url.size() < 2048)) {
            field = url;
            return;
        }
    }
    Log::Warning("{}: \"{}\" is not a web address; the default is used", GameConfig::FILE_NAME, key);
}
// An empty id passes because it marks an entry that is not reported.
bool IsPlatformId(const std::string& id) {
    return id.empty() || (id.size() == 18 && std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
}

/// Takes the ids of the known names; a bad id or an unknown name is logged and the rest still read.
void ReadIds(const nlohmann::json& root, const char* key, std::map<std::string, std::string>& ids) {
    if (!root.contains(key)) return;
    const auto& value = root[key];
    if (!value.is_object()) {
        Log::Warning("{}: \"{}\" is not a table of ids; the defaults are used", GameConfig::FILE_NAME, key);
        return;
    }
    for (const auto& [name, id] : value.items()) {
        // Since unknown names stop here, the assignment below only replaces existing entries and
        // the file cannot add names to the map.
        if (!ids.contains(name)) {
            Log::Warning("{}: \"{}\" has no entry \"{}\"; it is ignored", GameConfig::FILE_NAME, key, name);
        } else if (!id.is_string() || !IsPlatformId(id.get_ref<const std::string&>())) {
            Log::Warning("{}: \"{}\" of \"{}\" is not 18 letters and digits; the default is used", GameConfig::FILE_NAME, name, key);
        } else {
            ids[name] = id.get<std::string>();
        }
    }
}
}  // namespace

const GameConfig& GameConfig::Current() {
    if (!Stored()) Reload();
    return *Stored();
}

const GameConfig& GameConfig::Reload() {
    Stored() = Load(JoinPath(Application::persistentDataPath(), FILE_NAME));
    return *Stored();
}

// The keys must match those Load looks up. The ordered JSON type keeps them in the order written
// here.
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
    // The first run writes the defaults out so there is a file to edit; if that fails, the
    // defaults are still returned.
    if (!std::filesystem::exists(path, ec)) {
        if (!WriteFileAtomic(path, config.ToJson() + "\n")) Log::Warning("The settings file {} could not be written", path);
        return config;
    }
    const auto bytes = ReadFile(path, MAX_FILE_BYTES);
    if (!bytes) {
        Log::Error("The settings file {} cannot be read or is larger than {} bytes; the defaults are used", path,
                   MAX_FILE_BYTES);
        return config;
    }
    // Parsing without exceptions returns a discarded value for malformed text, which the next test
    // catches.
    const nlohmann::json root = nlohmann::json::parse(*bytes, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        // The file is left as it is, so whatever the player wrote there can still be mended by hand.
        Log::Error("The settings file {} is not a JSON object; the defaults are used", path);
        return config;
    }
    // Only the geolocation endpoint may be empty, as that turns the request off.
    ReadAddress(root, "geolocationEndpoint", config.geolocationEndpoint, true);
    ReadAddress(root, "privacyPolicyUrl", config.privacyPolicyUrl, false);
    ReadAddress(root, "storeUrl", config.storeUrl, false);
    if (root.contains("geolocationTimeoutSec")) {
        const auto& value = root["geolocationTimeoutSec"];
        // The type is tested before get(), which would throw on text. A value of 60 is capped to
        // 30 and 0.5 is kept, while 0, -1 or "5" leave the default of 4 seconds.
        if (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() > 0)
            config.geolocationTimeoutSec = static_cast<float>(std::min(value.get<double>(), 30.0));
        else
            Log::Warning("{}: \"geolocationTimeoutSec\" is not a positive number; the default is used", FILE_NAME);
    }
    if (root.contains("europeanCountries")) {
        const auto& value = root["europeanCountries"];
        // The list is taken whole or not at all: one entry that is not text, or is over 64 bytes,
        // rejects it. An empty list passes and makes IsEuropean false for every country.
        const bool allStrings =
            value.is_array() && value.size() <= 1000 &&
            std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_string() && v.get_ref<const std::string&>().size() <= 64; });
        if (allStrings)
            config.europeanCountries = value.get<std::vector<std::string>>();
        else
            Log::Warning("{}: \"europeanCountries\" is not a list of country codes; the default is used", FILE_NAME);
    }
    ReadIds(root, "achievementIds", config.achievementIds);
    ReadIds(root, "leaderboardIds", config.leaderboardIds);
    return config;
}

// Exact comparison: with the default list "DE" matches and "de" does not.
bool GameConfig::IsEuropean(const std::string& country) const {
    return std::find(europeanCountries.begin(), europeanCountries.end(), country) != europeanCountries.end();
}

}  // namespace zk

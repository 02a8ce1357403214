#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The settings the boot needs, kept in one JSON file in the data directory ("config.json"). A missing file is
/// written with the shipped defaults; a broken file, or a broken entry, is logged and the default is used.
struct GameConfig {
    static constexpr const char* FILE_NAME = "config.json";
    /// Larger files are not read.
    static constexpr size_t MAX_FILE_BYTES = 256u << 10;

    /// The IP geolocation service, answering JSON with a "country" field. Empty: no request is made.
    std::string geolocationEndpoint;
    /// How long a geolocation request may take in all, in seconds.
    float geolocationTimeoutSec = 4.0f;
    std::string privacyPolicyUrl = "https://www.quillory.com/privacy-policy";
    std::string storeUrl = "https://play.google.com/store/apps/details?id=com.quillory.zapkin";
    /// The "country" answers that count as Europe (exact, case-sensitive): ISO 3166 codes of the EU, the EEA,
    /// the United Kingdom and Switzerland.
    std::vector<std::string> europeanCountries{"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE",
                                               "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT",
                                               "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH"};

    /// The game-services platform's id of each achievement (by its name, such as "BatteryBaby") and of each
    /// leaderboard ("Score", "Level"): 18 letters and digits, or empty for one that is not reported.
    std::map<std::string, std::string> achievementIds{
        {"BatteryBaby", "CgkI7tWz8qAXEAIQAQ"},   {"Zapkin", "CgkI7tWz8qAXEAIQAg"},         {"BatteryMan", "CgkI7tWz8qAXEAIQAw"},
        {"BatteryLegend", "CgkI7tWz8qAXEAIQBA"}, {"ForgotToCharge", "CgkI7tWz8qAXEAIQBQ"}, {"ThreesAParty", "CgkI7tWz8qAXEAIQBg"},
        {"Whoops", "CgkI7tWz8qAXEAIQBw"},        {"PyramidScheme", "CgkI7tWz8qAXEAIQCA"},  {"Collector", "CgkI7tWz8qAXEAIQCQ"}};
    std::map<std::string, std::string> leaderboardIds{{"Score", "CgkI7tWz8qAXEAIQCg"}, {"Level", "CgkI7tWz8qAXEAIQCw"}};

    /// The settings of this run, read from the data directory on first use.
    static const GameConfig& Current();
    /// Reads the file of the current data directory again (after the data directory changed).
    static const GameConfig& Reload();
    /// Reads `path`; writes the defaults there when there is no file.
    static GameConfig Load(const std::string& path);
    /// The settings in `text` (the file's contents); entries that cannot be used are recorded in `errors` and
    /// keep their defaults. Nothing when the text is not a settings object at all.
    static std::optional<GameConfig> Parse(std::string_view text, std::vector<std::string>& errors);
    /// The settings as the file holds them.
    std::string ToJson() const;
    bool IsEuropean(const std::string& country) const;
};

}  // namespace zk

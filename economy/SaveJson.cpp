/*
 * Turns a SaveData into an ordered JSON object and back. Writing walks the members in a fixed
 * order through small helpers that map absent texts, lists and dictionaries to JSON null. Reading
 * hands each key to ReadMember, whose typed readers check a value's JSON type before converting it
 * and throw JsonError at the first mismatch. SaveDataFromJson catches that error and turns it into
 * a null result with a message, so a caller gets a complete save or none. Both directions must
 * agree on key names and value shapes.
 */
#include "economy/SaveJson.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace zk {

namespace {

using Json = nlohmann::ordered_json;

/// A single-precision member as .NET prints it: the shortest decimal that reads back to the same float
/// (0.35, not 0.3499999940395355).
Json Single(float value) {
    char digits[32];
    // to_chars writes no terminator, so one byte is held back for the '\0' that strtod needs.
    // Printing the float 0.35 gives "0.35", which strtod reads as the double nearest 0.35; a plain
    // widening cast would carry over 0.3499999940395355.
    auto* const end = std::to_chars(digits, digits + sizeof digits - 1, value).ptr;
    *end = '\0';
    return std::strtod(digits, nullptr);
}

// An absent text becomes null and an empty one becomes "", so OptText can tell the two apart on
// the way back.
Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

Json Date(const DateTime& d) {
    Json j = Json::object();
    j["ticks"] = d.ticks();
    j["kind"] = static_cast<int>(d.kind());
    return j;
}

// A missing list gives null and an empty one gives [], a difference ReadList restores. Entries may
// be absent too: "a" followed by an absent text gives ["a", null].
Json List(const std::shared_ptr<StringList>& list) {
    if (!list) return nullptr;
    Json j = Json::array();
    for (const auto& item : *list) j.push_back(Text(item));
    return j;
}

Json Character(const std::shared_ptr<CharacterSaveData>& c) {
    if (!c) return nullptr;
    Json j = Json::object();
    j["character_track"] = Text(c->character_track);
    j["character_skin"] = Text(c->character_skin);
    j["character_accessory"] = Text(c->character_accessory);
    return j;
}

// `value` turns one entry into JSON, so the same code serves flags and characters. Entries keep
// the dictionary's enumeration order, and a null dictionary stays null instead of becoming {}.
template <typename V, typename F>
Json Dictionary(const std::shared_ptr<StringDictionary<V>>& d, F value) {
    if (!d) return nullptr;
    Json j = Json::object();
    // Reaches the vector-like container beneath the JSON object, so that entries can be reserved
    // and appended directly.
    auto& members = j.get_ref<Json::object_t&>();
    members.reserve(static_cast<size_t>(d->Count()));
    // The dictionary's keys are unique already; ordered_json's own insert would search every key so far.
    for (const auto& [key, v] : *d) members.emplace_back(key, value(v));
    return j;
}

// The one exception type SaveDataFromJson catches. Readers must therefore test a value's type
// before calling get, since the library's own type error would pass straight through to the
// caller.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn, it lets the readers use it as a guard and go on as if the check held.
// Wrong("loginCount", "a whole number") reports: "loginCount" must be a whole number.
[[noreturn]] void Wrong(std::string_view key, std::string_view what) { throw JsonError(fmt::format("\"{}\" must be {}", key, what)); }

int32_t Int(std::string_view key, const Json& j) {
    // 3.0 is refused as well, because the library stores a number with a fraction part as floating
    // point.
    if (!j.is_number_integer()) Wrong(key, "a whole number");
    const auto v = j.get<int64_t>();
    // The range is tested while the value is still 64 bits wide: 2147483648 is refused here, where
    // the cast alone would turn it into a negative number.
    if (v < INT32_MIN || v > INT32_MAX) Wrong(key, "a 32-bit number");
    return static_cast<int32_t>(v);
}

bool Bool(std::string_view key, const Json& j) {
    if (!j.is_boolean()) Wrong(key, "true or false");
    return j.get<bool>();
}

// Accepts whole numbers too, so 1 reads as 1.0f. Narrowing undoes Single: the double 0.35 becomes
// the float 0.35 again.
float Float(std::string_view key, const Json& j) {
    if (!j.is_number()) Wrong(key, "a number");
    return static_cast<float>(j.get<double>());
}

std::optional<std::string> OptText(std::string_view key, const Json& j) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) Wrong(key, "a string or null");
    return j.get<std::string>();
}

DateTime ReadDate(std::string_view key, const Json& j) {
    // The object test comes first because the later ones look up members. With both keys present,
    // a size of 2 means there is no third, and the const lookups below may rely on the keys
    // existing.
    if (!j.is_object() || !j.contains("ticks") || !j.contains("kind") || j.size() != 2) Wrong(key, "{\"ticks\": N, \"kind\": K}");
    if (!j["ticks"].is_number_integer()) Wrong(key, "a date-time with whole ticks");
    const auto ticks = j["ticks"].get<int64_t>();
    const int32_t kind = Int(key, j["kind"]);
    // Both limits are inclusive. Checking kind against 0 to 3 comes before the cast to
    // DateTimeKind, so 4 is refused.
    if (ticks < 0 || ticks > DateTime::MAX_TICKS || kind < 0 || kind > 3) Wrong(key, "a date-time in range");
    return {ticks, static_cast<DateTimeKind>(kind)};
}

std::shared_ptr<StringList> ReadList(std::string_view key, const Json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_array()) Wrong(key, "an array of strings or null");
    auto list = std::make_shared<StringList>();
    for (const Json& item : j) list->Add(OptText(key, item));
    return list;
}

// Members may come in any order or be left out; one left out keeps what a newly made
// CharacterSaveData holds. An unknown name is an error, so a misspelt key is not silently dropped.
std::shared_ptr<CharacterSaveData> ReadCharacter(std::string_view key, const Json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) Wrong(key, "an object or null");
    auto c = std::make_shared<CharacterSaveData>();
    for (const auto& [name, value] : j.items()) {
        if (name == "character_track")
            c->character_track = OptText(name, value);
        else if (name == "character_skin")
            c->character_skin = OptText(name, value);
        else if (name == "character_accessory")
            c->character_accessory = OptText(name, value);
        else
            throw JsonError(fmt::format("\"{}\" has an unknown member \"{}\"", key, name));
    }
    return c;
}

// `value` receives the dictionary's key, not the entry's, so a bad flag inside player_unlocks is
// reported under "player_unlocks". Add returning false marks a repeated key and ends the read.
template <typename V, typename F>
std::shared_ptr<StringDictionary<V>> ReadDictionary(std::string_view key, const Json& j, F value) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) Wrong(key, "an object or null");
    auto d = std::make_shared<StringDictionary<V>>();
    for (const auto& [name, v] : j.items())
        if (!d->Add(name, value(key, v))) throw JsonError(fmt::format("\"{}\" has the key \"{}\" twice", key, name));
    return d;
}

// Null gives a default Currency, and parts left out count as 0: {"red": 5} yields 0, 0, 5, 0. The
// order of NAMES must match the constructor's arguments, as the index found there picks the slot.
Currency ReadCurrency(std::string_view key, const Json& j) {
    if (j.is_null()) return {};
    if (!j.is_object()) Wrong(key, "an object of green, yellow, red and universal");
    int32_t parts[4] = {};
    constexpr const char* NAMES[4] = {"green", "yellow", "red", "universal"};
    for (const auto& [name, value] : j.items()) {
        int index = -1;
        for (int i = 0; i < 4; ++i)
            if (name == NAMES[i]) index = i;
        if (index < 0) throw JsonError(fmt::format("\"{}\" has an unknown member \"{}\"", key, name));
        parts[index] = Int(name, value);
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// Each key here pairs with one written by SaveDataToJson. A new member needs a line there and a
// branch here under the same name; without the branch, the final else would refuse the writer's
// own output.
void ReadMember(SaveData& d, const std::string& key, const Json& v) {
    if (key == "tutorialStep")
        d.tutorialStep = static_cast<TutorialStep>(Int(key, v));
    else if (key == "player_currency")
        d.player_currency = ReadCurrency(key, v);
    else if (key == "player_highScore")
        d.player_highScore = Int(key, v);
    else if (key == "player_highscore_character")
        d.player_highscore_character = OptText(key, v);
    else if (key == "player_characterSelected")
        d.player_characterSelected = OptText(key, v);
    else if (key == "player_newItems")
        d.player_newItems = ReadList(key, v);
    else if (key == "player_unlocks")
        d.player_unlocks = ReadDictionary<bool>(key, v, Bool);
    else if (key == "player_characters")
        d.player_characters = ReadDictionary<std::shared_ptr<CharacterSaveData>>(key, v, ReadCharacter);
    else if (key == "player_consent")
        d.player_consent = Bool(key, v);
    else if (key == "loginCount")
        d.loginCount = Int(key, v);
    else if (key == "moreGamesPressed")
        d.moreGamesPressed = Bool(key, v);
    else if (key == "player_bundles")
        d.player_bundles = ReadDictionary<bool>(key, v, Bool);
    else if (key == "player_first_open")
        d.player_first_open = ReadDate(key, v);
    else if (key == "sfxSetting")
        d.sfxSetting = Float(key, v);
    else if (key == "bgmSetting")
        d.bgmSetting = Float(key, v);
    else if (key == "bloomSetting")
        d.bloomSetting = Int(key, v);
    else if (key == "facebookAutoLogin")
        d.facebookAutoLogin = Bool(key, v);
    else if (key == "languageSetting")
        d.languageSetting = static_cast<Language>(Int(key, v));
    else if (key == "lastCaseGeneration")
        d.lastCaseGeneration = ReadDate(key, v);
    else if (key == "startEasyCaseIndex")
        d.startEasyCaseIndex = Int(key, v);
    else if (key == "multiCaseIndex")
        d.multiCaseIndex = Int(key, v);
    else if (key == "greenCaseRewards")
        d.greenCaseRewards = ReadList(key, v);
    else if (key == "yellowCaseRewards")
        d.yellowCaseRewards = ReadList(key, v);
    else if (key == "redCaseRewards")
        d.redCaseRewards = ReadList(key, v);
    else if (key == "multiCaseRewards")
        d.multiCaseRewards = ReadList(key, v);
    else if (key == "friendsPassed")
        d.friendsPassed = Int(key, v);
    else if (key == "currentExp")
        d.currentExp = Int(key, v);
    else if (key == "currentBundleID")
        d.currentBundleID = OptText(key, v);
    else if (key == "lastBundlePicked")
        d.lastBundlePicked = ReadDate(key, v);
    else
        throw JsonError(fmt::format("\"{}\" is not a member of the save", key));
}

}  // namespace

// ordered_json keeps insertion order, so the order of these assignments is the order of the keys
// in the result.
nlohmann::ordered_json SaveDataToJson(const SaveData& d) {
    auto boolean = [](bool b) { return Json(b); };
    Json j = Json::object();
    j["tutorialStep"] = static_cast<int32_t>(d.tutorialStep);
    // The library makes an object from a braced list when every element is a pair that starts with
    // a string, as here.
    j["player_currency"] = {{"green", d.player_currency.green()},
                            {"yellow", d.player_currency.yellow()},
                            {"red", d.player_currency.red()},
                            {"universal", d.player_currency.universal()}};
    j["player_highScore"] = d.player_highScore;
    j["player_highscore_character"] = Text(d.player_highscore_character);
    j["player_characterSelected"] = Text(d.player_characterSelected);
    j["player_newItems"] = List(d.player_newItems);
    j["player_unlocks"] = Dictionary(d.player_unlocks, boolean);
    // Character also takes a null entry and returns null for it, which ReadCharacter turns back
    // into a null pointer.
    j["player_characters"] = Dictionary(d.player_characters, Character);
    j["player_consent"] = d.player_consent;
    j["loginCount"] = d.loginCount;
    j["moreGamesPressed"] = d.moreGamesPressed;
    j["player_bundles"] = Dictionary(d.player_bundles, boolean);
    j["player_first_open"] = Date(d.player_first_open);
    j["sfxSetting"] = Single(d.sfxSetting);
    j["bgmSetting"] = Single(d.bgmSetting);
    j["bloomSetting"] = d.bloomSetting;
    j["facebookAutoLogin"] = d.facebookAutoLogin;
    j["languageSetting"] = static_cast<int32_t>(d.languageSetting);
    j["lastCaseGeneration"] = Date(d.lastCaseGeneration);
    j["startEasyCaseIndex"] = d.startEasyCaseIndex;
    j["multiCaseIndex"] = d.multiCaseIndex;
    j["greenCaseRewards"] = List(d.greenCaseRewards);
    j["yellowCaseRewards"] = List(d.yellowCaseRewards);
    j["redCaseRewards"] = List(d.redCaseRewards);
    j["multiCaseRewards"] = List(d.multiCaseRewards);
    j["friendsPassed"] = d.friendsPassed;
    j["currentExp"] = d.currentExp;
    j["currentBundleID"] = Text(d.currentBundleID);
    j["lastBundlePicked"] = Date(d.lastBundlePicked);
    return j;
}

// `error` is written only on failure. Neither CheckRanges nor EnsureCollections runs here, so a
// list given as null is still a null pointer in the result.
std::unique_ptr<SaveData> SaveDataFromJson(const nlohmann::ordered_json& json, std::string& error) {
    if (!json.is_object()) {
        error = "the save must be one JSON object";
        return nullptr;
    }
    // SaveManager starts a new game from the default constructor; the Empty tag is used here so
    // that keys the JSON lacks stay empty.
    auto data = std::make_unique<SaveData>(SaveData::Empty{});
    try {
        for (const auto& [key, value] : json.items()) ReadMember(*data, key, value);
    } catch (const JsonError& e) {
        // Members read before the failure are discarded with `data`, so no half-filled save gets
        // out.
        error = e.what();
        return nullptr;
    }
    return data;
}

}  // namespace zk

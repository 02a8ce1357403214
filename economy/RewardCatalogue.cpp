/*
 * Builds the reward catalogue from four JSON texts. Each file gets its own reader, which records
 * faults and logs them at the end, while one set of ids and one count of rejected entries run
 * through all four, so an id used in one file is refused in the next. Tracks and accessories must
 * be read before characters, because a character's defaults are looked up in the lists filled so
 * far. Objects refer to each other by raw pointers into rewards the catalogue owns. Once all files
 * are read, a missing default character or an empty track list is made good.
 */
#include "economy/RewardCatalogue.h"

#include "economy/CurrencyJson.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <set>
#include <utility>

namespace zk {
namespace {

using nlohmann::json;

// A tempo beyond this can only be a slip of the pen.
constexpr double MAX_BPM = 1000.0;

// Same names and values as the audio's BGMType.
constexpr std::array<std::pair<std::string_view, int32_t>, 11> BGM_NAMES{{
    {"Main_Theme", 0},
    {"Shielded_Main_Theme", 1},
    {"Electro_Hiphop", 2},
    {"Shielded_Electro_Hiphop", 3},
    {"MindTheArrow", 4},
    {"GelatoFlicker", 5},
    {"Shielded_GelatoFlicker", 6},
    {"Factory", 7},
    {"Enterprise", 8},
    {"TheBeginning", 9},
    {"Collaboration", 10},
}};

constexpr auto REQUIRED = JsonReader::Presence::Required;
constexpr size_t MAX_TEXT_BYTES = 256;
constexpr int32_t MAX_PRICE = 1'000'000;
constexpr int32_t MAX_COIN_AMOUNT = 1'000'000;
// A skin banks about a small tilt axis; anything this far out is a slip of the pen.
constexpr float MAX_BANK_AXIS = 1000.0f;

/// Reads one file's entries, recording each fault with the file and the entry it is in; the lines are logged
/// once the file is read.
class EntryReader {
public:
    // Keeps references to the source, the id set and the counter, so all three must outlive the
    // reader.
    EntryReader(const RewardCatalogue::Source& source, std::set<std::string>& ids, int& rejected)
        : source_(source), read_(source.file, errors_), ids_(ids), rejected_(rejected) {}
    // The JSON reader member records into this object's own error list; a copy would go on writing
    // to the list of the object it was copied from.
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    /// The file's list of entries; empty (recorded) when the file is missing or not a JSON list.
    json Entries() const {
        // Load turns a file it cannot read into empty text, so a missing file and an empty one end
        // up here alike.
        if (source_.text.empty()) {
            read_.Fail("", "missing or empty file");
            return json::array();
        }
        auto doc = read_.ParseArray(source_.text);
        return doc ? std::move(*doc) : json::array();
    }

    JsonReader At(size_t index) const { return read_.At(index); }

    /// Fills the fields every reward has; false (recorded, counted) when the entry cannot be used.
    bool ReadCommon(const JsonReader& at, const json& entry, RewardObject& reward) {
        // Returns at the first fault that makes the entry unusable, so one entry is counted once.
        // Id and tier must be there, and the price must be read without a fault; a bad icon or
        // theme is not a reason to reject.
        if (!entry.is_object()) {
            at.Fail("", "an object", &entry);
            return Reject();
        }
        if (!at.Read(entry, "id", reward.unlockId, MAX_TEXT_BYTES, REQUIRED)) return Reject();
        if (reward.unlockId.empty()) {
            at.Fail("id", "an id that is not empty", &entry["id"]);
            return Reject();
        }
        if (ids_.contains(reward.unlockId)) {
            at.Fail("id", fmt::format("'{}' is already used", reward.unlockId));
            return Reject();
        }
        // A label may be left out, but one that is present and cannot be read costs the whole
        // entry.
        if (entry.contains("label") && !at.Read(entry, "label", reward.rewardLabel, MAX_TEXT_BYTES)) return Reject();
        std::string tier;
        if (!at.Read(entry, "tier", tier, MAX_TEXT_BYTES, REQUIRED)) return Reject();
        const std::optional<RewardTier> parsedTier = ParseRewardTier(tier);
        if (!parsedTier) {
            at.Fail("tier", "a tier (Free, Common, Rare, Epic, Legendary or Premium)", &entry["tier"]);
            return Reject();
        }
        reward.tier = *parsedTier;
        if (!ReadCurrency(at, entry, "price", reward.cost, MAX_PRICE)) return Reject();
        at.Read(entry, "icon", reward.icon, MAX_TEXT_BYTES);
        if (const json* themes = at.Array(entry, "themes")) {
            for (size_t t = 0; t < themes->size(); ++t) {
                std::string name;
                if (!at.In("themes").At(t).Text((*themes)[t], name, MAX_TEXT_BYTES)) continue;
                if (const std::optional<RewardTheme> parsed = ParseRewardTheme(name))
                    reward.themes.push_back(*parsed);
                else
                    at.In("themes").At(t).Fail("", "a theme; left out", &(*themes)[t]);
            }
        }
        // Also reached when the listed themes were all left out: an entry whose one theme is
        // misspelt ends up under All.
        if (reward.themes.empty()) reward.themes.push_back(RewardTheme::All);
        return true;
    }

    // Takes the id out of use for later entries. Tracks and coins call this only after their own
    // extra checks, so an entry that fails one of them leaves its id free.
    void Accept(const RewardObject& reward) { ids_.insert(reward.unlockId); }

    // Returns false in every case, so that ReadCommon can count and fail in one statement. The
    // first counter runs across all files, the second is for this file's log line.
    bool Reject() {
        ++rejected_;
        ++rejectedHere_;
        return false;
    }

    /// Logs what was recorded, with how many entries were left out.
    void Report() const {
        LogReadErrors(errors_);
        if (rejectedHere_ > 0) Log::Error("Catalogue {}: {} entries skipped", source_.file, rejectedHere_);
    }

private:
    const RewardCatalogue::Source& source_;
    // Must stay declared before the JSON reader below, which is constructed with it; members are
    // initialised in the order of declaration.
    std::vector<std::string> errors_;
    JsonReader read_;
    std::set<std::string>& ids_;
    int& rejected_;
    int rejectedHere_ = 0;
};

// The fallback is also the target of the read, so it comes back as given when the read leaves it
// alone.
std::string TextOr(const JsonReader& at, const json& entry, const char* key, std::string fallback = {}) {
    at.Read(entry, key, fallback, MAX_TEXT_BYTES);
    return fallback;
}

// Items that cannot be read are dropped and the others keep their order; without a list the result
// is empty.
std::vector<std::string> Texts(const JsonReader& at, const json& entry, const char* key) {
    std::vector<std::string> values;
    const json* list = at.Array(entry, key);
    for (size_t i = 0; list && i < list->size(); ++i)
        if (std::string value; at.In(key).At(i).Text((*list)[i], value, MAX_TEXT_BYTES)) values.push_back(std::move(value));
    return values;
}

// Searches from the front and returns a borrowed pointer, or null. The call to front() stands only
// in the return type and is not evaluated, so an empty list is fine.
template <typename List>
auto FindIn(const List& list, std::string_view id) -> decltype(list.front().get()) {
    for (const auto& reward : list)
        if (reward->unlockId == id) return reward.get();
    return nullptr;
}

void ReadTracks(EntryReader& reader, RewardCatalogue& catalogue) {
    const json entries = reader.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const JsonReader at = reader.At(i);
        const json& entry = entries[i];
        auto track = std::make_unique<TrackRewardObject>();
        if (!reader.ReadCommon(at, entry, *track)) continue;
        std::string bgm;
        if (!at.Read(entry, "bgm", bgm, MAX_TEXT_BYTES, REQUIRED)) {
            reader.Reject();
            continue;
        }
        track->bgmType = BgmTypeByName(bgm);
        // The piece of music is what makes a track usable, so an unknown name rejects the entry,
        // unlike an unknown shield name below.
        if (track->bgmType < 0) {
            at.Fail("bgm", "the name of a piece of music", &entry["bgm"]);
            reader.Reject();
            continue;
        }
        // A missing or unknown shield name gives -1, and the normal music then plays on under the
        // shield. "Main_Theme" alone gives 0 and 0; with "Shielded_Main_Theme" it gives 0 and 1.
        const int32_t shield = BgmTypeByName(TextOr(at, entry, "shieldBgm"));
        track->shieldBgmType = shield < 0 ? track->bgmType : shield;
        // Fills at most the five slots of the track: a list of three leaves the last two at 0, and
        // a list of seven has its last two ignored.
        if (const json* bpm = at.Array(entry, "bpm"))
            for (size_t b = 0; b < track->bpm.size() && b < bpm->size(); ++b)
                at.In("bpm").At(b).Number((*bpm)[b], track->bpm[b], 0.01f, static_cast<float>(MAX_BPM));
        reader.Accept(*track);
        catalogue.tracks.push_back(std::move(track));
    }
}

void ReadAccessories(EntryReader& reader, RewardCatalogue& catalogue) {
    const json entries = reader.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const JsonReader at = reader.At(i);
        auto accessory = std::make_unique<AccessoryRewardObject>();
        if (!reader.ReadCommon(at, entries[i], *accessory)) continue;
        // An empty list is a valid result here: it marks the entry that takes a worn accessory
        // off.
        accessory->parts = Texts(at, entries[i], "parts");
        reader.Accept(*accessory);
        catalogue.accessories.push_back(std::move(accessory));
    }
}

// Reads a character together with the skins nested in it. The skins wait in a local list until at
// least one has proved usable, so a rejected character leaves neither itself nor a skin pointing
// to it in the catalogue.
void ReadCharacters(EntryReader& reader, RewardCatalogue& catalogue) {
    const json entries = reader.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const JsonReader at = reader.At(i);
        const json& entry = entries[i];
        auto character = std::make_unique<CharacterRewardObject>();
        if (!reader.ReadCommon(at, entry, *character)) continue;
        const json* skinEntries = at.Array(entry, "skins", REQUIRED);
        if (!skinEntries || skinEntries->empty()) {
            // Only an empty list is recorded here; a missing one is left to the required read
            // above.
            if (skinEntries) at.Fail("skins", "a list of at least one skin", skinEntries);
            reader.Reject();
            continue;
        }
        character->characterPrefab = TextOr(at, entry, "prefab", character->unlockId);
        character->group = TextOr(at, entry, "group");
        // Comes before the skins are read, so that a skin with the same id as its character is
        // refused as a duplicate.
        reader.Accept(*character);

        std::vector<std::unique_ptr<SkinRewardObject>> ownSkins;
        for (size_t s = 0; s < skinEntries->size(); ++s) {
            const JsonReader skinAt = at.In("skins").At(s);
            const json& skinEntry = (*skinEntries)[s];
            auto skin = std::make_unique<SkinRewardObject>();
            // A bad skin is counted and left out, and the character goes on with the others.
            if (!reader.ReadCommon(skinAt, skinEntry, *skin)) continue;
            // Stays valid when the character is later moved into the catalogue, since only the
            // owning pointer moves and not the object.
            skin->character = character.get();
            skin->skinMat = TextOr(skinAt, skinEntry, "skinMat", skin->unlockId);
            skin->deathMat = TextOr(skinAt, skinEntry, "deathMat");
            skin->shader = TextOr(skinAt, skinEntry, "shader");
            skin->particles = Texts(skinAt, skinEntry, "particles");
            skin->loseParticles = TextOr(skinAt, skinEntry, "loseParticles");
            skin->screenParticles = TextOr(skinAt, skinEntry, "screenParticles");
            skin->trailRenderer = Texts(skinAt, skinEntry, "trails");
            skinAt.Read(skinEntry, "bankAxis", skin->bankAxis, -MAX_BANK_AXIS, MAX_BANK_AXIS);
            reader.Accept(*skin);
            ownSkins.push_back(std::move(skin));
        }
        if (ownSkins.empty()) {
            // Its skins were all rejected: the character has nothing to wear, so it cannot be listed.
            at.Fail("skins", "none of its skins could be read");
            // Counted on top of its skins: a character with two skins, both bad, adds three to the
            // rejected entries.
            reader.Reject();
            continue;
        }
        // The first skin that could be read, not the first one listed: if the first entry is bad,
        // the second becomes the default.
        character->defaultSkin = ownSkins.front().get();

        const std::string trackId = TextOr(at, entry, "defaultTrack");
        character->defaultTrack = FindIn(catalogue.tracks, trackId);
        // A character that names no track takes this path too, as does one whose track was
        // rejected earlier; the first track of the catalogue stands in and the fault is recorded
        // without rejecting the character.
        if (!character->defaultTrack) {
            if (!catalogue.tracks.empty()) character->defaultTrack = catalogue.tracks.front().get();
            at.Fail("defaultTrack", fmt::format("unknown default track '{}', using '{}'", trackId,
                                                character->defaultTrack ? character->defaultTrack->unlockId : ""));
        }
        // Naming no accessory is normal and recorded nowhere; only an id that is not found is a
        // fault, and the pointer then stays null.
        if (const std::string accessoryId = TextOr(at, entry, "defaultAccessory"); !accessoryId.empty()) {
            character->defaultAccessory = FindIn(catalogue.accessories, accessoryId);
            if (!character->defaultAccessory)
                at.Fail("defaultAccessory", fmt::format("unknown default accessory '{}', wearing none", accessoryId));
        }
        // Appended together, so the skins of one character stand side by side in the listing, in
        // file order.
        for (auto& skin : ownSkins) catalogue.skins.push_back(std::move(skin));
        catalogue.characters.push_back(std::move(character));
    }
}

void ReadCoins(EntryReader& reader, RewardCatalogue& catalogue) {
    const json entries = reader.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const JsonReader at = reader.At(i);
        auto coins = std::make_unique<CoinRewardObject>();
        if (!reader.ReadCommon(at, entries[i], *coins)) continue;
        // An amount below 1 or above the limit is refused, so a coin pack pays at least one coin.
        if (!at.Read(entries[i], "amount", coins->amount, 1, MAX_COIN_AMOUNT, REQUIRED)) {
            reader.Reject();
            continue;
        }
        // A colour that is missing or none of the three names below becomes Universal without
        // rejecting the entry.
        const std::string color = TextOr(at, entries[i], "color", "Universal");
        coins->color = color == "Green"    ? BatteryState::Green
                       : color == "Yellow" ? BatteryState::Yellow
                       : color == "Red"    ? BatteryState::Red
                                           : BatteryState::Universal;
        reader.Accept(*coins);
        catalogue.coins.push_back(std::move(coins));
    }
}

// Adds underscores until the id is unused: with "T_000000" taken, the result is "T_000000_".
std::string FreeId(const std::set<std::string>& ids, std::string id) {
    while (ids.contains(id)) id += "_";
    return id;
}

/// The game cannot start without the default character and a track to play: put back what bad data took away.
void EnsureDefaults(RewardCatalogue& catalogue, std::set<std::string>& ids) {
    // The track comes first, because the plain character below takes the front of the track list
    // as its default.
    if (catalogue.tracks.empty()) {
        Log::Error("Catalogue: no track could be read; using the main theme");
        auto track = std::make_unique<TrackRewardObject>();
        track->unlockId = FreeId(ids, "T_000000");
        track->rewardLabel = "chargeUp";
        track->tier = RewardTier::Free;
        track->themes = {RewardTheme::All};
        // Goes with the music value 0 that a new track starts with: the main theme and its
        // shielded version.
        track->shieldBgmType = 1;
        ids.insert(track->unlockId);
        catalogue.tracks.push_back(std::move(track));
    }
    if (FindIn(catalogue.characters, RewardCatalogue::DEFAULT_CHARACTER_ID)) return;
    Log::Error("Catalogue: the default character {} could not be read; using a plain one", RewardCatalogue::DEFAULT_CHARACTER_ID);
    auto character = std::make_unique<CharacterRewardObject>();
    // Set without FreeId on purpose of the lookup above: a default character rejected for its
    // skins has left its id in the set, and a changed id would not be found as the default.
    character->unlockId = std::string(RewardCatalogue::DEFAULT_CHARACTER_ID);
    character->rewardLabel = "spark";
    character->tier = RewardTier::Free;
    character->themes = {RewardTheme::All};
    character->characterPrefab = character->unlockId;
    auto skin = std::make_unique<SkinRewardObject>();
    skin->unlockId = FreeId(ids, "S_000000");
    skin->rewardLabel = "spark";
    skin->tier = RewardTier::Free;
    skin->themes = {RewardTheme::All};
    skin->character = character.get();
    skin->skinMat = skin->unlockId;
    character->defaultSkin = skin.get();
    character->defaultTrack = catalogue.tracks.front().get();
    ids.insert(character->unlockId);
    ids.insert(skin->unlockId);
    // Put in front so that the default leads both listings. The shift moves owning pointers only,
    // so pointers to the other rewards stay valid.
    catalogue.skins.insert(catalogue.skins.begin(), std::move(skin));
    catalogue.characters.insert(catalogue.characters.begin(), std::move(character));
}

}  // namespace

// The match is exact, including upper and lower case. No entry of the table has the value -1, so
// callers can test for a negative result.
int32_t BgmTypeByName(std::string_view name) {
    for (const auto& [text, value] : BGM_NAMES)
        if (text == name) return value;
    return -1;
}

// The full path serves as the source's name, so log lines point to the file on disk. A failed read
// is not handled here but passed on as empty text, which the reader reports.
RewardCatalogue RewardCatalogue::Load(const std::string& directory) {
    auto read = [&](const char* name) {
        const std::string path = JoinPath(directory, name);
        return Source{path, ReadFile(path).value_or(std::string())};
    };
    return Parse(Sources{read("tracks.json"), read("accessories.json"), read("characters.json"), read("coins.json")});
}

RewardCatalogue RewardCatalogue::Parse(const Sources& sources) {
    RewardCatalogue catalogue;
    std::set<std::string> ids;
    // Makes a fresh reader for each file, so errors and the skipped count are logged per file,
    // while the ids and the total carry over.
    const auto read = [&](const Source& source, void (*readEntries)(EntryReader&, RewardCatalogue&)) {
        EntryReader reader(source, ids, catalogue.rejectedEntries);
        readEntries(reader, catalogue);
        reader.Report();
    };
    read(sources.tracks, ReadTracks);
    read(sources.accessories, ReadAccessories);
    read(sources.characters, ReadCharacters);
    read(sources.coins, ReadCoins);
    EnsureDefaults(catalogue, ids);
    return catalogue;
}

// Coin packs are not searched, so the id of one gives null. The pointer belongs to the catalogue
// and is valid only as long as it is.
const RewardObject* RewardCatalogue::Find(std::string_view unlockId) const {
    if (const RewardObject* found = FindIn(characters, unlockId)) return found;
    if (const RewardObject* found = FindIn(tracks, unlockId)) return found;
    if (const RewardObject* found = FindIn(skins, unlockId)) return found;
    return FindIn(accessories, unlockId);
}

}  // namespace zk

#include "economy/RewardCatalogue.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <set>
#include <utility>

namespace zk {
namespace {

using nlohmann::json;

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

/// Reads one file's entries, logging each fault with the file and the entry it is in.
class EntryReader {
public:
    EntryReader(const RewardCatalogue::Source& source, std::set<std::string>& ids, int& rejected)
        : source_(source), ids_(ids), rejected_(rejected) {}

    /// The file's array of entries; empty (logged) when the file is missing or not a JSON array.
    json Entries() const {
        if (source_.text.empty()) {
            Log::Error("Catalogue {}: missing or empty file", source_.file);
            return json::array();
        }
        json doc = json::parse(source_.text, nullptr, false);
        if (doc.is_discarded() || !doc.is_array()) {
            Log::Error("Catalogue {}: not a JSON array of entries; the file is ignored", source_.file);
            return json::array();
        }
        return doc;
    }

    /// Fills the fields every reward has; false (logged, counted) when the entry cannot be used.
    bool ReadCommon(const json& entry, const std::string& where, RewardObject& reward) {
        if (!entry.is_object()) return Reject(where, "not an object");
        const auto id = entry.find("id");
        if (id == entry.end() || !id->is_string() || id->get<std::string>().empty()) return Reject(where, "no id");
        reward.unlockId = id->get<std::string>();
        const std::string at = where + " (" + reward.unlockId + ")";
        if (ids_.contains(reward.unlockId)) return Reject(at, "id already used");
        if (const auto label = entry.find("label"); label != entry.end()) {
            if (!label->is_string()) return Reject(at, "label is not a string");
            reward.rewardLabel = label->get<std::string>();
        }
        const auto tier = entry.find("tier");
        const auto parsedTier = tier != entry.end() && tier->is_string() ? ParseRewardTier(tier->get<std::string>()) : std::nullopt;
        if (!parsedTier) return Reject(at, "unknown tier " + (tier == entry.end() ? std::string("(none)") : tier->dump()));
        reward.tier = *parsedTier;
        if (const auto price = entry.find("price"); price != entry.end()) {
            if (!price->is_array() || price->size() != 4) return Reject(at, "price is not [green, yellow, red, universal]");
            std::array<int32_t, 4> amounts{};
            for (size_t i = 0; i < 4; ++i) {
                const json& amount = (*price)[i];
                if (!amount.is_number_integer() || amount.get<int64_t>() < 0 || amount.get<int64_t>() > 1'000'000)
                    return Reject(at, "price amount " + amount.dump() + " is not a whole number from 0 to 1000000");
                amounts[i] = static_cast<int32_t>(amount.get<int64_t>());
            }
            reward.cost = Currency(amounts[0], amounts[1], amounts[2], amounts[3]);
        }
        if (const auto icon = entry.find("icon"); icon != entry.end() && icon->is_string()) reward.icon = icon->get<std::string>();
        if (const auto themes = entry.find("themes"); themes != entry.end() && themes->is_array()) {
            for (const json& theme : *themes) {
                const auto parsed = theme.is_string() ? ParseRewardTheme(theme.get<std::string>()) : std::nullopt;
                if (parsed) reward.themes.push_back(*parsed);
                else Log::Warning("Catalogue {}, {}: unknown theme {} left out", source_.file, at, theme.dump());
            }
        }
        if (reward.themes.empty()) reward.themes.push_back(RewardTheme::All);
        return true;
    }

    void Accept(const RewardObject& reward) { ids_.insert(reward.unlockId); }

    bool Reject(const std::string& where, const std::string& why) {
        Log::Error("Catalogue {}, {}: {}; entry skipped", source_.file, where, why);
        ++rejected_;
        return false;
    }

    std::string Where(size_t index) const { return "entry " + std::to_string(index); }
    const std::string& file() const { return source_.file; }

private:
    const RewardCatalogue::Source& source_;
    std::set<std::string>& ids_;
    int& rejected_;
};

std::string StringOr(const json& entry, const char* key, std::string fallback = {}) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::vector<std::string> Strings(const json& entry, const char* key) {
    std::vector<std::string> values;
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_array()) return values;
    for (const json& value : *it)
        if (value.is_string()) values.push_back(value.get<std::string>());
    return values;
}

/// A skin's "bankAxis" as three numbers; an absent one keeps `fallback`, a malformed one is logged and keeps it too.
Vec3 BankAxisOr(const json& entry, const std::string& file, const std::string& at, Vec3 fallback) {
    const auto it = entry.find("bankAxis");
    if (it == entry.end()) return fallback;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
        Log::Warning("Catalogue {}, {}: bankAxis {} is not [x, y, z]; the skin banks as default", file, at, it->dump());
        return fallback;
    }
    return Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

template <typename List>
auto FindIn(const List& list, std::string_view id) -> decltype(list.front().get()) {
    for (const auto& reward : list)
        if (reward->unlockId == id) return reward.get();
    return nullptr;
}

void ReadTracks(EntryReader reader, RewardCatalogue& catalogue) {
    const json entries = reader.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto track = std::make_unique<TrackRewardObject>();
        const std::string where = reader.Where(i);
        if (!reader.ReadCommon(entries[i], where, *track)) continue;
        const int32_t bgm = BgmTypeByName(StringOr(entries[i], "bgm"));
        if (bgm < 0) {
            reader.Reject(where + " (" + track->unlockId + ")", "unknown bgm '" + StringOr(entries[i], "bgm") + "'");
            continue;
        }
        track->bgmType = bgm;
        const int32_t shield = BgmTypeByName(StringOr(entries[i], "shieldBgm"));
        track->shieldBgmType = shield < 0 ? bgm : shield;
        if (const auto bpm = entries[i].find("bpm"); bpm != entries[i].end() && bpm->is_array()) {
            for (size_t b = 0; b < track->bpm.size() && b < bpm->size(); ++b)
                if ((*bpm)[b].is_number()) track->bpm[b] = (*bpm)[b].get<float>();
        }
        reader.Accept(*track);
        catalogue.tracks.push_back(std::move(track));
    }
}

void ReadAccessories(EntryReader reader, RewardCatalogue& catalogue) {
    const json entries = reader.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto accessory = std::make_unique<AccessoryRewardObject>();
        if (!reader.ReadCommon(entries[i], reader.Where(i), *accessory)) continue;
        accessory->parts = Strings(entries[i], "parts");
        reader.Accept(*accessory);
        catalogue.accessories.push_back(std::move(accessory));
    }
}

void ReadCharacters(EntryReader reader, RewardCatalogue& catalogue) {
    const json entries = reader.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& entry = entries[i];
        auto character = std::make_unique<CharacterRewardObject>();
        const std::string where = reader.Where(i);
        if (!reader.ReadCommon(entry, where, *character)) continue;
        const std::string at = where + " (" + character->unlockId + ")";
        const auto skinEntries = entry.find("skins");
        if (skinEntries == entry.end() || !skinEntries->is_array() || skinEntries->empty()) {
            reader.Reject(at, "a character needs at least one skin");
            continue;
        }
        character->characterPrefab = StringOr(entry, "prefab", character->unlockId);
        character->group = StringOr(entry, "group");
        reader.Accept(*character);

        std::vector<std::unique_ptr<SkinRewardObject>> ownSkins;
        for (size_t s = 0; s < skinEntries->size(); ++s) {
            const json& skinEntry = (*skinEntries)[s];
            auto skin = std::make_unique<SkinRewardObject>();
            if (!reader.ReadCommon(skinEntry, at + " skin " + std::to_string(s), *skin)) continue;
            skin->character = character.get();
            skin->skinMat = StringOr(skinEntry, "skinMat", skin->unlockId);
            skin->deathMat = StringOr(skinEntry, "deathMat");
            skin->shader = StringOr(skinEntry, "shader");
            skin->particles = Strings(skinEntry, "particles");
            skin->loseParticles = StringOr(skinEntry, "loseParticles");
            skin->trailRenderer = Strings(skinEntry, "trails");
            skin->bankAxis = BankAxisOr(skinEntry, reader.file(), at + " skin " + skin->unlockId, skin->bankAxis);
            reader.Accept(*skin);
            ownSkins.push_back(std::move(skin));
        }
        if (ownSkins.empty()) {
            // Its skins were all rejected: the character has nothing to wear, so it cannot be listed.
            reader.Reject(at, "none of its skins could be read");
            continue;
        }
        character->defaultSkin = ownSkins.front().get();

        const std::string trackId = StringOr(entry, "defaultTrack");
        character->defaultTrack = FindIn(catalogue.tracks, trackId);
        if (!character->defaultTrack) {
            if (!catalogue.tracks.empty()) character->defaultTrack = catalogue.tracks.front().get();
            Log::Warning("Catalogue {}, {}: unknown default track '{}', using '{}'", reader.file(), at, trackId,
                         character->defaultTrack ? character->defaultTrack->unlockId : "");
        }
        if (const std::string accessoryId = StringOr(entry, "defaultAccessory"); !accessoryId.empty()) {
            character->defaultAccessory = FindIn(catalogue.accessories, accessoryId);
            if (!character->defaultAccessory)
                Log::Warning("Catalogue {}, {}: unknown default accessory '{}', wearing none", reader.file(), at, accessoryId);
        }
        for (auto& skin : ownSkins) catalogue.skins.push_back(std::move(skin));
        catalogue.characters.push_back(std::move(character));
    }
}

void ReadCoins(EntryReader reader, RewardCatalogue& catalogue) {
    const json entries = reader.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto coins = std::make_unique<CoinRewardObject>();
        const std::string where = reader.Where(i);
        if (!reader.ReadCommon(entries[i], where, *coins)) continue;
        const auto amount = entries[i].find("amount");
        if (amount == entries[i].end() || !amount->is_number_integer() || amount->get<int64_t>() <= 0 || amount->get<int64_t>() > 1'000'000) {
            reader.Reject(where + " (" + coins->unlockId + ")", "amount is not a whole number from 1 to 1000000");
            continue;
        }
        coins->amount = static_cast<int32_t>(amount->get<int64_t>());
        const std::string color = StringOr(entries[i], "color", "Universal");
        coins->color = color == "Green" ? BatteryState::Green : color == "Yellow" ? BatteryState::Yellow
                     : color == "Red"   ? BatteryState::Red   : BatteryState::Universal;
        reader.Accept(*coins);
        catalogue.coins.push_back(std::move(coins));
    }
}

std::string FreeId(const std::set<std::string>& ids, std::string id) {
    while (ids.contains(id)) id += "_";
    return id;
}

/// The game cannot start without the default character and a track to play: put back what bad data took away.
void EnsureDefaults(RewardCatalogue& catalogue, std::set<std::string>& ids) {
    if (catalogue.tracks.empty()) {
        Log::Error("Catalogue: no track could be read; using the main theme");
        auto track = std::make_unique<TrackRewardObject>();
        track->unlockId = FreeId(ids, "T_000000");
        track->rewardLabel = "chargeUp";
        track->tier = RewardTier::Free;
        track->themes = {RewardTheme::All};
        track->shieldBgmType = 1;
        ids.insert(track->unlockId);
        catalogue.tracks.push_back(std::move(track));
    }
    if (FindIn(catalogue.characters, RewardCatalogue::DEFAULT_CHARACTER_ID)) return;
    Log::Error("Catalogue: the default character {} could not be read; using a plain one", RewardCatalogue::DEFAULT_CHARACTER_ID);
    auto character = std::make_unique<CharacterRewardObject>();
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
    catalogue.skins.insert(catalogue.skins.begin(), std::move(skin));
    catalogue.characters.insert(catalogue.characters.begin(), std::move(character));
}

}  // namespace

int32_t BgmTypeByName(std::string_view name) {
    for (const auto& [text, value] : BGM_NAMES)
        if (text == name) return value;
    return -1;
}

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
    ReadTracks(EntryReader(sources.tracks, ids, catalogue.rejectedEntries), catalogue);
    ReadAccessories(EntryReader(sources.accessories, ids, catalogue.rejectedEntries), catalogue);
    ReadCharacters(EntryReader(sources.characters, ids, catalogue.rejectedEntries), catalogue);
    ReadCoins(EntryReader(sources.coins, ids, catalogue.rejectedEntries), catalogue);
    EnsureDefaults(catalogue, ids);
    return catalogue;
}

const RewardObject* RewardCatalogue::Find(std::string_view unlockId) const {
    if (const RewardObject* found = FindIn(characters, unlockId)) return found;
    if (const RewardObject* found = FindIn(tracks, unlockId)) return found;
    if (const RewardObject* found = FindIn(skins, unlockId)) return found;
    return FindIn(accessories, unlockId);
}

}  // namespace zk

/*
 * Checks how reward lists in JSON become a catalogue of characters, skins, accessories, tracks and
 * coin packs that refer to one another. The shipped files must load without a complaint and agree
 * with the language table. Small texts with one deliberate fault each then go through `Parse`, and
 * the tests read the captured log, the count of rejected entries and lookups by id. Throughout,
 * damage costs as little as possible: an optional detail falls back to a default, a bad entry is
 * dropped, and a usable default character remains.
 */
#include "economy/RewardCatalogue.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "shell/AudioManager.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace zk::testing {
namespace {

// Reads the real asset directory, so a change to the shipped lists can fail here without any
// change in code. The character and track counts are exact and must be updated when either list
// grows, while accessories have only a lower bound.
TEST(RewardCatalogueTest, TheShippedCatalogueIsWholeAndConsistent) {
    LogCapture log;
    const RewardCatalogue catalogue = RewardCatalogue::Load(JoinPath(SourceAssetsDir(), "catalogue"));
    EXPECT_EQ(catalogue.rejectedEntries, 0);
    // The message is built only on failure, when at least one line exists, so `front()` is not
    // called on an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_EQ(catalogue.characters.size(), 12u);
    EXPECT_EQ(catalogue.tracks.size(), 8u);
    EXPECT_GE(catalogue.accessories.size(), 20u);

    const RewardObject* spark = catalogue.Find(RewardCatalogue::DEFAULT_CHARACTER_ID);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->tier, RewardTier::Free);

    // Every name the catalogue shows must be in the language tables, or the player sees a bare label.
    const auto english = nlohmann::json::parse(ReadFile(JoinPath(SourceAssetsDir(), "languages/0_English.json")).value_or("{}"));
    // One set serves all kinds of reward, because `Find` looks up by id alone: an accessory and a
    // skin may not share an id any more than two skins may.
    std::set<std::string> ids;
    // Takes the base type so that characters, skins, accessories and tracks pass through the same
    // rules. Each reward must go through it once, since a second visit would be reported as a
    // duplicate id.
    auto check = [&](const RewardObject& reward) {
        EXPECT_TRUE(ids.insert(reward.unlockId).second) << "duplicate " << reward.unlockId;
        EXPECT_FALSE(reward.rewardLabel.empty()) << reward.unlockId;
        EXPECT_TRUE(english.contains(reward.rewardLabel)) << reward.unlockId << " " << reward.rewardLabel;
        EXPECT_NE(reward.tier, RewardTier::None) << reward.unlockId;
        EXPECT_FALSE(reward.themes.empty()) << reward.unlockId;
    };
    for (const auto& character : catalogue.characters) {
        check(*character);
        // These stop the test on null because the tier checks that follow dereference both
        // pointers.
        ASSERT_NE(character->defaultSkin, nullptr) << character->unlockId;
        ASSERT_NE(character->defaultTrack, nullptr) << character->unlockId;
        EXPECT_EQ(character->defaultSkin->tier, RewardTier::Free) << "a new character can wear its own skin";
        EXPECT_EQ(character->defaultTrack->tier, RewardTier::Free);
        // Skins sit in one flat list and point back at their character, so ownership is counted by
        // comparing addresses; each match adds 1. This catches a character whose default skin is
        // set but whose skins are not linked to it.
        int own = 0;
        for (const auto& skin : catalogue.skins) own += skin->character == character.get();
        EXPECT_GE(own, 1) << character->unlockId;
        EXPECT_FALSE(character->group.empty());
    }
    for (const auto& skin : catalogue.skins) check(*skin);
    for (const auto& accessory : catalogue.accessories) check(*accessory);
    // Collects the distinct music numbers. Two tracks sharing a piece would leave 7 in the set for
    // 8 tracks.
    std::set<int32_t> music;
    for (const auto& track : catalogue.tracks) {
        check(*track);
        music.insert(track->bgmType);
    }
    EXPECT_EQ(music.size(), 8u) << "each track plays its own music";
    // Coin packs are held only to the unique id rule, not to the label, tier and theme rules in
    // `check`.
    for (const auto& coins : catalogue.coins) EXPECT_TRUE(ids.insert(coins->unlockId).second) << coins->unlockId;
}

// Track files refer to music by text, so each spelling here must give the number of its enum
// value. Renaming one in the lookup would break the catalogue entries that use it.
TEST(RewardCatalogueTest, MusicNamesMatchTheAudioTypes) {
    const std::pair<const char*, BGMType> names[] = {
        {"Main_Theme", BGMType::Main_Theme},
        {"Shielded_Main_Theme", BGMType::Shielded_Main_Theme},
        {"Electro_Hiphop", BGMType::Electro_Hiphop},
        {"Shielded_Electro_Hiphop", BGMType::Shielded_Electro_Hiphop},
        {"MindTheArrow", BGMType::MindTheArrow},
        {"GelatoFlicker", BGMType::GelatoFlicker},
        {"Shielded_GelatoFlicker", BGMType::Shielded_GelatoFlicker},
        {"Factory", BGMType::Factory},
        {"Enterprise", BGMType::Enterprise},
        {"TheBeginning", BGMType::TheBeginning},
        {"Collaboration", BGMType::Collaboration},
    };
    for (const auto& [name, type] : names) EXPECT_EQ(BgmTypeByName(name), static_cast<int32_t>(type)) << name;
    // An unknown name gives -1 rather than some default piece, which lets the parser reject the
    // track that asked for it.
    EXPECT_EQ(BgmTypeByName("Polka"), -1);
}

// A smallest valid pair of files: one track, and one character with one skin that uses that track.
// Cases below replace a single file and keep the others good, so that the logged error can be tied
// to the damage.
const char* GOOD_TRACKS = R"([{"id": "T_0", "label": "chargeUp", "tier": "Free", "bgm": "Main_Theme"}])";
const char* GOOD_CHARACTERS = R"([{"id": "C_000000", "label": "spark", "tier": "Free", "defaultTrack": "T_0",
  "skins": [{"id": "S_0", "label": "spark", "tier": "Free"}]}])";

TEST(RewardCatalogueTest, BadEntriesAreLoggedWithFileAndEntryAndTheRestIsKept) {
    struct Case {
        const char* name;
        const char* tracks;
        const char* accessories;
        const char* characters;
        const char* logged;  // part of the error line
        // Counts refused entries, not errors: a file that cannot be read as a list adds 0, because
        // no entry in it was reached.
        int rejected;
        // Ids that must still be found after the damage, including those the catalogue supplies
        // itself; `absent` holds ids that must not be found.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // In the duplicate case accessories are read before characters, so the accessory keeps S_0 and
    // the skin is refused. Its character then has no skin left and is refused too, which makes 2.
    // C_000000 is still found because a built-in one takes its place. The last two cases rest on
    // the same fallback: a missing default character is supplied without counting as a rejection,
    // and when no track can be read T_000000 is supplied as well.
    const Case cases[] = {
        {"broken JSON",
         GOOD_TRACKS,
         R"([{"id": "A_0", "tier": "Common"},)",
         GOOD_CHARACTERS,
         "accessories.json: expected JSON, found a damaged text",
         0,
         {"C_000000", "S_0", "T_0"},
         {"A_0"}},
        {"not an array",
         GOOD_TRACKS,
         R"({"id": "A_0"})",
         GOOD_CHARACTERS,
         "accessories.json: expected a list at the top, found an object",
         0,
         {"T_0"},
         {"A_0"}},
        {"unknown tier",
         GOOD_TRACKS,
         R"([{"id": "A_0", "tier": "Mythic"}, {"id": "A_1", "tier": "Rare"}])",
         GOOD_CHARACTERS,
         "accessories.json: [0].tier: expected a tier (Free, Common, Rare, Epic, Legendary or Premium), found the text \"Mythic\"",
         1,
         {"A_1"},
         {"A_0"}},
        {"duplicate id",
         GOOD_TRACKS,
         R"([{"id": "S_0", "tier": "Rare"}])",
         GOOD_CHARACTERS,
         "characters.json: [0].skins[0].id: 'S_0' is already used",
         2,
         {"C_000000", "T_0"},
         {}},
        {"price of three colours",
         GOOD_TRACKS,
         R"([{"id": "A_0", "tier": "Rare", "price": [1, 2, 3]}])",
         GOOD_CHARACTERS,
         "accessories.json: [0].price: expected [green, yellow, red, universal], found a list",
         1,
         {},
         {"A_0"}},
        {"negative price",
         GOOD_TRACKS,
         R"([{"id": "A_0", "tier": "Rare", "price": [1, -2, 3, 0]}])",
         GOOD_CHARACTERS,
         "accessories.json: [0].price[1]: expected a whole number from 0 to 1000000, found -2",
         1,
         {},
         {"A_0"}},
        {"entry without id",
         GOOD_TRACKS,
         R"([{"tier": "Rare"}, 7])",
         GOOD_CHARACTERS,
         "accessories.json: [1]: expected an object, found 7",
         2,
         {},
         {}},
        {"character without skins",
         GOOD_TRACKS,
         "[]",
         R"([{"id": "C_000000", "tier": "Free", "skins": [{"id": "S_0", "tier": "Free"}]}, {"id": "C_1", "tier": "Rare", "skins": []}])",
         "characters.json: [1].skins: expected a list of at least one skin, found a list",
         1,
         {"C_000000"},
         {"C_1"}},
        {"unknown music",
         R"([{"id": "T_0", "tier": "Free", "bgm": "Main_Theme"}, {"id": "T_1", "tier": "Rare", "bgm": "Polka"}])",
         "[]",
         GOOD_CHARACTERS,
         "tracks.json: [1].bgm: expected the name of a piece of music, found the text \"Polka\"",
         1,
         {"T_0"},
         {"T_1"}},
        {"no default character",
         GOOD_TRACKS,
         "[]",
         R"([{"id": "C_1", "tier": "Rare", "skins": [{"id": "S_0", "tier": "Free"}]}])",
         "the default character C_000000 could not be read",
         0,
         {"C_000000", "C_1", "S_0"},
         {}},
        {"nothing readable", "", "", "garbage", "no track could be read", 0, {"C_000000", "T_000000"}, {}},
    };
    // The log capture is created anew for each case, so a message from an earlier one cannot
    // satisfy the check.
    for (const Case& c : cases) {
        LogCapture log;
        // The keys are file names and come back as the start of the logged messages. Coins stay an
        // empty list in all cases.
        const RewardCatalogue catalogue = RewardCatalogue::Parse(
            {{"tracks.json", c.tracks}, {"accessories.json", c.accessories}, {"characters.json", c.characters}, {"coins.json", "[]"}});
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_EQ(catalogue.rejectedEntries, c.rejected) << c.name;
        for (const std::string& id : c.present) EXPECT_NE(catalogue.Find(id), nullptr) << c.name << ": " << id;
        for (const std::string& id : c.absent) EXPECT_EQ(catalogue.Find(id), nullptr) << c.name << ": " << id;
        // Whatever the damage, the default character can be worn and played.
        const auto* spark = dynamic_cast<const CharacterRewardObject*>(catalogue.Find(RewardCatalogue::DEFAULT_CHARACTER_ID));
        // The cast gives null for a missing id and also for an id held by another kind of reward,
        // so this covers both.
        ASSERT_NE(spark, nullptr) << c.name;
        EXPECT_NE(spark->defaultSkin, nullptr) << c.name;
        EXPECT_NE(spark->defaultTrack, nullptr) << c.name;
    }
}

// A broken reference does not cost the character its place. A track is required, so T_9 is
// replaced by the first one, T_0; an accessory is optional, so A_9 simply becomes null. The coin
// pack has no such fallback: an amount of 0 is below the minimum of 1, and the whole entry is
// dropped.
TEST(RewardCatalogueTest, ADefaultTrackThatDoesNotExistFallsBackToTheFirst) {
    LogCapture log;
    const RewardCatalogue catalogue = RewardCatalogue::Parse(
        {{"tracks.json", GOOD_TRACKS},
         {"accessories.json", "[]"},
         {"characters.json", R"([{"id": "C_000000", "tier": "Free", "defaultTrack": "T_9", "defaultAccessory": "A_9",
            "skins": [{"id": "S_0", "tier": "Free"}]}])"},
         {"coins.json", R"([{"id": "COIN_0", "tier": "Common", "amount": 0}])"}});
    const auto* spark = dynamic_cast<const CharacterRewardObject*>(catalogue.Find("C_000000"));
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(spark->defaultTrack, nullptr);
    EXPECT_EQ(spark->defaultTrack->unlockId, "T_0");
    EXPECT_EQ(spark->defaultAccessory, nullptr);
    EXPECT_TRUE(log.Contains("characters.json: [0].defaultTrack: unknown default track 'T_9', using 'T_0'"));
    EXPECT_TRUE(log.Contains("characters.json: [0].defaultAccessory: unknown default accessory 'A_9'"));
    EXPECT_TRUE(log.Contains("coins.json: [0].amount: expected a whole number from 1 to 1000000, found 0"));
    EXPECT_TRUE(catalogue.coins.empty()) << "a coin pack of no coins";
}

TEST(RewardCatalogueTest, ASkinTakesItsOwnBankAxisAndAMalformedOneBanksAsDefault) {
    LogCapture log;
    const RewardCatalogue catalogue = RewardCatalogue::Parse({{"tracks.json", GOOD_TRACKS},
                                                              {"accessories.json", "[]"},
                                                              {"characters.json", R"([{"id": "C_000000", "tier": "Free", "skins": [
            {"id": "S_0", "tier": "Free"},
            {"id": "S_1", "tier": "Rare", "bankAxis": [0, -0.15, 0.5]},
            {"id": "S_2", "tier": "Rare", "bankAxis": [1, "x", 0]}]}])"},
                                                              {"coins.json", "[]"}});
    // A default-constructed skin supplies the expected axis, so the test follows the type if its
    // default changes.
    const SkinRewardObject defaults;
    // S_0 names no axis, S_1 gives three numbers, and S_2 has text in the middle position. One bad
    // number discards the whole axis, so the 1 at the front of S_2 is not kept, yet the skin
    // itself stays in the catalogue.
    const std::pair<const char*, Vec3> cases[] = {
        {"S_0", defaults.bankAxis}, {"S_1", Vec3(0, -0.15f, 0.5f)}, {"S_2", defaults.bankAxis}};
    for (const auto& [id, axis] : cases) {
        const auto* skin = dynamic_cast<const SkinRewardObject*>(catalogue.Find(id));
        ASSERT_NE(skin, nullptr) << id;
        EXPECT_EQ(skin->bankAxis, axis) << id;
    }
    EXPECT_TRUE(
        log.Contains("characters.json: [0].skins[2].bankAxis: expected [x, y, z] of numbers from -1000 to 1000, found a list"));
}

// The parts are label, id, tier and themes in that order. "Spooky" is given in the file but
// missing from the result, so a theme that is not recognised is left out while its reward is kept.
TEST(RewardCatalogueTest, ToStringNamesTheRewardItsIdTierAndThemes) {
    const RewardCatalogue catalogue = RewardCatalogue::Parse(
        {{"tracks.json", GOOD_TRACKS},
         {"accessories.json", R"([{"id": "A_0", "label": "pumpkin", "tier": "Rare", "themes": ["All", "Halloween", "Spooky"]}])"},
         {"characters.json", GOOD_CHARACTERS},
         {"coins.json", "[]"}});
    const RewardObject* pumpkin = catalogue.Find("A_0");
    ASSERT_NE(pumpkin, nullptr);
    EXPECT_EQ(pumpkin->ToString(), "pumpkin | A_0 | Rare | [All, Halloween]");
    // The JSON has no field for the kind; it follows from the file in which the entry was listed.
    EXPECT_EQ(pumpkin->rewardType(), RewardType::Accessory);
}

}  // namespace
}  // namespace zk::testing

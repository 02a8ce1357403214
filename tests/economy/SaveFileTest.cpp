/*
 * Checks that a save survives being written to the binary stream and read back, with its values,
 * shared objects, list capacities and null slots intact, and that the same save gives the same
 * bytes. Some tests open the stream as a graph of objects to see how it was laid out, or build
 * streams with other classes and members through WriteCustom. The rest cover the JSON form and
 * refusal, where a reader returns null and puts the reason in its error string. Values out of
 * range pass through here unchanged; the save manager's tests cover their correction.
 */
#include "economy/SaveFile.h"
#include "economy/SaveJson.h"
#include "platform/serialization/NrbfGraph.h"
#include "platform/serialization/NrbfWriter.h"
#include "tests/economy/SaveSamples.h"

#include <gtest/gtest.h>

#include <array>

namespace zk {
namespace {

using nrbf::BinaryType;
using nrbf::ClassLayout;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;

// Writes and reads back in memory. A failed read is reported here but does not stop the caller,
// which gets null and so must assert on the result before using it.
std::unique_ptr<SaveData> RoundTrip(const SaveData& data) {
    std::string error;
    auto back = ReadSaveData(WriteSaveData(data), error);
    EXPECT_TRUE(back) << error;
    return back;
}

/// The object a member of the root refers to, in a graph read from `bytes`.
const nrbf::Object* MemberObject(const nrbf::Graph& graph, std::string_view member) {
    const nrbf::Value* v = graph.Member(*graph.root(), member);
    return v ? graph.Deref(*v) : nullptr;
}

TEST(SaveFile, AFilledSaveReadsBackMemberForMemberAndWritesTheSameBytes) {
    const auto save = testing::FilledSave();
    const std::string bytes = WriteSaveData(*save);
    std::string error;
    const auto back = ReadSaveData(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(SaveDataToJson(*back), SaveDataToJson(*save));
    // Capacities, versions and bucket counts come back too, so the bytes are the same.
    EXPECT_EQ(WriteSaveData(*back), bytes);
}

TEST(SaveFile, WritersReusingTheLastWritersTablesWriteTheSameBytes) {
    // A save reached by many objects grows the writer's tables; the next writer takes them over and must
    // not find the last save's strings and objects in them.
    const auto small = testing::FilledSave();
    const std::string first = WriteSaveData(*small);
    auto big = testing::FilledSave();
    // 600 more unlocks on top of the 300 that FilledSave gives, to make the tables grow.
    for (int i = 0; i < 600; ++i) big->player_unlocks->Set("R_" + std::to_string(i), i % 2 == 0);
    const std::string bigBytes = WriteSaveData(*big);
    // The case at risk: if a string of the big save were still in the table, the small save would
    // refer back to it instead of writing its text, and the bytes would differ.
    EXPECT_EQ(WriteSaveData(*small), first);
    EXPECT_EQ(WriteSaveData(*big), bigBytes);
    std::string error;
    const auto back = ReadSaveData(bigBytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(SaveDataToJson(*back), SaveDataToJson(*big));
}

TEST(SaveFile, ANewSaveHasTheDefaults) {
    // The constructor stamps two dates with the current time, which has no fixed expected value,
    // so the clock is read on both sides and the stamps must lie between.
    const DateTime before = DateTime::Now();
    const SaveData fresh;
    const DateTime after = DateTime::Now();
    EXPECT_EQ(fresh.tutorialStep, TutorialStep::Intro);
    EXPECT_EQ(fresh.player_currency, Currency());
    EXPECT_EQ(fresh.player_highscore_character, "C_000000");
    EXPECT_EQ(fresh.player_characterSelected, "C_000000");
    EXPECT_EQ(fresh.sfxSetting, 1.0f);
    EXPECT_EQ(fresh.bgmSetting, 1.0f);
    EXPECT_EQ(fresh.bloomSetting, -1);
    EXPECT_EQ(fresh.languageSetting, Language::English);
    EXPECT_EQ(fresh.currentBundleID, "") << "no bundle is on offer before the first start picks one";
    EXPECT_EQ(fresh.lastBundlePicked, DateTime(0, DateTimeKind::Local));
    for (const DateTime& d : {fresh.player_first_open, fresh.lastCaseGeneration}) {
        EXPECT_EQ(d.kind(), DateTimeKind::Local);
        EXPECT_GE(d, before);
        EXPECT_LE(d, after);
    }
    ASSERT_TRUE(fresh.player_unlocks && fresh.player_bundles && fresh.player_characters && fresh.player_newItems);
    EXPECT_TRUE(fresh.player_unlocks->empty());
}

TEST(SaveFile, SharedObjectsAreWrittenOnceAndReadBackShared) {
    auto save = std::make_unique<SaveData>();
    // Both members now hold the same list, so the entry added through one shows in the other.
    save->yellowCaseRewards = save->greenCaseRewards;
    save->greenCaseRewards->Add("U_000001");
    const auto outfit = std::make_shared<CharacterSaveData>("T_1", "S_1", "A_1");
    save->player_characters->Set("C_000001", outfit);
    save->player_characters->Set("C_000002", outfit);

    const auto back = RoundTrip(*save);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->greenCaseRewards, back->yellowCaseRewards);
    EXPECT_NE(back->greenCaseRewards, back->redCaseRewards);
    EXPECT_EQ(*back->player_characters->Find("C_000001"), *back->player_characters->Find("C_000002"));

    nrbf::Graph graph;
    std::string error;
    const std::string bytes = WriteSaveData(*save);
    ASSERT_TRUE(nrbf::ReadGraph(bytes, graph, error)) << error;
    // Checked in the stream itself, since two equal copies written there and joined by the reader
    // would pass the checks above.
    EXPECT_EQ(MemberObject(graph, "greenCaseRewards"), MemberObject(graph, "yellowCaseRewards"));
    // The one "U_000001" string and the one outfit object.
    EXPECT_EQ(bytes.find("U_000001"), bytes.rfind("U_000001"));
    EXPECT_EQ(bytes.find("T_1"), bytes.rfind("T_1"));
}

TEST(SaveFile, ADictionaryThatNeverHeldAnEntryHasNoBucketsAndNoPairs) {
    auto save = std::make_unique<SaveData>();
    // Adding and then removing leaves this dictionary empty but with its storage allocated, unlike
    // player_bundles, which was never touched.
    save->player_unlocks->Set("gone", true);
    save->player_unlocks->Remove("gone");
    const std::string bytes = WriteSaveData(*save);
    nrbf::Graph graph;
    std::string error;
    ASSERT_TRUE(nrbf::ReadGraph(bytes, graph, error)) << error;

    const nrbf::Object* never = MemberObject(graph, "player_bundles");
    ASSERT_TRUE(never);
    EXPECT_EQ(graph.Member(*never, "HashSize")->bits, 0u);
    EXPECT_EQ(graph.Member(*never, "KeyValuePairs"), nullptr);
    const nrbf::Object* emptied = MemberObject(graph, "player_unlocks");
    // The first entry gave the dictionary 3 buckets and removing it did not give them back.
    EXPECT_EQ(graph.Member(*emptied, "HashSize")->bits, 3u);
    ASSERT_TRUE(graph.Member(*emptied, "KeyValuePairs"));

    const auto back = ReadSaveData(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->player_bundles->empty());
    EXPECT_EQ(back->player_bundles->hashSize(), 0);
    EXPECT_TRUE(back->player_unlocks->empty());
    EXPECT_EQ(back->player_unlocks->hashSize(), 3);
}

TEST(SaveFile, EnumerationsReadBackAsTheSameNumber) {
    // The number 42 is no language, yet the file layer must carry it unchanged: the range check
    // made when the manager loads can then see it and report it.
    for (const int32_t n : {0, 1, 5, 6, -1, 42, INT32_MIN}) {
        SaveData save;
        save.tutorialStep = static_cast<TutorialStep>(n);
        save.languageSetting = static_cast<Language>(n);
        const auto back = RoundTrip(save);
        ASSERT_TRUE(back);
        EXPECT_EQ(static_cast<int32_t>(back->tutorialStep), n);
        EXPECT_EQ(static_cast<int32_t>(back->languageSetting), n);
    }
}

TEST(SaveFile, ListsKeepTheirCapacityNullSlotsAndVersion) {
    SaveData save;
    // Capacity 10 with 3 items: the spare room must come back too, because it is part of the bytes
    // that a second write gives.
    save.player_newItems = std::make_shared<StringList>(10);
    save.player_newItems->Add("a");
    save.player_newItems->Add(std::nullopt);
    save.player_newItems->Add("c");
    save.multiCaseRewards = nullptr;
    const auto back = RoundTrip(save);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->player_newItems->Capacity(), 10);
    EXPECT_EQ(back->player_newItems->Count(), 3);
    // Each of the three Add calls raised the version by one, and reading must not count as changes
    // of its own.
    EXPECT_EQ(back->player_newItems->version(), 3);
    EXPECT_EQ((*back->player_newItems)[1], std::nullopt);
    EXPECT_EQ(back->multiCaseRewards, nullptr);
}

TEST(SaveFile, StringsDatesAndFloatsComeBackExactly) {
    SaveData save;
    // Holds characters of two, three and four bytes in UTF-8, so a length counted in characters
    // would cut the text short.
    save.player_characterSelected = "Zapkin \xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x94\x8B";
    save.player_highscore_character = std::nullopt;
    save.currentBundleID = "";
    save.sfxSetting = 0.1f;
    save.bgmSetting = -0.0f;
    save.player_first_open = DateTime(DateTime::MAX_TICKS, DateTimeKind::Local);
    save.lastCaseGeneration = DateTime(1, DateTimeKind::Utc);
    // Both top bits set is a pattern that the kinds used above do not give, so the raw 64 bits are
    // compared below instead of the date.
    save.lastBundlePicked = DateTime::FromBinary((3ull << 62) | 12345);
    const auto back = RoundTrip(save);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->player_characterSelected, save.player_characterSelected);
    EXPECT_EQ(back->player_highscore_character, std::nullopt);
    EXPECT_EQ(back->currentBundleID, "");
    EXPECT_EQ(back->sfxSetting, 0.1f);
    // -0.0f equals 0.0f, so only the sign bit tells whether the float came back exactly.
    EXPECT_TRUE(std::signbit(back->bgmSetting));
    EXPECT_EQ(back->player_first_open, save.player_first_open);
    EXPECT_EQ(back->lastCaseGeneration, save.lastCaseGeneration);
    EXPECT_EQ(back->lastBundlePicked.ToBinary(), (3ull << 62) | 12345);
}

// Streams another writer could make: a SaveData class with other members, or another root.
struct Custom {
    // Must list the members in the order in which the function writes their values: the stream
    // holds the values without names after the class record.
    const ClassLayout* layout;
    std::function<void(nrbf::GraphWriter&)> members;
};

// Builds a stream whose root is whatever class the layout describes. The writer hands the root
// back to the callback as an untyped pointer, so the cast there is right only because &root is a
// Custom.
std::string WriteCustom(const Custom& root) {
    std::string out;
    nrbf::GraphWriter writer(out, "Other.Game, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
    writer.WriteStream(&root, [](nrbf::GraphWriter& w, int32_t id, const void* object, const void*) {
        const auto& custom = *static_cast<const Custom*>(object);
        w.ClassRecord(id, *custom.layout);
        custom.members(w);
    });
    return out;
}

TEST(SaveFile, MembersTheStreamLacksStayEmptyAndUnknownOnesAreSkipped) {
    // The unknown string sits between two known numbers, so the reader must consume it to find
    // loginCount, the 3, at the right place.
    static const std::array<MemberLayout, 3> members = {MemberLayout{"player_highScore", BinaryType::Primitive, PrimitiveType::Int32},
                                                        MemberLayout{"aMemberFromTheFuture", BinaryType::String},
                                                        MemberLayout{"loginCount", BinaryType::Primitive, PrimitiveType::Int32}};
    // The class name carries a namespace here and none in the refusal test below; both are taken
    // for a save, while NotSaveData is not.
    static const ClassLayout layout{"Zapkin.Save.SaveData", members, false};
    const std::string bytes = WriteCustom({&layout, [](nrbf::GraphWriter& w) {
                                               w.Int32(77);
                                               w.String(std::string_view("ignored"));
                                               w.Int32(3);
                                           }});
    std::string error;
    const auto back = ReadSaveData(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->player_highScore, 77);
    EXPECT_EQ(back->loginCount, 3);
    // Not the defaults of a new save: the empty values.
    EXPECT_EQ(back->sfxSetting, 0.0f);
    EXPECT_EQ(back->bloomSetting, 0);
    EXPECT_EQ(back->player_characterSelected, std::nullopt);
    EXPECT_EQ(back->player_bundles, nullptr);
    EXPECT_EQ(back->player_currency, Currency());
    EXPECT_EQ(back->player_first_open.ticks(), 0);
}

TEST(SaveFile, StreamsThatAreNotASaveAreRefusedWithTheReason) {
    static const std::array<MemberLayout, 1> highScoreAsText = {MemberLayout{"player_highScore", BinaryType::String}};
    static const std::array<MemberLayout, 1> unlocksAsInt = {
        MemberLayout{"player_unlocks", BinaryType::Primitive, PrimitiveType::Int32}};
    static const std::array<MemberLayout, 1> green = {MemberLayout{"green", BinaryType::Primitive, PrimitiveType::Int32}};
    static const ClassLayout saveWithText{"SaveData", highScoreAsText, false};
    static const ClassLayout saveWithInt{"SaveData", unlocksAsInt, false};
    static const ClassLayout currency{"Currency", green, false};
    static const ClassLayout lookalike{"NotSaveData", green, false};
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"another root class", WriteCustom({&currency, [](nrbf::GraphWriter& w) { w.Int32(1); }}), "not a SaveData"},
        {"a name that only ends like it", WriteCustom({&lookalike, [](nrbf::GraphWriter& w) { w.Int32(1); }}), "not a SaveData"},
        {"a string for a number", WriteCustom({&saveWithText, [](nrbf::GraphWriter& w) { w.String(std::string_view("9")); }}),
         "player_highScore"},
        {"a number for a dictionary", WriteCustom({&saveWithInt, [](nrbf::GraphWriter& w) { w.Int32(9); }}), "player_unlocks"},
        {"nothing", "", "empty"},
    };
    // Null alone is not enough: the reason must be in the message too, or a case could be refused
    // for a different fault than the one it was built for.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ReadSaveData(c.bytes, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(SaveFile, JsonFormRoundTripsAndRefusesWhatIsNotASave) {
    const auto save = testing::FilledSave(20, 5);
    save->player_bundles = nullptr;
    const auto json = SaveDataToJson(*save);
    EXPECT_EQ(json.begin().key(), "tutorialStep");
    // The ticks are 2024-03-01 09:30:00 and kind 2 is Local, the same number as in the binary
    // form.
    EXPECT_EQ(json["player_first_open"], (nlohmann::ordered_json{{"ticks", 638'448'822'000'000'000}, {"kind", 2}}));
    std::string error;
    const auto back = SaveDataFromJson(json, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(SaveDataToJson(*back), json);

    // The JSON reader is stricter than the binary one: an unknown member such as typo is refused
    // and not skipped. 5000000000 is a valid JSON number but larger than the 32-bit maximum of
    // 2147483647.
    const struct {
        const char* text;
        const char* reason;
    } refused[] = {
        {R"({"player_highScore": "high"})", "player_highScore"},
        {R"({"player_highScore": 5000000000})", "32-bit"},
        {R"({"typo": 1})", "typo"},
        {R"({"player_currency": {"green": 1, "blue": 2}})", "blue"},
        {R"({"lastBundlePicked": {"ticks": -1, "kind": 2}})", "lastBundlePicked"},
        {R"({"player_unlocks": {"a": 1}})", "player_unlocks"},
        {R"([1, 2])", "one JSON object"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(SaveDataFromJson(nlohmann::ordered_json::parse(r.text), error), nullptr) << r.text;
        EXPECT_NE(error.find(r.reason), std::string::npos) << r.text << ": " << error;
    }
}

TEST(SaveFile, EveryTruncationAndEveryFlippedByteOfARealSaveFailsCleanlyOrLoads) {
    const std::string bytes = WriteSaveData(*testing::FilledSave(30, 6));
    std::string error;
    // Stops one short of the full length, so each prefix lacks at least the last byte; n = 0 is
    // the empty input.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_EQ(ReadSaveData(std::string_view(bytes).substr(0, n), error), nullptr) << "prefix of " << n;
        EXPECT_FALSE(error.empty());
    }
    // A flipped byte may still make a valid stream (a changed number); it must never crash or hang.
    std::string damaged = bytes;
    size_t loaded = 0;
    for (size_t i = 0; i < damaged.size(); ++i) {
        // The mask is not zero, so the byte always changes, for instance 0x01 to 0x5B.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        loaded += ReadSaveData(damaged, error) != nullptr;
        // Put back before the next pass, so that exactly one byte differs from the real save each
        // time.
        damaged[i] = bytes[i];
    }
    EXPECT_LT(loaded, bytes.size());
}

}  // namespace
}  // namespace zk

#include "platform/core/FileUtil.h"
#include "tests/support/EngineTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zk::testing {
namespace {

using nlohmann::json;

/// Runs the game quiet with these arguments, headless unless `window`; its exit code, its standard error in `err`.
int Play(const TempDir& dir, const std::string& arguments, std::string* err = nullptr, bool window = false) {
    const std::string errPath = dir.File("err.txt");
    const std::string command = fmt::format("'{}' {} --quiet {} </dev/null >/dev/null 2>'{}'", ZAPKIN_EXE, window ? "" : "--headless",
                                            arguments, errPath);
    const int status = std::system(command.c_str());
    if (err) *err = ReadFile(errPath).value_or("");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

json Report(const std::string& path) { return json::parse(ReadFile(path).value_or("{}"), nullptr, false); }

/// The files of the player's folder that a replay must leave byte for byte as they were.
std::vector<std::string> PlayersFiles(const std::string& folder) {
    std::vector<std::string> bytes;
    for (const char* name : {"data.dat", "prefs.json", "analytics.jsonl", "gameservices.json", "notifications.json"})
        bytes.push_back(ReadFile(folder + "/" + name).value_or("(none)"));
    for (const std::string& kept : SortedFilesIn(folder + "/replays")) bytes.push_back(kept);
    return bytes;
}

/// A case's words as one name in camel case: "a restart in place" is "aRestartInPlace".
std::string CaseName(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += c == what || c[-1] != ' ' ? *c : static_cast<char>(std::toupper(*c));
    return name;
}

struct RecordedRun {
    const char* what;
    /// The session that records: its arguments past the data folder.
    const char* session;
    /// What the run must have gone through.
    const char* happening;
    /// Which run of the session plays back: 1 is the one `--record` names, later ones are read from replays/.
    int run = 1;
    /// The run starts by the game-over screen's restart rather than by play on the start screen.
    bool restart = false;
    /// The replay's own arguments: a frame time of its own, which the recorded one overrides.
    const char* replayArguments = "";
    /// The replay plays in the window, paced by the clock, rather than headless.
    bool window = false;
};

class ReplayTest : public ::testing::TestWithParam<RecordedRun> {};

TEST_P(ReplayTest, ARecordedRunReplaysFrameForFrameAndLeavesThePlayersFilesAlone) {
    const RecordedRun& run = GetParam();
    TempDir dir;
    const std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    if (std::string_view(run.session).find("{script}") != std::string_view::npos) {
        // A finished first session, so the menu comes straight up and the tutorial is behind.
        ASSERT_EQ(Play(dir, fmt::format("--autoplay --seed 5 --frames 6500 --data-dir '{}'", data)), 0);
        ASSERT_TRUE(WriteFileAtomic(dir.File("script.txt"), "6 tap 50% 50%\n7 down 0 50% 40%\n7.6 up 0\n"));
    }
    const std::string arguments = fmt::format(fmt::runtime(run.session), fmt::arg("script", dir.File("script.txt")));
    ASSERT_EQ(Play(dir, fmt::format("{} --data-dir '{}' --record '{}' --report '{}'", arguments, data, dir.File("run.txt"),
                                    dir.File("a.json"))),
              0);
    const json session = Report(dir.File("a.json"));
    ASSERT_TRUE(session.contains("stateHash")) << run.what << ": no run was recorded";
    const std::string file = run.run == 1 ? dir.File("run.txt") : fmt::format("{}/replays/run-{:06}.txt", data, run.run);
    const std::string text = ReadFile(file).value_or("");
    const json recorded = json::parse(text.substr(0, text.find('\n')), nullptr, false);
    ASSERT_TRUE(recorded.is_object()) << file;
    if (run.run == 1) {
        EXPECT_EQ(recorded["stateHash"], session["stateHash"]);
        EXPECT_EQ(recorded["score"].get<double>(), session.value("score", -1.0));
        EXPECT_TRUE(std::filesystem::exists(data + "/replays/run-000001.txt"));
        EXPECT_TRUE(std::filesystem::exists(data + "/replays/best.txt"));
    }
    EXPECT_GE(recorded["happened"].value(run.happening, 0), 1) << run.what << ": " << recorded["happened"].dump();
    EXPECT_EQ(recorded["start"], run.restart ? "restart" : "play") << run.what;

    const std::vector<std::string> before = PlayersFiles(data);
    std::string err;
    ASSERT_EQ(
        Play(dir, fmt::format("--replay '{}' --data-dir '{}' --report '{}' {}", file, data, dir.File("b.json"), run.replayArguments),
             &err, run.window),
        0)
        << err;
    const json replayed = Report(dir.File("b.json"));
    EXPECT_EQ(replayed.value("stateHash", ""), recorded["stateHash"]) << run.what;
    EXPECT_EQ(replayed.value("score", -1.0), recorded["score"].get<double>()) << run.what;
    EXPECT_EQ(replayed.value("replayFrames", 0), recorded["frames"].get<int>());
    EXPECT_EQ(replayed["runHappenings"], recorded["happened"]) << run.what;
    EXPECT_EQ(PlayersFiles(data), before) << run.what << ": the replay wrote the player's files or kept itself as a run";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayTest,
    ::testing::Values(
        RecordedRun{"a boost", "--autoplay --seed 6 --frames 20000", "boosts", 2},
        RecordedRun{"a portal", "--autoplay --seed 5 --frames 6500", "portals"},
        RecordedRun{"a continue", "--autoplay --seed 5 --frames 20000", "continues", 2},
        RecordedRun{"a shield", "--autoplay --seed 7 --frames 10000", "shields"},
        RecordedRun{"a death by the camera", "--script '{script}' --frames 1500", "screenDeaths"},
        RecordedRun{"a continue at another pace", "--autoplay --seed 5 --frames 20000 --dt 0.025", "continues", 2, false, "--dt 0.01"},
        RecordedRun{"a death by the camera in the window", "--script '{script}' --frames 1500", "screenDeaths", 1, false, "", true},
        // Its first sheets are drawn at the speed step the run before ended on.
        RecordedRun{"a restart in place", "--autoplay --seed 5 --frames 32000", "continues", 3, true},
        // The run before left a row of bars mid-slide in the pooled blocks.
        RecordedRun{"a restart onto blocks left mid-move", "--autoplay --seed 7 --frames 40000", "deaths", 3, true},
        // The payout of the run before still flies to the counters, each coin's sound drawn as it lands.
        RecordedRun{"a restart while coins still fly", "--autoplay --seed 7 --frames 40000", "deaths", 4, true}),
    [](const auto& param) { return CaseName(param.param.what); });

/// A player past the tutorial: the save a first launch writes, moved on to the finished tutorial.
void WritePlayedSave(const TempDir& dir, const std::string& data) {
    const std::string first = dir.File("first");
    std::filesystem::create_directories(first);
    ASSERT_EQ(Play(dir, fmt::format("--seed 7 --frames 2 --data-dir '{}'", first)), 0);
    const std::string dumped = dir.File("save.json");
    ASSERT_EQ(std::system(fmt::format("'{}' dump '{}/data.dat' >'{}'", ZAPKIN_SAVE_TOOL, first, dumped).c_str()), 0);
    json save = json::parse(ReadFile(dumped).value_or("{}"));
    save["player_consent"] = true;
    save["tutorialStep"] = 6;
    ASSERT_TRUE(WriteFileAtomic(dumped, save.dump()));
    std::filesystem::create_directories(data);
    ASSERT_EQ(std::system(fmt::format("'{}' write '{}/data.dat' <'{}'", ZAPKIN_SAVE_TOOL, data, dumped).c_str()), 0);
}

/// The header of a kept replay file.
json HeaderOf(const std::string& path) {
    const std::string text = ReadFile(path).value_or("");
    return json::parse(text.substr(0, text.find('\n')), nullptr, false);
}

struct WatchCase {
    const char* what;
    /// Taps after the climb of the script below; window pixels from the bottom left of 540 x 960.
    const char* taps;
    /// The kept file whose run plays; empty when none may play.
    const char* watched;
    /// Written over replays/best.txt before the session, when set.
    const char* bestText = nullptr;
    /// A line the log must hold.
    const char* logSays = nullptr;
    /// The session plays a run into the final panel first.
    bool climb = true;
};

class WatchInGameTest : public ::testing::TestWithParam<WatchCase> {};

// Play, hold into the first obstacle, then decline each offer; the final panel is up from about 16 s.
constexpr const char* DEATH =
    "6 down 0 270 330\n7 up 0\n8 down 0 270 200\n11.5 up 0\n12 tap 270 275\n14 tap 270 275\n16 tap 270 275\n";
// The same session going back to the menu instead, whose save a watching session must end with.
constexpr const char* BACK = "18 tap 160 230\n";

TEST_P(WatchInGameTest, AWatchedRunPlaysAsRecordedAndTheStartScreenComesBackWithThePlayersSave) {
    const WatchCase& c = GetParam();
    TempDir dir;
    const std::string base = dir.File("base");
    WritePlayedSave(dir, base);
    const auto session = [&](const std::string& name, const std::string& taps) {
        const std::string data = dir.File(name);
        std::filesystem::copy(base, data, std::filesystem::copy_options::recursive);
        if (c.bestText) {
            std::filesystem::create_directories(data + "/replays");
            EXPECT_TRUE(WriteFileAtomic(data + "/replays/best.txt", c.bestText));
        }
        EXPECT_TRUE(WriteFileAtomic(dir.File(name + ".txt"), std::string(c.climb ? DEATH : "") + taps));
        EXPECT_EQ(Play(dir, fmt::format("--seed 7 --clock '2027-01-01 12:00:00' --ads always --battery 0.8 --frames 2600 "
                                        "--data-dir '{}' --script '{}' --report '{}'",
                                        data, dir.File(name + ".txt"), dir.File(name + ".json"))),
                  0)
            << c.what;
        return data;
    };
    const std::string back = session("back", c.climb ? BACK : "");
    const std::string watched = session("watched", c.taps);
    const json report = Report(dir.File("watched.json"));
    if (*c.watched) {
        const json header = HeaderOf(watched + "/replays/" + c.watched);
        ASSERT_TRUE(header.is_object()) << c.what;
        EXPECT_EQ(report.value("replayStateHash", ""), header["stateHash"]) << c.what;
        EXPECT_EQ(report.value("replayFrames", 0), header["frames"].get<int>()) << c.what;
    } else {
        EXPECT_FALSE(report.contains("replayFrames")) << c.what << ": a run played to its end";
    }
    if (c.logSays) {
        EXPECT_NE(ReadFile(watched + "/zapkin.log").value_or("").find(c.logSays), std::string::npos) << c.what;
    }
    EXPECT_EQ(report.value("scene", ""), "Main") << c.what;
    // What the save holds, as the save tool shows it: reading the player's save back in after a replay may count the
    // unlock dictionary's internal version on, which is no progress of the player's.
    const auto dump = [&](const std::string& data) {
        const std::string out = dir.File("dump.json");
        EXPECT_EQ(std::system(fmt::format("'{}' dump '{}/data.dat' >'{}'", ZAPKIN_SAVE_TOOL, data, out).c_str()), 0);
        return ReadFile(out).value_or("");
    };
    EXPECT_EQ(dump(watched), dump(back)) << c.what << ": the replay reached the player's save";
    EXPECT_EQ(SortedFilesIn(watched + "/replays").size(), SortedFilesIn(back + "/replays").size())
        << c.what << ": the replay was kept as a run";
}

INSTANTIATE_TEST_SUITE_P(
    Watching, WatchInGameTest,
    ::testing::Values(WatchCase{"the run just ended", "18 tap 380 230\n", "run-000001.txt"},
                      WatchCase{"the best run from the start screen", "18 tap 160 230\n21 tap 76 395\n", "best.txt"},
                      WatchCase{"leaving by Exit", "18 tap 380 230\n23 tap 470 868\n", "", nullptr, "Watching a replay"},
                      // A run would be kept over a best run that does not read, so this session only looks.
                      WatchCase{"a damaged best run", "6 tap 76 395\n", "", "not a replay\n", "damaged (line 1", false}),
    [](const auto& param) { return CaseName(param.param.what); });

TEST(ReplayRefusalTest, ADamagedFileOrOneOfOtherContentOrVersionIsRefusedWithItsLineAndPlaysNothing) {
    TempDir dir;
    const std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    ASSERT_EQ(Play(dir, fmt::format("--autoplay --seed 5 --frames 2000 --data-dir '{}' --record '{}'", data, dir.File("run.txt"))), 0);
    const std::string good = ReadFile(dir.File("run.txt")).value_or("");
    ASSERT_FALSE(good.empty());
    const json header = json::parse(good.substr(0, good.find('\n')));
    auto withHeader = [&](const std::string& key, const json& value) {
        json changed = header;
        changed[key] = value;
        return changed.dump() + good.substr(good.find('\n'));
    };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const std::vector<Case> cases{
        {"a damaged event", good + "12 x 3\n", "damaged (line"},
        {"no header", "not a replay\n", "damaged (line 1"},
        {"a cut header", good.substr(0, 40), "damaged"},
        {"other content", withHeader("content", "0123456789abcdef"), "recorded with other content"},
        {"another version", withHeader("version", "0.0.1"), "recorded with version 0.0.1"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.File("bad.txt");
        ASSERT_TRUE(WriteFileAtomic(file, c.text));
        const std::vector<std::string> before = PlayersFiles(data);
        std::string err;
        EXPECT_EQ(Play(dir, fmt::format("--replay '{}' --data-dir '{}' --report '{}'", file, data, dir.File("b.json")), &err), 2)
            << c.what;
        EXPECT_NE(err.find(fmt::format("replay {}: ", file)), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("; it cannot be played back"), std::string::npos) << c.what << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("b.json"))) << c.what << ": a refused replay played";
        EXPECT_EQ(PlayersFiles(data), before) << c.what;
    }
}

}  // namespace
}  // namespace zk::testing

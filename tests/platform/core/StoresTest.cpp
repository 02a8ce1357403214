/*
 * Covers the small services around the engine: events, random numbers, preferences, scripted input
 * and file writing. The tests concentrate on awkward moments, such as listeners changing the list
 * while it is being called, a process killed during a save, and malformed script lines.
 * Preferences and the random generator are used through static calls, so their state is shared:
 * tests seed or open them first, and close preferences when done.
 */
#include "platform/core/BackgroundFileWriter.h"
#include "platform/core/Event.h"
#include "platform/core/FileUtil.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

namespace zk::testing {
namespace {

using ::testing::ElementsAre;

TEST(EventTest, ListenersMayRemoveThemselvesAndOthersWhileRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference and reads it only when
    // called; by then the real id has been assigned.
    ListenerId second = 0;
    ListenerId first = event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Remove(first);
        event.Remove(second);
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    event.Add([&](int) {
        calls.push_back("third");
        event.Add([&](int) { calls.push_back("added while raised"); });
    });
    // The first listener removes the second before its turn comes, and the listener added by the
    // third has to wait. The second Invoke therefore calls the third and that one addition, while
    // the listener it adds in turn is again left out.
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("first 1", "third", "third", "added while raised"));
}

TEST(EventTest, RemoveOwnerDropsAllOfItsListeners) {
    Event<> event;
    int calls = 0;
    int owner = 0;
    event.Add([&] { ++calls; }, &owner);
    event.Add([&] { ++calls; }, &owner);
    event.Add([&] { calls += 10; });
    // The address serves as the key: both listeners added with it go, while the one without an
    // owner stays and adds its 10.
    event.RemoveOwner(&owner);
    event.Invoke();
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndSeedsReplay) {
    Random::Seed(7);
    std::vector<int> first;
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        first.push_back(v);
    }
    EXPECT_TRUE(sawLow);
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(7);
    for (int expected : first) ASSERT_EQ(Random::Range(0, 3), expected);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // Unlike the integer form, the float form is allowed to return its upper bound.
        ASSERT_LE(f, 1.0f);
    }
}

TEST(PrefsTest, KeepsTypedValuesAcrossReopen) {
    TempDir dir;
    Prefs::Open(dir.File("prefs.json"));
    Prefs::SetInt("Vibration", 1);
    Prefs::SetFloat("Volume", 0.25f);
    Prefs::SetString("playerId", "abc");
    Prefs::Save();
    // Opening again replaces the values in memory with those on disk, so the checks below prove
    // that Save wrote them.
    Prefs::Open(dir.File("prefs.json"));
    EXPECT_EQ(Prefs::GetInt("Vibration", 0), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume", 1.0f), 0.25f);
    EXPECT_EQ(Prefs::GetString("playerId"), "abc");
    EXPECT_EQ(Prefs::GetInt("Volume", 7), 7) << "a float is not read as an int";
    EXPECT_EQ(Prefs::GetInt("Missing", 3), 3);
    Prefs::DeleteKey("Vibration");
    EXPECT_FALSE(Prefs::HasKey("Vibration"));
    Prefs::Close();
}

TEST(PrefsTest, DamagedFileStartsEmptyWithAnError) {
    TempDir dir;
    // The stream is a temporary, so the file is flushed and closed before preferences are opened.
    std::ofstream(dir.File("prefs.json")) << "{ not json";
    LogCapture capture;
    Prefs::Open(dir.File("prefs.json"));
    EXPECT_FALSE(Prefs::HasKey("anything"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "preferences file"));
    Prefs::Close();
}

TEST(PrefsTest, AWriterKilledMidWriteLeavesTheOldOrTheNewFile) {
    TempDir dir;
    const std::string path = dir.File("prefs.json");
    Prefs::Open(path);
    Prefs::SetString("generation", "0");
    // A complete file exists before the first kill, so "generation" must be found even if a child
    // dies before finishing any save.
    Prefs::Save();
    Prefs::Close();
    // The padding makes each save longer, which raises the chance that the kill lands in the
    // middle of one.
    const std::string big(200000, 'x');
    for (int round = 1; round <= 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetQuiet(true);
            Prefs::Open(path);
            // The child never leaves this loop, so it cannot return into the test runner; only the
            // signal ends it.
            for (int i = 0;; ++i) {
                Prefs::SetString("generation", std::to_string(round * 100000 + i));
                Prefs::SetString("padding", big);
                Prefs::Save();
            }
        }
        // Varies the moment of the kill between 1000 and 20999 microseconds: round 1 waits 8919,
        // round 3 waits 4757.
        usleep(static_cast<useconds_t>(1000 + (round * 7919) % 20000));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that nobody is writing when the file is opened
        // again.
        waitpid(child, nullptr, 0);
        LogCapture capture;
        Prefs::Open(path);
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "damaged")) << "round " << round;
        EXPECT_TRUE(Prefs::HasKey("generation")) << "round " << round;
        Prefs::Close();
    }
}

TEST(InputScriptTest, ParsesEventsAndReportsTheBadLine) {
    InputScript script;
    // Parse returns an error text, so an empty result means success. The comment line produces no
    // event, which leaves six.
    EXPECT_FALSE(script.Parse("# a run\n0.5 down 0 270 480\n0.6 move 0 50% 10%\n1 up 0\n2 tap 10 10\n3 key back\n4 quit\n"));
    ASSERT_EQ(script.events().size(), 6u);
    EXPECT_EQ(script.events()[1].x, "50%");

    // Blank lines count towards the reported line number. The nan, inf and 1e999 rows are there
    // because common number parsers accept the first two and overflow on the third.
    const std::pair<const char*, const char*> bad[] = {
        {"0.5 down 0 270\n", "line 1"},
        {"\n\nsoon tap 1 1\n", "line 3: expected a time"},
        {"1 jump\n", "line 1: unknown event 'jump'"},
        {"1 key menu\n", "line 1: expected 'key back'"},
        {"1 down 99 1 1\n", "line 1"},
        {"nan tap 1 1\n", "line 1: expected a time"},
        {"inf quit\n", "line 1: expected a time"},
        {"1 tap nan% 1\n", "line 1: expected 'tap <x> <y>'"},
        {"1 move 0 1 1e999\n", "line 1: expected 'move <finger> <x> <y>'"},
    };
    for (const auto& [text, message] : bad) {
        auto error = script.Parse(text);
        ASSERT_TRUE(error) << text;
        EXPECT_THAT(*error, ::testing::HasSubstr(message)) << text;
    }
}

class InputScriptRun : public EngineTest {};

TEST_F(InputScriptRun, FeedsTouchesAtTheirTimes) {
    // The engine takes ownership; the returned pointer is only borrowed.
    auto* script = engine().AddSystem(std::make_unique<InputScript>());
    ASSERT_FALSE(script->Parse("0.1 down 1 100 200\n0.2 move 1 150 200\n0.3 up 1\n0.4 tap 50% 50%\n"));
    std::vector<TouchPhase> phases;
    std::vector<Vec2> positions;
    struct Watcher : Component {
        std::vector<TouchPhase>* phases;
        std::vector<Vec2>* positions;
        void Update() override {
            for (const Touch& t : Input::touches()) {
                phases->push_back(t.phase);
                positions->push_back(t.position);
            }
        }
    };
    auto* watcher = Create("W")->AddComponent<Watcher>();
    watcher->phases = &phases;
    watcher->positions = &positions;
    StepSeconds(0.5f);
    // A lower bound, because a finger that stays down is seen again in each frame.
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(phases.front(), TouchPhase::Began);
    EXPECT_NE(std::find(phases.begin(), phases.end(), TouchPhase::Moved), phases.end());
    EXPECT_NE(std::find(phases.begin(), phases.end(), TouchPhase::Ended), phases.end());
    EXPECT_EQ(positions.back(), Vec2(270, 480)) << "the tap at the screen centre";
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(FileUtilTest, AtomicWriteReplacesAndReadHonoursTheSizeLimit) {
    TempDir dir;
    const std::string path = dir.File("f.bin");
    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    ASSERT_TRUE(WriteFileAtomic(path, "second"));
    EXPECT_EQ(ReadFile(path).value_or(""), "second");
    // A file over the limit is refused outright, not cut to its first three bytes.
    EXPECT_FALSE(ReadFile(path, 3));
    EXPECT_FALSE(ReadFile(dir.File("missing")));
    EXPECT_FALSE(WriteFileAtomic(dir.File("no/such/dir/f"), "x"));
}

TEST(FileUtilTest, BackgroundWritesEndWithTheNewestBytesAndReportAFailureOnce) {
    TempDir dir;
    const std::string path = dir.File("save.bin");
    BackgroundFileWriter writer;
    for (int i = 0; i <= 200; ++i) writer.Write(path, std::string(1000 + i, static_cast<char>('a' + i % 26)));
    writer.Flush();
    // Lengths run from 1000 to 1200 and the letter changes with each write, so a stale or mixed
    // result is recognisable. The last write, i = 200, is 1200 times 's', as 200 % 26 = 18.
    EXPECT_EQ(ReadFile(path).value_or(""), std::string(1200, static_cast<char>('a' + 200 % 26)));
    EXPECT_FALSE(writer.TakeError());

    writer.Write(dir.File("no/such/dir/f"), "x");
    writer.Flush();
    // Taking the error also clears it, so a second call finds nothing.
    const auto error = writer.TakeError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("no/such/dir"), std::string::npos) << *error;
    EXPECT_FALSE(writer.TakeError()) << "told once";

    // Destroying the writer finishes what was asked.
    {
        BackgroundFileWriter last;
        // There is no Flush here: the destructor at the end of this scope has to complete the
        // write.
        last.Write(path, "final");
    }
    EXPECT_EQ(ReadFile(path).value_or(""), "final");
}

}  // namespace
}  // namespace zk::testing

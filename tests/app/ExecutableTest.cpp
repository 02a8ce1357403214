/*
 * Runs the built game as a child process and judges it from outside, by its exit status, its
 * standard error and the files it leaves behind. `Game` starts the program in its constructor,
 * `Wait` collects the exit status, and `err` reads the error file, which is complete only once
 * `Wait` has seen the end. Each test works in a temporary folder, so the tests share no files.
 */
#include "platform/core/FileUtil.h"
#include "tests/support/EngineTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace zk::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// The game started as a child process, its standard error kept in a file.
class Game {
public:
    Game(const std::vector<std::string>& arguments, const std::string& errPath) : errPath_(errPath) {
        // Built before the fork: the child only calls what is safe between fork and exec.
        std::vector<char*> argv{const_cast<char*>(ZAPKIN_EXE)};
        // The pointers lead into `arguments`, which must stay alive up to `execv`; the list has to
        // end with null.
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ != 0) return;
        // Emptied at each start, so a run's errors are not mixed with those of the run before.
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // `execv` returns only when it fails; the child then leaves with 127, which no test here
        // expects, and skips the exit handlers copied from the test program.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        ::execv(ZAPKIN_EXE, argv.data());
        ::_exit(127);
    }
    ~Game() {
        // Kills a game that is still running, after a timeout or a failed assertion. The pid must
        // be positive, since `kill` with -1 reaches every process it may signal, and not yet
        // collected, since the number may belong to another process by then.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }
    /// The exit status, or -1 when the game did not exit normally within `limit`.
    int Wait(std::chrono::seconds limit = 60s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            // Asks without blocking, so a hanging game ends in -1 at the limit rather than holding
            // the tests.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // An end by signal gives -1 too.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    std::string err() const { return ReadFile(errPath_).value_or(""); }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string errPath_;
};

// Counts line ends, not lines: a text of two lines with no line end after the second gives 1.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(Executable, EachBadFlagStopsWithExitTwoAndOneClearLine) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.File("file"), "x"));
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
    fs::create_directory(dir.File("folder"));
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--frames", "-1"}, "--frames: -1 is not a number of frames"},
        {{"--frames", "1.5"}, "--frames: 1.5 is not a number of frames"},
        {{"--frames", "99999999999999999999"}, "--frames: 99999999999999999999 is not"},
        {{"--seed", "-1"}, "--seed: -1 is not a seed"},
        {{"--battery", "nan"}, "--battery: nan is not a number from 0 to 1"},
        {{"--battery", "1.5"}, "--battery: 1.5 is not a number from 0 to 1"},
        {{"--dt", "nan"}, "--dt: nan is not a number"},
        {{"--dt", "inf"}, "--dt: inf is not a number"},
        {{"--dt", "0"}, "--dt: 0 is not a number"},
        {{"--data-dir", dir.File("file")}, "is not a folder"},
        {{"--data-dir", "/dev/null"}, "--data-dir: /dev/null is not a folder"},
        {{"--headless", "--quiet", "--data-dir", dir.File("file") + "/data"}, "Cannot create the data directory"},
        {{"--report", "/dev/null"}, "--report: cannot write /dev/null: it is not a regular file or a terminal"},
        {{"--report", dir.File("pipe")}, "not a regular file or a terminal"},
        {{"--report", dir.File("folder")}, "it is a folder"},
        {{"--report", dir.File("missing/r.json")}, "does not exist"},
        {{"--screenshot", "/dev/null"}, "--screenshot: cannot write /dev/null"},
        {{"--audio-wav", dir.File("pipe")}, "--audio-wav: cannot write"},
        {{"--script", dir.File("pipe")}, "--script: " + dir.File("pipe") + " is not a regular file"},
        {{"--script", dir.File("missing.txt")}, "does not exist"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--headless", "--frames", "1", "--data-dir", dir.File("data"), "--scene", "Nowhere"}, "Unknown scene 'Nowhere'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(c.arguments, " ")));
        Game game(c.arguments, dir.File("err.txt"));
        // A start that blocked on opening the pipe would give -1 here after the limit.
        EXPECT_EQ(game.Wait(), 2);
        const std::string err = game.err();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(Lines(err), 1) << err;
    }
    EXPECT_EQ(fs::status(dir.File("pipe")).type(), fs::file_type::fifo);
    EXPECT_EQ(ReadFile(dir.File("file")), "x");
}

TEST(Executable, PipesInPlaceOfTheGameFilesNeitherHoldTheStartNorGetReplaced) {
    TempDir dir;
    const std::vector<std::string> files = {"data.dat",          "prefs.json",         "zapkin.log",      "config.json",
                                            "gameservices.json", "notifications.json", "analytics.jsonl", "push_inbox.json"};
    // Opening a pipe blocks by default until the other end is opened, so a plain open of one of
    // these would hold the game up.
    for (const auto& name : files) ASSERT_EQ(::mkfifo(dir.File(name).c_str(), 0644), 0) << name;
    Game game({"--headless", "--frames", "120", "--data-dir", dir.path(), "--report", dir.File("report.json")}, dir.File("err.txt"));
    EXPECT_EQ(game.Wait(), 0) << game.err();
    // Writing a new file and renaming it over the old one would leave a regular file here.
    for (const auto& name : files) EXPECT_EQ(fs::symlink_status(dir.File(name)).type(), fs::file_type::fifo) << name;
    EXPECT_NE(game.err().find("The save " + dir.File("data.dat") + " is not a regular file"), std::string::npos) << game.err();
    EXPECT_TRUE(ReadFile(dir.File("report.json")));
}

TEST(Executable, TheReportIsWrittenThroughALinkToItsTarget) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.File("target.json"), "old"));
    fs::create_symlink(dir.File("target.json"), dir.File("report.json"));
    Game game({"--headless", "--frames", "2", "--quiet", "--data-dir", dir.File("data"), "--report", dir.File("report.json")},
              dir.File("err.txt"));
    EXPECT_EQ(game.Wait(), 0) << game.err();
    // Both sides count: a rename over the path would replace the link and leave "old" in the
    // target.
    EXPECT_TRUE(fs::is_symlink(dir.File("report.json")));
    const auto report = nlohmann::json::parse(ReadFile(dir.File("target.json")).value_or(""), nullptr, false);
    EXPECT_EQ(report.value("frames", 0), 2);
}

TEST(Executable, AStopSignalEndsTheRunWithTheSaveAndTheReportWhole) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string name = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
        SCOPED_TRACE(name);
        // A fresh folder for each signal, so the save of the run before cannot end the wait below
        // too early.
        TempDir dir;
        // With 0 no frame count ends the run; it goes on until the signal comes.
        Game game({"--headless", "--frames", "0", "--quiet", "--data-dir", dir.path(), "--report", dir.File("report.json")},
                  dir.File("err.txt"));
        // The boot writes the save within its first frames; the run is under way once it exists.
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!fs::exists(dir.File("data.dat")) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(fs::exists(dir.File("data.dat")));
        std::this_thread::sleep_for(200ms);
        ASSERT_EQ(::kill(game.pid(), signal), 0);
        // A signal the game did not handle would end it and give -1.
        EXPECT_EQ(game.Wait(), 0) << game.err();
        // Parsing without exceptions turns a cut-off report into a value that fails the check
        // below.
        const auto report = nlohmann::json::parse(ReadFile(dir.File("report.json")).value_or(""), nullptr, false);
        ASSERT_TRUE(report.is_object());
        EXPECT_EQ(report.value("stoppedBy", ""), name);
        EXPECT_GT(report.value("frames", 0), 0);
        // The save is judged by the save tool's own check, not just by the file being there.
        const int check = std::system(fmt::format("{} check {} >/dev/null 2>&1", ZAPKIN_SAVE_TOOL, dir.File("data.dat")).c_str());
        EXPECT_EQ(check, 0);
        EXPECT_NE(ReadFile(dir.File("zapkin.log")).value_or("").find("Stopping on " + name), std::string::npos);
    }
}

}  // namespace
}  // namespace zk::testing

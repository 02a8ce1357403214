/*
 * Checks how file reading, atomic writing, output writing, preferences and the log behave when
 * something unusual stands at their path: a pipe, a folder, a device or a symbolic link. Things
 * that are not regular files must be refused with a message and left in place, while writing to a
 * link changes its target and keeps the link. Each test works in its own temporary folder, and
 * most capture the log to check what was said.
 */
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zk::testing {
namespace {

namespace fs = std::filesystem;

// Looks at the entry itself without following links or opening it, so the check cannot block on a
// pipe.
bool IsFifo(const std::string& path) { return fs::symlink_status(path).type() == fs::file_type::fifo; }

/// Something in a file's place that is not a regular file: nothing may wait on it, replace it or delete it.
struct StandIn {
    const char* name;
    fs::file_type type;
};
constexpr StandIn STAND_INS[] = {{"pipe", fs::file_type::fifo}, {"folder", fs::file_type::directory}};

// Returns void because the ASSERT macros need it. A failure leaves only this function, and the
// caller carries on.
void Make(const std::string& path, fs::file_type type) {
    if (type == fs::file_type::fifo)
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    else
        ASSERT_TRUE(fs::create_directory(path));
}

TEST(FileHardening, GameFilesOtherThanRegularFilesAreNeitherReadNorReplaced) {
    for (const auto& standIn : STAND_INS) {
        SCOPED_TRACE(standIn.name);
        // A new folder for each kind, so the path is free for Make.
        TempDir dir;
        const std::string path = dir.File("data.dat");
        Make(path, standIn.type);
        LogCapture log;
        // A pipe would block an ordinary open for ever; this returns at once.
        EXPECT_FALSE(ReadFile(path));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a regular file"));
        EXPECT_FALSE(WriteFileAtomic(path, "new"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "left as it is"));
        EXPECT_EQ(fs::symlink_status(path).type(), standIn.type);
        // The refused write must not leave its temporary file behind.
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
}

TEST(FileHardening, AnAtomicWriteThroughALinkReplacesItsTargetAndKeepsTheLink) {
    TempDir dir;
    fs::create_directory(dir.File("elsewhere"));
    ASSERT_TRUE(WriteFileAtomic(dir.File("elsewhere/data.dat"), "old"));
    fs::create_symlink(dir.File("elsewhere/data.dat"), dir.File("data.dat"));
    ASSERT_TRUE(WriteFileAtomic(dir.File("data.dat"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.File("data.dat")));
    EXPECT_EQ(ReadFile(dir.File("elsewhere/data.dat")), "new");

    // A temporary name taken by a link is not followed: the file it names stays whole.
    ASSERT_TRUE(WriteFileAtomic(dir.File("victim"), "keep"));
    // The atomic write uses the target path plus ".tmp", so this link occupies exactly the name
    // needed for prefs.json. Following it would overwrite "victim", so the write has to fail.
    fs::create_symlink(dir.File("victim"), dir.File("prefs.json.tmp"));
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic(dir.File("prefs.json"), "new"));
    EXPECT_EQ(ReadFile(dir.File("victim")), "keep");
}

TEST(FileHardening, OutputsAreWrittenThroughToWhatStandsThereOrRefused) {
    TempDir dir;
    // Longer than the two bytes written below, so without emptying the file 98 of these characters
    // would remain after them.
    ASSERT_TRUE(WriteFileAtomic(dir.File("target.json"), std::string(100, 'x')));
    fs::create_symlink(dir.File("target.json"), dir.File("link.json"));
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
    fs::create_directory(dir.File("folder"));

    // A longer file is emptied first; a link stays a link and its target gets the bytes.
    EXPECT_TRUE(WriteOutputFile(dir.File("link.json"), "{}"));
    EXPECT_TRUE(fs::is_symlink(dir.File("link.json")));
    EXPECT_EQ(ReadFile(dir.File("target.json")), "{}");
    EXPECT_TRUE(WriteOutputFile(dir.File("new.json"), "{}"));
    EXPECT_EQ(ReadFile(dir.File("new.json")), "{}");

    const struct {
        std::string path;
        const char* says;
    } refused[] = {
        {dir.File("pipe"), "not a regular file or a terminal"},
        {"/dev/null", "not a regular file or a terminal"},
        {dir.File("folder"), "it is a folder"},
        {dir.File("missing/report.json"), "does not exist"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        // The problem is an optional text that is empty for a usable path. It is dereferenced
        // below, so the test stops here if there is none.
        ASSERT_TRUE(OutputPathProblem(c.path));
        EXPECT_NE(OutputPathProblem(c.path)->find(c.says), std::string::npos) << *OutputPathProblem(c.path);
        LogCapture log;
        // The write must refuse for the same reason and log it.
        EXPECT_FALSE(WriteOutputFile(c.path, "{}"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.says));
    }
    EXPECT_TRUE(IsFifo(dir.File("pipe")));
    // The word struct is needed because a function has the same name. The call confirms that
    // /dev/null is still a character device and was not replaced by a file.
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(FileHardening, PreferencesInPlaceOfAPipeLiveInMemoryAndLeaveThePipe) {
    TempDir dir;
    const std::string path = dir.File("prefs.json");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    LogCapture log;
    Prefs::Open(path);
    EXPECT_EQ(log.Count("not a regular file"), 1u);
    Prefs::SetInt("Vibration", 0);
    Prefs::Save();
    // The fallback passed is 1, so reading 0 shows that the value was kept in memory although
    // nothing could be saved.
    EXPECT_EQ(Prefs::GetInt("Vibration", 1), 0);
    Prefs::Close();
    EXPECT_TRUE(IsFifo(path));
    EXPECT_EQ(log.Count("not a regular file"), 1u) << "saving says nothing more";
}

TEST(FileHardening, TheLogRotatesBySizeAndKeepsAFewFiles) {
    TempDir dir;
    const std::string path = dir.File("zapkin.log");
    const size_t maxBytes = 4096;
    Log::SetQuiet(true);
    Log::OpenFile(path, maxBytes);
    const std::string line(100, 'a');
    // 400 lines of at least 101 bytes come to about 40 KB, nearly ten times the limit, which
    // forces repeated rotation.
    for (int i = 0; i < 400; ++i) Log::Info(line);
    Log::CloseFile();
    // The quiet flag belongs to the shared log, so it is reset for the tests that follow.
    Log::SetQuiet(false);
    for (int n = 1; n <= Log::KEPT_FILES; ++n) {
        const std::string kept = fmt::format("{}.{}", path, n);
        ASSERT_TRUE(fs::is_regular_file(kept)) << kept;
        // A file may pass the limit by one line with its newline: 4096 + 100 + 1 = 4197 bytes at
        // most.
        EXPECT_LE(fs::file_size(kept), maxBytes + line.size() + 1);
    }
    EXPECT_FALSE(fs::exists(fmt::format("{}.{}", path, Log::KEPT_FILES + 1)));
    EXPECT_LE(fs::file_size(path), maxBytes + line.size() + 1);

    // A log already over the limit is rotated when the game opens it.
    ASSERT_TRUE(WriteFileAtomic(path, std::string(maxBytes + 1, 'b')));
    Log::OpenFile(path, maxBytes);
    Log::CloseFile();
    // The oversized file is moved whole, not cut down to the limit.
    EXPECT_EQ(fs::file_size(path + ".1"), maxBytes + 1);
}

TEST(FileHardening, APipeInPlaceOfTheLogKeepsLinesOnTheTerminalAndStays) {
    TempDir dir;
    const std::string path = dir.File("zapkin.log");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    LogCapture log;
    // Must return even though the pipe has no reader, where an ordinary open for writing would
    // wait. The log then works without a file, so the next line is still heard.
    Log::OpenFile(path);
    Log::Info("still heard");
    Log::CloseFile();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot open the log file"));
    EXPECT_TRUE(log.Contains("still heard"));
    EXPECT_TRUE(IsFifo(path));
}

}  // namespace
}  // namespace zk::testing

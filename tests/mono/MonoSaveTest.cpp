// Both directions against the .NET binary formatter, with Debian's Mono as the reference: saves it
// writes must load here with every member equal, and saves written here must load there.
#include "economy/SaveFile.h"
#include "economy/SaveJson.h"
#include "platform/core/FileUtil.h"
#include "tests/economy/SaveSamples.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace zk {
namespace {

// Library name of the reference program. It is passed to the writer only where the bytes are
// compared, because the name is part of the stream.
constexpr std::string_view REFERENCE_LIBRARY = "SaveReference, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Asks the shell whether the tool can be found; exit status zero means yes, and the output is
// thrown away.
bool OnPath(const char* tool) { return std::system(fmt::format("command -v {} >/dev/null 2>&1", tool).c_str()) == 0; }

// Compiles the reference program once for the whole suite and shares it between the tests. A null
// dir_ means that the tools are not installed, and every test is skipped. A failed compilation is
// a failure instead, reported with the compiler's log.
class MonoSave : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OnPath("mcs") || !OnPath("mono")) return;
        dir_ = new testing::TempDir();
        const std::string exe = dir_->File("SaveReference.exe");
        // Output and errors go to a log in the temporary directory, because std::system returns
        // only a status and SetUp needs the text.
        const std::string compile = fmt::format("mcs -nologo -out:{} {} >{} 2>&1", exe, ZAPKIN_SAVE_REFERENCE_CS,
                                                dir_->File("mcs.log"));
        compiled_ = std::system(compile.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!dir_)
            GTEST_SKIP() << "mcs and mono (Debian packages mono-mcs, mono-runtime) are not installed; the .NET checks need them";
        ASSERT_TRUE(compiled_) << ReadFile(dir_->File("mcs.log")).value_or("");
    }

    // Runs the reference program and returns an empty string on success, otherwise what it
    // printed. Callers compare the result with "", so a failed check shows the program's own
    // message.
    static std::string Mono(const std::string& arguments) {
        const std::string log = dir_->File("mono.log");
        const int rc = std::system(fmt::format("mono {} {} >{} 2>&1", dir_->File("SaveReference.exe"), arguments, log).c_str());
        return rc == 0 ? std::string() : ReadFile(log).value_or("mono failed");
    }
    // Asks the reference program for the names of its sample saves, one per line, so a sample
    // added there is picked up here without a change.
    static std::vector<std::string> Cases() {
        const std::string list = dir_->File("cases.txt");
        std::system(fmt::format("mono {} cases >{}", dir_->File("SaveReference.exe"), list).c_str());
        std::vector<std::string> cases;
        std::istringstream in(ReadFile(list).value_or(""));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) cases.push_back(line);
        return cases;
    }
    /// The reference program's reading of a file, as the save tool's JSON.
    static nlohmann::ordered_json NetReading(const std::string& file) {
        const std::string out = file + ".json";
        const std::string failure = Mono(fmt::format("dump {} {}", file, out));
        EXPECT_EQ(failure, "") << file;
        // Exceptions are turned off for the parse: damaged text gives a discarded value, and an
        // unreadable file is read as null. Either way the comparison in the test fails instead of
        // the process ending.
        return nlohmann::ordered_json::parse(ReadFile(out).value_or("null"), nullptr, false);
    }
    static std::string File(const std::string& name) { return dir_->File(name); }

    static inline testing::TempDir* dir_ = nullptr;
    static inline bool compiled_ = false;
};

TEST_F(MonoSave, SavesTheNetWriterMakesLoadWithEveryMemberEqual) {
    const auto cases = Cases();
    // Guards against a short or empty list, with which the loop below would check little or
    // nothing.
    ASSERT_GE(cases.size(), 9u);
    for (const std::string& name : cases) {
        const std::string file = File(name + ".dat");
        ASSERT_EQ(Mono(fmt::format("make {} {}", name, file)), "") << name;
        std::string error;
        const auto save = ReadSaveData(ReadFile(file).value_or(""), error);
        ASSERT_TRUE(save) << name << ": " << error;
        // Both readers handle the same file, and their results are compared as ordered JSON, so
        // the members must match in order as well as in value.
        EXPECT_EQ(SaveDataToJson(*save), NetReading(file)) << name;
    }
}

TEST_F(MonoSave, SavesWrittenHereLoadInTheNetReaderWithEveryMemberEqual) {
    // Gathers three kinds of saves before writing any: samples read from .NET files, a large one
    // built in the test, and a nearly new one. The vector owns them all until the second loop is
    // done.
    std::vector<std::pair<std::string, std::unique_ptr<SaveData>>> saves;
    for (const std::string& name : Cases()) {
        const std::string file = File(name + ".net.dat");
        ASSERT_EQ(Mono(fmt::format("make {} {}", name, file)), "") << name;
        std::string error;
        saves.emplace_back(name, ReadSaveData(ReadFile(file).value_or(""), error));
        ASSERT_TRUE(saves.back().second) << name << ": " << error;
    }
    saves.emplace_back("built-here", testing::FilledSave(500, 60));
    auto fresh = std::make_unique<SaveData>();
    fresh->redCaseRewards = fresh->greenCaseRewards;
    fresh->player_characters->Set("C_000000", std::make_shared<CharacterSaveData>());
    saves.emplace_back("new-save", std::move(fresh));

    for (const auto& [name, save] : saves) {
        // The game's own library name: the reference program binds it to its classes.
        const std::string file = File(name + ".ours.dat");
        ASSERT_TRUE(WriteFileAtomic(file, WriteSaveData(*save)));
        // The expected side comes from the save in memory and not from reading the file back here,
        // so an error shared by the local writer and reader cannot cancel itself out.
        EXPECT_EQ(NetReading(file), SaveDataToJson(*save)) << name;
    }
}

TEST_F(MonoSave, TheSameGraphGivesTheSameBytesAsTheNetWriter) {
    for (const std::string& name : Cases()) {
        const std::string file = File(name + ".bytes.dat");
        ASSERT_EQ(Mono(fmt::format("make {} {}", name, file)), "") << name;
        const std::string net = ReadFile(file).value_or("");
        std::string error;
        const auto save = ReadSaveData(net, error);
        ASSERT_TRUE(save) << name << ": " << error;
        // Reading a .NET file and writing it again must reproduce it exactly. The library name has
        // to be the reference program's own, otherwise the streams would differ there even if all
        // the data agreed.
        const std::string ours = WriteSaveData(*save, REFERENCE_LIBRARY);
        if (ours == net) continue;
        // Finds the first differing byte. If one stream is merely the beginning of the other, the
        // search stops at the shorter length, and the sizes in the message show which one is
        // longer.
        size_t at = 0;
        while (at < ours.size() && at < net.size() && ours[at] == net[at]) ++at;
        ADD_FAILURE() << name << ": the streams differ from byte " << at << " (ours " << ours.size() << " bytes, .NET " << net.size()
                      << ")";
    }
}

}  // namespace
}  // namespace zk

/*
 * Tests the check that compares the includes between a source tree's folders with the links
 * between its libraries. Each test but the first writes a tiny tree to disk, and those that check
 * links describe them as text with one library per line, followed by the libraries it links. The
 * problems come back as messages, and several tests compare them word for word.
 */
#include "tools/layers/Layers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zk::layers {
namespace {

namespace fs = std::filesystem;

/// A small source tree in a fresh temporary folder: files with their includes, and the links of its libraries.
class Tree {
public:
    // The test's name in the path keeps tests apart, and clearing the folder first removes what an
    // aborted run left. A `Tree` must be built inside a running test, because
    // `current_test_info()` is null outside one.
    Tree()
        : root_(fs::temp_directory_path() / ("layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~Tree() { fs::remove_all(root_); }

    void File(const std::string& path, const std::vector<std::string>& includes = {}) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream out(root_ / path);
        for (const auto& include : includes) out << "#include \"" << include << "\"\n";
        // Puts an angle-bracket include in every file, which the check must pass over without a
        // message.
        out << "#include <vector>\n";
    }
    LinkGraph Links(const std::string& text) const {
        std::istringstream in(text);
        return ReadLinkGraph(in);
    }
    // Names the top folders to scan; a tree need not contain all four.
    std::vector<std::string> Problems(const std::string& links) const {
        return Check(root_, {"platform", "low", "high", "top"}, Links(links));
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

TEST(Layers, FolderOfCountsPlatformSubFoldersAsFoldersOfTheirOwn) {
    const std::pair<const char*, const char*> cases[] = {
        {"platform/core/Log.h", "platform/core"},
        {"platform/Systems.cpp", "platform"},
        {"run/hazards/Fan.cpp", "run"},
        {"run/Player.h", "run"},
        {"README.md", "README.md"},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST(Layers, ATreeThatStacksUpHasNoProblem) {
    Tree tree;
    tree.File("platform/core/Log.h");
    tree.File("low/Low.h", {"platform/core/Log.h"});
    tree.File("low/Low.cpp", {"low/Low.h", "Low.h"});
    tree.File("high/sub/High.cpp", {"low/Low.h", "platform/core/Log.h"});
    tree.File("top/Top.cpp", {"high/sub/High.cpp", "platform/core/Log.h"});
    // The top library links only high, yet its include of platform/core is allowed, because the
    // links lead there through high and low.
    EXPECT_TRUE(tree.Problems("platform/core\nlow platform/core\nhigh low\ntop high\n").empty());
}

TEST(Layers, AnUpwardIncludeIsNamedWithItsFile) {
    Tree tree;
    tree.File("low/Low.cpp", {"high/High.h"});
    tree.File("high/High.h", {"low/Low.h"});
    tree.File("low/Low.h");
    // One wrong include gives two messages: it closes a ring with the include going the other way,
    // and it has no link behind it. The include from high to low is covered by a link.
    const auto problems = tree.Problems("low\nhigh low\n");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "the folders include each other in a ring: high -> low -> high");
    EXPECT_EQ(problems[1], "low/Low.cpp includes high/High.h, but the library of low does not link the library of high");
}

TEST(Layers, AnIncludeThroughAnIndirectLinkIsAllowedButNotASkippedOne) {
    Tree tree;
    tree.File("low/Low.h");
    tree.File("high/High.h");
    tree.File("top/Top.cpp", {"low/Low.h", "high/High.h"});
    EXPECT_TRUE(tree.Problems("low\nhigh low\ntop high\n").empty());
    // Without the link from high to low, top no longer reaches low, so only its include of high
    // stays allowed.
    const auto problems = tree.Problems("low\nhigh\ntop high\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("top/Top.cpp includes low/Low.h"), std::string::npos);
}

TEST(Layers, LibrariesThatLinkInARingAreReported) {
    Tree tree;
    tree.File("low/Low.h");
    tree.File("high/High.h");
    // No file here includes another of the tree, so the ring can come only from the link text.
    const auto problems = tree.Problems("low high\nhigh low\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "the libraries link in a ring: high -> low -> high");
}

TEST(Layers, AFolderOfCodeOutsideEveryLibraryIsReported) {
    Tree tree;
    tree.File("low/Low.h");
    tree.File("platform/extra/Extra.cpp");
    const auto problems = tree.Problems("low\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "platform/extra holds code but is no library");
}

TEST(Layers, IncludesOfMissingFilesAndWithinAFolderAreNotArrows) {
    Tree tree;
    // Three includes that give no arrow: one within the folder, one of a file that does not exist,
    // and one found beside the including file.
    tree.File("low/Low.cpp", {"low/Low.h", "gone/Gone.h", "Local.h"});
    tree.File("low/Low.h");
    tree.File("low/Local.h");
    EXPECT_TRUE(ScanIncludes(tree.root(), {"low"}).empty());
}

}  // namespace
}  // namespace zk::layers

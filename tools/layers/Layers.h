#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zk::layers {

/// The folder a source file counts for: `platform/core/Log.h` is "platform/core", `platform/Systems.cpp` is
/// "platform", `run/hazards/Fan.cpp` is "run".
std::string FolderOf(std::string_view path);

/// One library folder and the folders of the libraries it links directly.
using LinkGraph = std::map<std::string, std::set<std::string>>;

/// Reads the "folder linked-folder ..." lines the build writes; a line with only a folder links nothing.
LinkGraph ReadLinkGraph(std::istream& in);

struct Include {
    std::string file;    // the including file, relative to the root
    std::string header;  // the included file, relative to the root
};

/// Every quoted include between two different folders in the given top folders of `root`, resolved against the root
/// and then against the including file's own folder; includes of files that do not exist (system headers) are left out.
std::vector<Include> ScanIncludes(const std::filesystem::path& root, const std::vector<std::string>& topFolders);

/// The folders that hold a source file but belong to no library (a sub-folder belongs to the library of its parent).
std::vector<std::string> FoldersWithoutLibrary(const std::filesystem::path& root, const std::vector<std::string>& topFolders,
                                               const LinkGraph& links);

/// A ring of folders, first folder repeated at the end, or empty when the graph has none.
std::vector<std::string> FindRing(const LinkGraph& graph);

/// Everything wrong with the tree: a ring among the libraries or the includes, an include of a folder that the
/// including folder's library does not reach through its links, a source folder outside every library.
std::vector<std::string> Check(const std::filesystem::path& root, const std::vector<std::string>& topFolders, const LinkGraph& links);

}  // namespace zk::layers

/*
 * Compares the quoted includes between source folders with the links declared between their
 * libraries, and words each mismatch as a line of text. Check drives the work: it looks for a ring
 * in the link graph, folds the includes from ScanIncludes into a second graph of the same type and
 * searches that too, then tests each include against what the folder's library reaches. FolderOf
 * turns paths into graph keys, so folder names in the links file must be spelt the way it returns
 * them.
 */
#include "tools/layers/Layers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <istream>
#include <regex>
#include <sstream>
#include <tuple>

namespace zk::layers {

namespace fs = std::filesystem;

// Only platform is split a level deeper, and everything after the second slash is dropped:
// platform/core/io/File.h still gives platform/core. A path without a slash comes back whole.
std::string FolderOf(std::string_view path) {
    const auto first = path.find('/');
    if (first == std::string_view::npos) return std::string(path);
    const auto top = path.substr(0, first);
    if (top != "platform") return std::string(top);
    const auto second = path.find('/', first + 1);
    return std::string(second == std::string_view::npos ? top : path.substr(0, second));
}

LinkGraph ReadLinkGraph(std::istream& in) {
    LinkGraph graph;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string folder;
        if (!(words >> folder)) continue;
        // The entry is created even when no links follow, and having an entry is what makes a
        // folder count as a library later. Two lines for one folder merge.
        auto& links = graph[folder];
        // A link to itself is dropped, or FindRing would report a ring of one folder.
        for (std::string link; words >> link;)
            if (link != folder) links.insert(link);
    }
    return graph;
}

namespace {

bool IsSource(const fs::path& path) {
    const auto ext = path.extension();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Hands visit the root-relative path with forward slashes, which FolderOf splits on, and then the
// full path. The order of files is whatever the directory iterator yields, so callers sort.
template <typename Visit>
void EachSource(const fs::path& root, const std::vector<std::string>& topFolders, Visit visit) {
    for (const auto& top : topFolders) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && IsSource(entry.path()))
                visit(fs::relative(entry.path(), root).generic_string(), entry.path());
    }
}

// Follows links to any depth: if a links b and b links c, a reaches both. Only newly seen folders
// are queued, so a ring still terminates. The start itself is absent unless a ring leads back to
// it.
std::set<std::string> Reach(const LinkGraph& links, const std::string& from) {
    std::set<std::string> seen;
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
        const auto folder = todo.back();
        todo.pop_back();
        const auto it = links.find(folder);
        if (it == links.end()) continue;
        for (const auto& next : it->second)
            if (seen.insert(next).second) todo.push_back(next);
    }
    return seen;
}

std::string Joined(const std::vector<std::string>& ring) {
    std::string text;
    for (const auto& folder : ring) text += (text.empty() ? "" : " -> ") + folder;
    return text;
}

}  // namespace

std::vector<Include> ScanIncludes(const fs::path& root, const std::vector<std::string>& topFolders) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    EachSource(root, topFolders, [&](const std::string& file, const fs::path& full) {
        std::ifstream in(full);
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, match, include)) continue;
            fs::path header = fs::path(match[1].str()).lexically_normal();
            // The root is tried first, then the including file's folder. Normalizing matters
            // because FolderOf works on text: platform/ui/../core/Log.h would count as platform/ui
            // and hide the crossing into platform/core.
            if (!fs::exists(root / header)) header = (fs::path(file).parent_path() / header).lexically_normal();
            if (!fs::exists(root / header)) continue;
            const auto target = header.generic_string();
            if (FolderOf(target) != FolderOf(file)) found.push_back({file, target});
        }
    });
    // Directory order is unspecified, so sorting keeps the report the same between runs.
    std::sort(found.begin(), found.end(),
              [](const Include& a, const Include& b) { return std::tie(a.file, a.header) < std::tie(b.file, b.header); });
    return found;
}

std::vector<std::string> FoldersWithoutLibrary(const fs::path& root, const std::vector<std::string>& topFolders,
                                               const LinkGraph& links) {
    std::set<std::string> missing;
    EachSource(root, topFolders, [&](const std::string& file, const fs::path&) {
        const auto folder = FolderOf(file);
        if (!links.contains(folder)) missing.insert(folder);
    });
    return {missing.begin(), missing.end()};
}

// Depth-first search where Open means on the current path and Done means fully explored without
// finding a ring, so Done folders are skipped. Fresh is the zero value, which is what marks[...]
// gives a folder not met before.
std::vector<std::string> FindRing(const LinkGraph& graph) {
    enum class Mark { Fresh, Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> ring;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        marks[folder] = Mark::Open;
        path.push_back(folder);
        if (const auto it = graph.find(folder); it != graph.end())
            for (const auto& next : it->second) {
                const auto mark = marks[next];
                if (mark == Mark::Open) {
                    // The ring is the path from the first meeting with next onwards: with path a,
                    // b, c and a link from c to b, it becomes b, c, b.
                    ring.assign(std::find(path.begin(), path.end(), next), path.end());
                    ring.push_back(next);
                    return true;
                }
                if (mark == Mark::Fresh && visit(next)) return true;
            }
        path.pop_back();
        marks[folder] = Mark::Done;
        return false;
    };
    for (const auto& [folder, links] : graph)
        if (marks[folder] == Mark::Fresh && visit(folder)) return ring;
    return {};
}

std::vector<std::string> Check(const fs::path& root, const std::vector<std::string>& topFolders, const LinkGraph& links) {
    std::vector<std::string> problems;
    // A ring here does not end the checks, since Reach copes with cycles.
    if (const auto ring = FindRing(links); !ring.empty()) problems.push_back("the libraries link in a ring: " + Joined(ring));

    const auto includes = ScanIncludes(root, topFolders);
    LinkGraph includeGraph;
    for (const auto& include : includes) includeGraph[FolderOf(include.file)].insert(FolderOf(include.header));
    if (const auto ring = FindRing(includeGraph); !ring.empty())
        problems.push_back("the folders include each other in a ring: " + Joined(ring));

    // Caches the reach of each including folder, so the graph is walked once per folder rather
    // than once per include.
    std::map<std::string, std::set<std::string>> reach;
    for (const auto& include : includes) {
        const auto from = FolderOf(include.file);
        const auto to = FolderOf(include.header);
        if (!links.contains(from)) continue;  // reported below as a folder without a library
        if (!reach.contains(from)) reach[from] = Reach(links, from);
        if (!reach[from].contains(to))
            problems.push_back(include.file + " includes " + include.header + ", but the library of " + from +
                               " does not link the library of " + to);
    }
    for (const auto& folder : FoldersWithoutLibrary(root, topFolders, links))
        problems.push_back(folder + " holds code but is no library");
    return problems;
}

}  // namespace zk::layers

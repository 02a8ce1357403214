// Checks that the source folders stack up: each folder's includes stay within the libraries its library links,
// and neither the links nor the includes form a ring. The build runs it, so an upward include fails the build.
#include "tools/layers/Layers.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: zapkin-layers SOURCE_ROOT LINKS_FILE TOP_FOLDER...\n";
        return 2;
    }
    std::ifstream linksFile(argv[2]);
    if (!linksFile) {
        std::cerr << "zapkin-layers: cannot read " << argv[2] << "\n";
        return 2;
    }
    const auto links = zk::layers::ReadLinkGraph(linksFile);
    const std::vector<std::string> tops(argv + 3, argv + argc);
    const auto problems = zk::layers::Check(argv[1], tops, links);
    for (const auto& problem : problems) std::cerr << "layers: " << problem << "\n";
    return problems.empty() ? 0 : 1;
}

// zapkin-save: reads, writes and checks save files.
//   zapkin-save dump FILE    prints the save as one JSON object
//   zapkin-save write FILE   builds a save from such an object on standard input
//   zapkin-save check FILE   says whether the file loads, and why not
// Exit codes: 0 done, 1 refused (the file or the input is not a save), 2 usage.
#include "economy/SaveFile.h"
#include "economy/SaveJson.h"
#include "platform/core/FileUtil.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr int OK = 0;
constexpr int REFUSED = 1;
constexpr int USAGE = 2;

int Usage() {
    std::fputs("usage: zapkin-save dump FILE | write FILE (JSON on standard input) | check FILE\n", stderr);
    return USAGE;
}

std::unique_ptr<zk::SaveData> Load(const std::string& path, std::string& error, std::vector<std::string>* notes = nullptr) {
    const auto bytes = zk::ReadFile(path);
    if (!bytes) {
        error = "cannot read the file (missing, unreadable, not a regular file or larger than 64 MB)";
        return nullptr;
    }
    return zk::ReadSaveData(*bytes, error, notes);
}

int Dump(const std::string& path) {
    std::string error;
    const auto data = Load(path, error);
    if (!data) {
        std::fprintf(stderr, "%s: not a save: %s\n", path.c_str(), error.c_str());
        return REFUSED;
    }
    // Strings the file holds that are not valid UTF-8 are shown with replacement characters.
    std::cout << zk::SaveDataToJson(*data).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return OK;
}

int Write(const std::string& path) {
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const auto json = nlohmann::ordered_json::parse(input, nullptr, false);
    if (json.is_discarded()) {
        std::fputs("standard input is not valid JSON\n", stderr);
        return REFUSED;
    }
    std::string error;
    const auto data = zk::SaveDataFromJson(json, error);
    if (!data) {
        std::fprintf(stderr, "not a save: %s\n", error.c_str());
        return REFUSED;
    }
    if (!zk::WriteFileAtomic(path, zk::WriteSaveData(*data))) {
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
        return REFUSED;
    }
    return OK;
}

int Check(const std::string& path) {
    std::string error;
    std::vector<std::string> notes;
    auto data = Load(path, error, &notes);
    if (!data) {
        std::fprintf(stdout, "%s: does not load: %s\n", path.c_str(), error.c_str());
        return REFUSED;
    }
    // What the game would mend or report as it loads; the file still loads.
    for (std::string& line : zk::CheckRanges(*data)) notes.push_back(std::move(line));
    for (const std::string& note : notes) std::fprintf(stdout, "%s: %s\n", path.c_str(), note.c_str());
    std::fprintf(stdout, "%s: loads\n", path.c_str());
    return OK;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string_view command = argv[1];
    const std::string path = argv[2];
    // An exception no reader expected (the heap running out) still ends in a message rather than an abort.
    try {
        if (command == "dump") return Dump(path);
        if (command == "write") return Write(path);
        if (command == "check") return Check(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return REFUSED;
    }
    return Usage();
}

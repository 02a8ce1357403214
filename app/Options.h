#pragma once
#include <cstdint>
#include <string>

namespace zk {

/// The executable's command line.
struct AppOptions {
    bool headless = false;
    uint64_t frames = 0;
    float dtSec = 1.0f / 60.0f;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string scriptPath;
    std::string reportPath;
    float battery = -1.0f;
    std::string scene;
    std::string screenshotPath;
    std::string audioWavPath;
    bool quiet = false;
    /// Fill of the local ad network: "always", "never" or "flaky".
    std::string ads = "always";
    bool autoplay = false;
};

/// Parses argv; returns the exit code to stop with (0 for --help, 2 for bad usage) or -1 to run.
int ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace zk

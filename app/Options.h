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
    /// The session's first run is recorded here too; a replay file to play instead of a session.
    std::string recordPath;
    std::string replayPath;
    std::string reportPath;
    float battery = -1.0f;
    std::string scene;
    std::string screenshotPath;
    /// The window's (or the headless screen's) size in pixels, portrait by default.
    int width = 540;
    int height = 960;
    std::string audioWavPath;
    bool quiet = false;
    /// Fill of the local ad network: "always", "never" or "flaky".
    std::string ads = "always";
    bool autoplay = false;
    /// "yyyy-MM-dd HH:mm:ss": the device clock starts at this local time and moves with the frames (a headless soak
    /// lives through its days at the speed it plays them). Empty: the device's own clock.
    std::string clock;
    /// A screen opened by code at `openAtSec` of game time (app/Stages.h names them); empty: none.
    std::string open;
    float openAtSec = 7.0f;
};

/// Parses argv; returns the exit code to stop with (0 for --help, 2 for bad usage) or -1 to run.
int ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace zk

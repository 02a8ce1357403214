#include "app/Options.h"

#include "services/AdSettings.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace zk {

int ParseOptions(int argc, char** argv, AppOptions& out) {
    CLI::App app{"Zapkin: climb as high as your battery lets you."};
    app.add_flag("--headless", out.headless, "No window, GPU or sound card; fixed frame time, as fast as possible");
    app.add_option("--frames", out.frames, "Stop after this many frames (0: run until quit)");
    app.add_option("--dt", out.dtSec, "Frame time in seconds for headless runs")->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--seed", out.seed, "Seed of the random generator")->each([&out](const std::string&) { out.seedGiven = true; });
    app.add_option("--data-dir", out.dataDir, "Folder for the save file, preferences and log");
    app.add_option("--script", out.scriptPath, "Text file of timed touch and key events")->check(CLI::ExistingFile);
    app.add_option("--report", out.reportPath, "Write a JSON report of the run here at exit");
    app.add_option("--battery", out.battery, "Force the battery reading (0 to 1)")->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--scene", out.scene, "Start in this scene instead of the boot");
    app.add_option("--screenshot", out.screenshotPath, "Write the last rendered frame as PNG here");
    app.add_option("--audio-wav", out.audioWavPath, "Capture the sound mix of the run to this WAV file");
    app.add_flag("--autoplay", out.autoplay, "Let the bot play the runs (benchmarks, soak tests, attract mode)");
    app.add_option("--ads", out.ads, "Ad fill of the local ad network: always, never or flaky")
        ->check(CLI::IsMember({"always", "never", "flaky"}))
        ->each([](const std::string& v) { AdSettings::ParseFill(v, AdSettings::Current().fill); });
    app.add_option("--clock", out.clock, "Start the device clock at this local time (yyyy-MM-dd HH:mm:ss), moved on by every frame")
        ->check([](const std::string& v) {
            int y, mo, d, h, mi, s;
            char end;
            return std::sscanf(v.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &end) == 6 && mo >= 1 && mo <= 12 &&
                           d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60
                       ? std::string()
                       : std::string("expected a local time as yyyy-MM-dd HH:mm:ss");
        });
    app.add_flag("--quiet", out.quiet, "Keep log lines off the terminal (the log file still gets them)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        std::fputs(app.help().c_str(), stderr);
        return 2;
    }
    return -1;
}

}  // namespace zk

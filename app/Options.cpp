/*
 * Turns the command line into AppOptions and refuses values that fail their checks. The small
 * factory functions build CLI11 validators, whose lambdas return an empty string to accept the
 * text and a message to refuse it. ParseOptions binds the flags straight to the fields of `out`,
 * so a flag that is not given leaves that field's default in place, and CLI11 runs the checks on
 * the text before converting it. RunGame reads the filled struct afterwards and settles there what
 * cannot be judged yet, such as whether the scene exists.
 */
#include "app/Options.h"

#include "app/Stages.h"

#include "platform/core/FileUtil.h"
#include "services/AdSettings.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zk {

namespace {

/// A whole number of 0 or more: the parser would otherwise wrap "-1" round to the largest count.
CLI::Validator Count(const char* what) {
    // The lambda keeps only the pointer `what`, so the text behind it must outlive the parser; the
    // callers pass literals.
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            std::string problem = fmt::format("{} is not a {} (a whole number, 0 or more)", text, what);
            // Digits only: strtoull itself would also take leading spaces and a sign.
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return problem;
            // strtoull sets errno on overflow but does not clear it on success, so a stale ERANGE
            // would refuse a good number. 18446744073709551615 passes and 18446744073709551616 is
            // refused.
            errno = 0;
            std::strtoull(text.c_str(), nullptr, 10);
            return errno == ERANGE ? problem : std::string();
        },
        "0 or more");
}

/// A finite number within [min, max]; "nan" compares false with both ends and would pass a plain range.
CLI::Validator Within(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // `end` must have reached the end of the text, so "0.5x" fails at the x. Empty text
            // needs its own test because `end` then points at the terminator too. "1e999"
            // overflows to infinity and is refused as not finite.
            if (text.empty() || *end != '\0' || !std::isfinite(v) || v < min || v > max)
                return fmt::format("{} is not a number from {} to {}", text, min, max);
            return {};
        },
        fmt::format("{} to {}", min, max));
}

CLI::Validator RegularFile() {
    return CLI::Validator(
        [](std::string& path) -> std::string {
            struct stat st {};
            // stat follows symbolic links, so a link to a regular file passes, while a folder or a
            // pipe is refused below.
            if (::stat(path.c_str(), &st) != 0) return fmt::format("{} does not exist", path);
            if (!S_ISREG(st.st_mode)) return fmt::format("{} is not a regular file", path);
            return {};
        },
        "FILE");
}

// Checks an output path while parsing, so a bad one stops the start instead of costing the result
// of a long session.
CLI::Validator OutputFile() {
    return CLI::Validator(
        [](std::string& path) -> std::string {
            const auto problem = OutputPathProblem(path);
            return problem ? fmt::format("cannot write {}: {}", path, *problem) : std::string();
        },
        "FILE");
}

/// A folder the game can keep its files in, or a path where one can be made.
CLI::Validator DataFolder() {
    return CLI::Validator(
        [](std::string& path) -> std::string {
            // An empty folder name must not pass: RunGame reads an empty dataDir as "not given"
            // and would use the default folder.
            if (path.empty()) return "no folder is given";
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0) return {};  // made at start; a failure stops the game there
            if (!S_ISDIR(st.st_mode)) return fmt::format("{} is not a folder", path);
            // Making files in a folder takes both write and search permission on it.
            if (::access(path.c_str(), W_OK | X_OK) != 0) return fmt::format("the folder {} cannot be written to", path);
            return {};
        },
        "DIR");
}

}  // namespace

int ParseOptions(int argc, char** argv, AppOptions& out) {
    CLI::App app{"Zapkin: climb as high as your battery lets you."};
    app.footer(
        "Script files (--script): one event per line at a time in seconds of the game's real time, # starts a comment:\n"
        "  <seconds> down <finger> <x> <y>    <seconds> move <finger> <x> <y>    <seconds> up <finger>\n"
        "  <seconds> tap <x> <y>              <seconds> key back                  <seconds> quit\n"
        "x and y are window pixels counted from the BOTTOM-LEFT corner (y grows upward), or percentages of\n"
        "the window such as 50%; fingers are 0 to 31. Example: \"1.5 tap 50% 10%\" taps near the bottom middle.");
    app.add_flag("--headless", out.headless, "No window, GPU or sound card; fixed frame time, as fast as possible");
    app.add_option("--frames", out.frames, "Stop after this many frames (0: run until quit)")->check(Count("number of frames"));
    // The lower bound keeps the time above zero, since RunGame divides by it: its warm-up lasts 1
    // / dt frames, 60 at the default, 10000 at 0.0001 and 1 at 1.0.
    app.add_option("--dt", out.dtSec, "Frame time in seconds for headless runs")->check(Within(0.0001, 1.0));
    // seedGiven tells an explicit "--seed 0" from no seed at all; without the flag RunGame seeds
    // from the system clock.
    app.add_option("--seed", out.seed, "Seed of the random generator")->check(Count("seed"))->each([&out](const std::string&) {
        out.seedGiven = true;
    });
    app.add_option("--data-dir", out.dataDir, "Folder for the save file, preferences and log")->check(DataFolder());
    app.add_option("--script", out.scriptPath, "Text file of timed touch and key events (format below)")->check(RegularFile());
    app.add_option("--record", out.recordPath, "Write the session's first run as a replay file here (every run also goes to replays/)")
        ->check(OutputFile());
    // RunGame takes the scene, frame time and screen size from the replay and turns the bot off,
    // so --scene, --dt, --size and --autoplay have no effect beside this flag.
    app.add_option("--replay", out.replayPath, "Play this replay file back in \"Main\" and stop when its run ends; nothing is saved")
        ->check(RegularFile());
    app.add_option("--report", out.reportPath, "Write a JSON report of the run here at exit")->check(OutputFile());
    // The default of -1 lies outside the range and means "not forced"; 0 is a real reading and is
    // forced.
    app.add_option("--battery", out.battery, "Force the battery reading (0 to 1)")->check(Within(0.0, 1.0));
    // No check here: the scenes are registered in RunGame, which returns 2 for an unknown name.
    app.add_option("--scene", out.scene, "Start in this scene instead of the boot");
    app.add_option("--screenshot", out.screenshotPath, "Write the last rendered frame as PNG here")->check(OutputFile());
    app.add_option_function<std::string>(
           "--size", [&out](const std::string& v) { std::sscanf(v.c_str(), "%dx%d", &out.width, &out.height); },
           "Window or headless screen size in pixels, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& v) {
            // The trailing %c catches leftovers: "540x960" converts two fields and passes,
            // "540x960p" converts three and is refused. The callback above can then scan the text
            // without testing the result.
            int w = 0, h = 0;
            char end;
            return std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &end) == 2 && w >= 120 && h >= 120 && w <= 8192 && h <= 8192
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, each from 120 to 8192");
        });
    app.add_option("--audio-wav", out.audioWavPath, "Capture the sound mix of the run to this WAV file")->check(OutputFile());
    app.add_flag("--autoplay", out.autoplay, "Let the bot play the runs (benchmarks, soak tests, attract mode)");
    // Besides filling out.ads, this hands the word to the shared AdSettings during parsing, after
    // the membership check has let it through.
    app.add_option("--ads", out.ads, "Ad fill of the local ad network: always, never or flaky")
        ->check(CLI::IsMember({"always", "never", "flaky"}))
        ->each([](const std::string& v) { AdSettings::ParseFill(v, AdSettings::Current().fill); });
    app.add_option("--clock", out.clock, "Start the device clock at this local time (yyyy-MM-dd HH:mm:ss), moved on by every frame")
        ->check([](const std::string& v) {
            // As with --size, a seventh field means trailing text and is refused. RunGame scans
            // the text again and holds the clock only if all six fields are read, so the empty
            // default leaves the clock alone.
            int y, mo, d, h, mi, s;
            char end;
            return std::sscanf(v.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &end) == 6 && mo >= 1 && mo <= 12 &&
                           d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60
                       ? std::string()
                       : std::string("expected a local time as yyyy-MM-dd HH:mm:ss");
        });
    app.add_option("--open", out.open, "Open a screen by code that no tap reaches at a set time (for the screen gallery)")
        ->check(CLI::IsMember(StageNames()));
    // RunGame compares this with the unscaled time before each step and opens the screen once;
    // without --open it has no effect.
    app.add_option("--open-at", out.openAtSec, "Seconds of real time after the start at which --open opens its screen")
        ->check(CLI::Range(0.0f, 3600.0f));
    app.add_flag("--quiet", out.quiet, "Keep log lines off the terminal (the log file still gets them)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first. exit() prints the help
        // and returns 0.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line that names the flag and what is wrong with it; --help has the rest.
        std::fprintf(stderr, "zapkin: %s (see --help)\n", e.what());
        // A fixed code instead of CLI11's own numbers. Fields already written to `out` are not
        // reset, so the caller must stop here.
        return 2;
    }
    return -1;
}

}  // namespace zk

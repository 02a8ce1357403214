/*
 * Sends each line, prefixed by its level, to stderr unless quiet, to the log file if one is open,
 * and to the innermost LogCapture. Captures form a stack linked through previous_, so they must be
 * destroyed in the reverse order of their creation.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace zk {
namespace {

FILE* logFile = nullptr;
bool quiet = false;
LogCapture* activeCapture = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    if (!quiet) {
        fmt::print(stderr, "{}{}\n", Prefix(level), text);
    }
    if (logFile) {
        fmt::print(logFile, "{}{}\n", Prefix(level), text);
        // Flushed per line so that the last messages are already out of the process if it crashes.
        std::fflush(logFile);
    }
    // Only the innermost capture records, so a nested capture in a test sees just its own lines.
    if (activeCapture) activeCapture->lines_.push_back({level, std::string(text)});
}

void Log::OpenFile(const std::string& path) {
    CloseFile();
    logFile = std::fopen(path.c_str(), "a");
    // With logFile null here, the warning can still reach stderr and an active capture.
    if (!logFile) Write(LogLevel::Warning, fmt::format("Cannot open the log file {}", path));
}

void Log::CloseFile() {
    if (logFile) std::fclose(logFile);
    // Clearing the pointer stops Write from using the closed file and makes a second close
    // harmless.
    logFile = nullptr;
}

void Log::SetQuiet(bool q) { quiet = q; }

LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = previous_; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts matching lines, not occurrences: "a a" counts once for "a".
size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace zk

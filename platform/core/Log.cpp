#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace zk {
namespace {

FILE* logFile = nullptr;
std::string logPath;
size_t logBytes = 0;
size_t maxLogBytes = Log::MAX_FILE_BYTES;
bool quiet = false;
LogCapture* activeCapture = nullptr;
// Worker threads (the analytics client's) log too.
std::recursive_mutex logMutex;

bool IsRegular(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular;
}

/// "zapkin.log" to "zapkin.log.1", each older one a number up, the oldest dropped. Only the log's own
/// regular files are moved; anything else of those names stays where it is.
void Rotate(const std::string& path) {
    std::error_code ec;
    const std::string oldest = fmt::format("{}.{}", path, Log::KEPT_FILES);
    if (IsRegular(oldest)) std::filesystem::remove(oldest, ec);
    for (int n = Log::KEPT_FILES - 1; n >= 0; --n) {
        const std::string from = n == 0 ? path : fmt::format("{}.{}", path, n);
        const std::string to = fmt::format("{}.{}", path, n + 1);
        if (IsRegular(from) && std::filesystem::symlink_status(to, ec).type() == std::filesystem::file_type::not_found)
            std::filesystem::rename(from, to, ec);
    }
}

/// Appends to a regular file only: a pipe in its place would hold the game up before its first frame.
FILE* OpenAppending(const std::string& path, size_t& size, std::string& problem) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "it is not a regular file, and it is left as it is";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "a");
    if (!file) {
        problem = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    size = static_cast<size_t>(st.st_size);
    return file;
}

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
    std::lock_guard lock(logMutex);
    if (!quiet) {
        fmt::print(stderr, "{}{}\n", Prefix(level), text);
    }
    if (logFile) {
        fmt::print(logFile, "{}{}\n", Prefix(level), text);
        std::fflush(logFile);
        logBytes += std::char_traits<char>::length(Prefix(level)) + text.size() + 1;
        if (logBytes > maxLogBytes) {
            const std::string path = logPath;
            std::fclose(logFile);
            logFile = nullptr;
            Rotate(path);
            std::string problem;
            logFile = OpenAppending(path, logBytes, problem);
            // A log that could not be moved (a link the player made) grows as before, not reopened on every line.
            if (logBytes > maxLogBytes) maxLogBytes = SIZE_MAX;
        }
    }
    // Only the innermost capture records, so a nested capture in a test sees just its own lines.
    if (activeCapture) activeCapture->lines_.push_back({level, std::string(text)});
}

void Log::OpenFile(const std::string& path, size_t maxBytes) {
    std::lock_guard lock(logMutex);
    CloseFile();
    maxLogBytes = maxBytes;
    std::error_code ec;
    if (IsRegular(path) && std::filesystem::file_size(path, ec) > maxBytes) Rotate(path);
    std::string problem;
    logFile = OpenAppending(path, logBytes, problem);
    if (logFile)
        logPath = path;
    else
        Write(LogLevel::Warning, fmt::format("Cannot open the log file {}: {}", path, problem));
}

void Log::CloseFile() {
    std::lock_guard lock(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    logPath.clear();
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

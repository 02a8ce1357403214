#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// The one log of the game: plain lines, warnings and errors go to stderr and to the log file.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Info(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Warning(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Error(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }

    static void Write(LogLevel level, std::string_view text);

    /// Past this size the log file is rotated: "zapkin.log" becomes "zapkin.log.1", and so on.
    static constexpr size_t MAX_FILE_BYTES = 1u << 20;
    /// How many rotated files are kept besides the current one.
    static constexpr int KEPT_FILES = 3;

    /// Opens (appending) the log file, rotating it first when it is over `maxBytes`, and again whenever
    /// it grows past that. Lines written before this only reach stderr; so do all lines when something
    /// other than a regular file (a pipe, a folder) stands at `path`, which is left as it is.
    static void OpenFile(const std::string& path, size_t maxBytes = MAX_FILE_BYTES);
    static void CloseFile();
    /// Quiet mode keeps lines off stderr (the file and captures still get them).
    static void SetQuiet(bool quiet);
};

/// Records every line written while it lives, so tests can assert on the game's own messages.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace zk

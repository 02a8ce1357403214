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
    static void Info(fmt::format_string<Args...> f, Args&&... args) { Info(std::string_view(fmt::format(f, std::forward<Args>(args)...))); }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) { Warning(std::string_view(fmt::format(f, std::forward<Args>(args)...))); }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) { Error(std::string_view(fmt::format(f, std::forward<Args>(args)...))); }

    static void Write(LogLevel level, std::string_view text);

    /// Opens (appending) the log file; lines written before this only reach stderr.
    static void OpenFile(const std::string& path);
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

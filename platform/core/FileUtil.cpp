/*
 * Writes whole files through a temporary name beside the target, reads them back under a size
 * limit, and joins path pieces. The target name is touched only by the rename, after the new bytes
 * are written and flushed. A failed save explains itself through one reporting helper; a failed
 * read just gives an empty optional.
 */
#include "platform/core/FileUtil.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zk {

namespace {

template <typename... Args>
void Report(std::string* error, fmt::format_string<Args...> format, Args&&... args) {
    // A given string replaces the log entirely, so callers on other threads never reach the logger
    // from here.
    if (error) *error = fmt::format(format, std::forward<Args>(args)...);
    else Log::Error(format, std::forward<Args>(args)...);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    // Kept buffers: the game saves on every coin it pays, and a save must not allocate mid-run.
    thread_local std::string tmp, dir;
    tmp.assign(path).append(".tmp");
    // The folder gets its own sync at the end: "a/b" gives "a", "/b" gives "/" because cutting at
    // 0 would leave nothing, and "b" gives ".".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) dir.assign(".");
    else if (slash == 0) dir.assign("/");
    else dir.assign(path, 0, slash);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Report(error, "Cannot write {}: {}", tmp, std::strerror(errno));
        return false;
    }
    size_t written = 0;
    // One call may take fewer bytes than asked, so each pass resumes at the count so far; an
    // interrupted call is simply repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Report(error, "Cannot write {}: {}", tmp, std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Report(error, "Cannot flush {}: {}", tmp, std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Report(error, "Cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a crash could bring the old name back.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which must be caught before the cast turns it into a huge size.
    if (size < 0 || static_cast<size_t>(size) > maxBytes) return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::string data(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(data.data(), size)) return std::nullopt;
    return data;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    // Adding a slash to an empty folder would turn "a" into the absolute path "/a".
    if (dir.empty()) return std::string(name);
    std::string out(dir);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace zk

/*
 * Reads and writes files through POSIX descriptors, and checks with fstat what was really opened
 * before any data moves. Two write routes exist: WriteFileAtomic fills a temporary file and
 * renames it, while WriteOutputFile writes in place through OpenOutputFile, which asks
 * OutputPathProblem first. Both hand the bytes to WriteAll, which leaves errno for the caller's
 * message. The frozen flag is read by the atomic route alone, so outputs the user named are still
 * written while it is set.
 */
#include "platform/core/FileUtil.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zk {

namespace {

template <typename... Args>
void Report(std::string* error, fmt::format_string<Args...> format, Args&&... args) {
    if (error)
        *error = fmt::format(format, std::forward<Args>(args)...);
    else
        Log::Error(format, std::forward<Args>(args)...);
}

// write may take fewer bytes than asked, so the loop resumes at `written`: 10 bytes taken as 4 and
// then 6 go out from offsets 0 and 4. On false, errno holds the cause and some of the bytes may
// already be in the file.
bool WriteAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            // A signal arrived before any byte moved; the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

/// A terminal this process was started on (or its controlling terminal): the only device an output may go to.
bool IsOwnTerminal(const struct stat& st) {
    if (!S_ISCHR(st.st_mode)) return false;
    if (st.st_rdev == makedev(5, 0)) return true;  // /dev/tty
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat own {};
        // Device numbers are compared, not paths, so any name for the terminal matches. A
        // descriptor redirected to a file fails isatty and is passed over.
        if (::isatty(fd) && ::fstat(fd, &own) == 0 && own.st_rdev == st.st_rdev) return true;
    }
    return false;
}

// "a/b/save" gives "a/b", "/save" gives "/" and "save" gives ".". The result goes into the
// caller's string so a kept buffer can be reused.
void FolderOf(const std::string& path, std::string& dir) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        dir.assign(".");
    else if (slash == 0)
        dir.assign("/");
    else
        dir.assign(path, 0, slash);
}

}  // namespace

namespace {
std::atomic<bool> gameFilesFrozen{false};
}  // namespace

void SetGameFilesFrozen(bool frozen) { gameFilesFrozen = frozen; }

bool GameFilesFrozen() { return gameFilesFrozen; }

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    if (gameFilesFrozen) return true;
    // Kept buffers: the game saves on every coin it pays, and a save must not allocate mid-run.
    thread_local std::string target, tmp, dir;
    target.assign(path);
    struct stat st {};
    // lstat looks at a link itself, not at its target. When it fails, as for a file that does not
    // exist yet, the path is used as given.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        char resolved[PATH_MAX];
        struct stat linked {};
        // A link the player made (the save kept on another disk) keeps pointing at the new file.
        if (S_ISLNK(st.st_mode) && ::realpath(path.c_str(), resolved) && ::stat(resolved, &linked) == 0 && S_ISREG(linked.st_mode)) {
            // Renaming over `path` would replace the link itself, so the write is aimed at the
            // file behind it.
            target.assign(resolved);
        } else {
            Report(error, "Cannot write {}: it is not a regular file, and it is left as it is", path);
            return false;
        }
    }
    // The temporary file sits in the folder of the resolved target because rename cannot cross
    // file systems.
    tmp.assign(target).append(".tmp");
    FolderOf(target, dir);
    // No link is followed and no pipe waited on: the temporary name is the game's own.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        Report(error, "Cannot write {}: {}", tmp, std::strerror(errno));
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // No unlink here, unlike the failures below: what stands at this name was not made by this
        // call.
        Report(error, "Cannot write {}: it is not a regular file, and it is left as it is", tmp);
        ::close(fd);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        // The message is built before close and unlink, since either may change errno.
        Report(error, "Cannot write {}: {}", tmp, std::strerror(errno));
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // The data must be on disk before the name changes, or a crash could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Report(error, "Cannot flush {}: {}", tmp, std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        Report(error, "Cannot replace {}: {}", target, std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk, or a crash could bring the old name back.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the folder is best effort: the new file is already in place, so a failure here does
    // not turn the result into false.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes) {
    // Non-blocking, so a pipe in the file's place is seen for what it is instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Warning("{} is not a regular file; it is not read and is left as it is", path);
        ::close(fd);
        return std::nullopt;
    }
    // The size is checked before the buffer is allocated; a file of exactly maxBytes is accepted.
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file became shorter after fstat; the size comparison below then returns
        // nothing instead of a cut-off string.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != data.size()) return std::nullopt;
    return data;
}

std::vector<std::string> SortedFilesIn(const std::string& dir, std::string_view extension) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code overloads report instead of throwing, and an error while stepping ends the
    // loop with the files found so far. The extension includes its dot: ".txt" matches "a.txt",
    // "txt" does not.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && (extension.empty() || it->path().extension() == extension))
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string out(dir);
    // "a" and "a/" joined with "b" both give "a/b".
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

std::optional<std::string> OutputPathProblem(const std::string& path) {
    if (path.empty()) return "no path is given";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only a missing file leads on to the folder check; other causes, such as a denied
        // permission, are returned in the system's words.
        if (errno != ENOENT) return std::string(std::strerror(errno));
        std::string dir;
        struct stat folder {};
        FolderOf(path, dir);
        if (::stat(dir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return fmt::format("the folder {} does not exist", dir);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISREG(st.st_mode) || IsOwnTerminal(st)) return std::nullopt;
    return "it is not a regular file or a terminal";
}

int OpenOutputFile(const std::string& path) {
    if (auto problem = OutputPathProblem(path)) {
        Log::Error("Cannot write {}: {}", path, *problem);
        return -1;
    }
    // Opened without truncating and without waiting, so whatever slipped in since the check is seen first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write {}: {}", path, std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || IsOwnTerminal(st))) {
        Log::Error("Cannot write {}: it is not a regular file or a terminal", path);
        ::close(fd);
        return -1;
    }
    // Emptying waits until the type is known, and a terminal is left out because it cannot be
    // truncated.
    if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        Log::Error("Cannot write {}: {}", path, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With non-blocking mode cleared, a slow terminal makes writes wait instead of failing with
    // EAGAIN, which WriteAll treats as an error. The caller owns the descriptor and must close it.
    return fd;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes) {
    const int fd = OpenOutputFile(path);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    // Saved because close may overwrite it. close stands first in the condition so that it also
    // runs after a failed write.
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        Log::Error("Cannot write {}: {}", path, std::strerror(written ? errno : writeErrno));
        return false;
    }
    return true;
}

}  // namespace zk

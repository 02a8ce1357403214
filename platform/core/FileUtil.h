#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new
/// one: write a temporary file beside it, flush and sync it, rename it over, sync the folder.
/// For the game's own files only: something other than a regular file at `path` (a pipe, a device, a
/// folder) is refused and left as it is; a symbolic link to a regular file has its target replaced.
/// A failure is logged, or, when `error` is given, described there instead (for callers off the main thread).
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
/// While frozen (a replay plays in the player's folder) the game's own files stay as they are: `WriteFileAtomic`
/// reports success and writes nothing, and the save, the preferences and the services move and delete nothing.
void SetGameFilesFrozen(bool frozen);
bool GameFilesFrozen();
/// The whole file, or nothing when it is missing, cannot be read, is larger than `maxBytes` or is not a
/// regular file (a pipe or a device is never waited on; it is logged and left as it is).
std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = 64u << 20);
std::string JoinPath(std::string_view dir, std::string_view name);
/// The regular files of a folder whose names end in `extension` (every file when it is empty), sorted by name so
/// every machine reads them in the same order; nothing when the folder cannot be read.
std::vector<std::string> SortedFilesIn(const std::string& dir, std::string_view extension = {});

/// Why `path` cannot take an output the user pointed at (a report, a screenshot, a recording), or
/// nothing when it can: a regular file, a missing file in an existing folder, or this process's terminal.
std::optional<std::string> OutputPathProblem(const std::string& path);
/// Opens an output the user pointed at for writing, through whatever link stands there, without ever
/// replacing what is there by another file; a regular file is emptied first. -1 when `OutputPathProblem`
/// refuses it or it cannot be opened (logged).
int OpenOutputFile(const std::string& path);
/// Writes `bytes` to an output the user pointed at (see `OpenOutputFile`); false (logged) on failure.
bool WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace zk

#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zk {

/// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new
/// one: write a temporary file beside it, flush and sync it, rename it over, sync the folder.
/// A failure is logged, or, when `error` is given, described there instead (for callers off the main thread).
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
/// The whole file, or nothing when it cannot be read or is larger than `maxBytes`.
std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = 64u << 20);
std::string JoinPath(std::string_view dir, std::string_view name);

}  // namespace zk

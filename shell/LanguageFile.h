#pragma once
#include "shell/LanguageData.h"

#include <optional>
#include <string>
#include <string_view>

/// The JSON form of one language table: an object of label → string (null for a field without text).
namespace zk::LanguageFile {

/// Larger files are not read at all.
inline constexpr size_t MAX_FILE_BYTES = 1u << 20;
/// Longer texts make the whole file suspect; no label of the game needs more.
inline constexpr size_t MAX_TEXT_BYTES = 4096;

/// Writes every field in declared order, indented or on one line.
std::string Write(const LanguageData& table, bool indent);
/// Reads a table. Keys that are not labels are ignored and missing keys leave the field empty; anything else
/// (broken JSON, not an object, a value that is neither a string nor null, a text over MAX_TEXT_BYTES, a file over
/// MAX_FILE_BYTES) rejects the whole file with `error` naming `file`, the label and why.
std::optional<LanguageData> Read(const std::string& file, std::string_view json, std::string& error);
/// Reads a file; `error` names the file and the reason when it cannot be used.
std::optional<LanguageData> ReadPath(const std::string& path, std::string& error);
/// Writes a file whole (a crash leaves the old or the new one); false when it cannot be written.
bool WritePath(const std::string& path, const LanguageData& table, bool indent);

}  // namespace zk::LanguageFile

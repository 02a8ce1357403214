/*
 * Turns a language table into JSON text and back, and moves that text to and from disk. ReadPath
 * loads the bytes and hands them to Read, while WritePath passes the output of Write to an atomic
 * file write. An empty text goes out as null, and null leaves its field empty on the way in, so an
 * empty label survives the round trip.
 */
#include "shell/LanguageFile.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "shell/LabelLookup.h"

#include <nlohmann/json.hpp>

namespace zk::LanguageFile {

std::string Write(const LanguageData& table, bool indent) {
    // ordered_json keeps the declared order of the fields.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& field : LanguageData::Fields()) {
        const std::string& text = table.*(field.member);
        if (text.empty())
            out[std::string(field.name)] = nullptr;
        else
            out[std::string(field.name)] = text;
    }
    // An indent of -1 gives one line. The replace handler swaps invalid UTF-8 for the replacement
    // character, where the default handler would throw.
    return out.dump(indent ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<LanguageData> Read(const std::string& file, std::string_view json, std::string& error) {
    if (json.size() > MAX_FILE_BYTES) {
        error = file + ": the file is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return std::nullopt;
    }
    std::vector<std::string> errors;
    const JsonReader read(file, errors);
    const auto root = read.ParseObject(json);
    // Built on the first call and shared by later ones.
    static const LabelLookup lookup;
    LanguageData table;
    if (root)
        for (const auto& [key, value] : root->items()) {
            // Points into `table`, so Text below fills the field in place; an unknown key gives
            // null and is skipped.
            std::string* field = lookup.Find(table, key);
            // One wrong label makes the whole table suspect, so the first is the one reported.
            if (field && !value.is_null() && !read.In(key).Text(value, *field, MAX_TEXT_BYTES)) break;
        }
    // Fields filled before the failure are dropped along with the table.
    if (!errors.empty()) {
        error = errors.front();
        return std::nullopt;
    }
    return table;
}

std::optional<LanguageData> ReadPath(const std::string& path, std::string& error) {
    const auto bytes = ReadFile(path, MAX_FILE_BYTES);
    if (!bytes) {
        error = path + " cannot be read or is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return std::nullopt;
    }
    return Read(path, *bytes, error);
}

bool WritePath(const std::string& path, const LanguageData& table, bool indent) { return WriteFileAtomic(path, Write(table, indent)); }

}  // namespace zk::LanguageFile

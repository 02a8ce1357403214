/*
 * Turns a language table into JSON text and back, in memory or through a file. Empty text is
 * written as null and null is read as empty, so untranslated labels survive a round trip. Read
 * fills a fresh table and returns it only once the whole input has passed, so a caller never
 * receives a half-read one.
 */
#include "shell/LanguageFile.h"

#include "platform/core/FileUtil.h"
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
    // An indent of -1 gives a single line. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw.
    return out.dump(indent ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<LanguageData> Read(std::string_view json, std::string& error) {
    if (json.size() > MAX_FILE_BYTES) {
        error = "the file is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which has to be tested
    // before root is used.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        error = "it is not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "it is not a JSON object of labels";
        return std::nullopt;
    }
    // Built on the first call that gets this far and shared by later ones.
    static const LabelLookup lookup;
    LanguageData table;
    for (const auto& [key, value] : root.items()) {
        std::string* field = lookup.Find(table, key);
        // Unknown keys are skipped before the type check, so a number or an object under one does
        // not reject the file.
        if (!field) continue;
        if (value.is_null()) continue;
        if (!value.is_string()) {
            error = "the label \"" + key + "\" holds a " + value.type_name() + " instead of a string";
            return std::nullopt;
        }
        const auto& text = value.get_ref<const std::string&>();
        // The limit counts bytes, not characters: at three UTF-8 bytes each, 1365 characters fit
        // into 4096.
        if (text.size() > MAX_TEXT_BYTES) {
            error = "the text of \"" + key + "\" is longer than " + std::to_string(MAX_TEXT_BYTES) + " bytes";
            return std::nullopt;
        }
        *field = text;
    }
    return table;
}

std::optional<LanguageData> ReadPath(const std::string& path, std::string& error) {
    const auto bytes = ReadFile(path, MAX_FILE_BYTES);
    if (!bytes) {
        error = path + " cannot be read or is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        return std::nullopt;
    }
    auto table = Read(*bytes, error);
    if (!table) error = path + ": " + error;
    return table;
}

bool WritePath(const std::string& path, const LanguageData& table, bool indent) {
    return WriteFileAtomic(path, Write(table, indent));
}

}  // namespace zk::LanguageFile

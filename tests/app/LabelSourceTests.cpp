// The labels the game's code names as string literals, found by reading the sources: every one must have text in all
// seven tables, including those asked for only in states no scene test reaches.
#include "shell/LanguageData.h"
#include "shell/LanguageFile.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

namespace fs = std::filesystem;

// Folder names are relative to the source root. Only these are scanned, so a label named in a
// folder outside the list goes unchecked; a listed folder that does not exist is skipped without
// failing the test.
const char* const GAME_FOLDERS[] = {"app",     "economy", "services", "customisation", "shell",
                                    "pinball", "wheel",   "store",    "run",           "tutorial"};

/// A source with its comments blanked out (string literals kept), so commented-out code asks for nothing.
std::string WithoutComments(const std::string& text) {
    // Comment characters are overwritten with spaces and newlines are kept, so every offset and
    // line number in the result matches the original file. The reported line numbers depend on
    // this.
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        // Literals are stepped over whole, so a `//` inside a string does not start a comment. A
        // backslash also skips the character after it, so `\"` does not end the string.
        if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote; ++i)
                if (out[i] == '\\') ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
        }
    }
    return out;
}

/// The arguments of the call whose opening parenthesis is at `open`, split at the top-level commas.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
    // The list starts with one empty argument, so `f()` gives one blank entry, which Literal
    // rejects.
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            // A literal is copied with its quotes, so commas and brackets inside it neither split
            // arguments nor change the depth.
            args.back() += text.substr(start, i - start + 1);
            continue;
        }
        // For `(a, Bar(b, c), "x,y")` the comma between b and c is at depth 1, so the result is
        // three arguments: `a`, ` Bar(b, c)` and ` "x,y"`.
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) return args;
            --depth;
        }
        if (c == ',' && depth == 0)
            args.emplace_back();
        else
            args.back() += c;
    }
    // The text ended before the call closed. With an empty list no parameter index is in range, so
    // the caller takes no label from it.
    return {};
}

/// The text of a plain string literal, or nothing when the argument is anything else.
std::optional<std::string> Literal(const std::string& arg) {
    // `"Play"` gives Play, while `"Play" + suffix` or a string with a space gives nothing. `""`
    // gives an empty string rather than nothing, so callers test for that too.
    static const std::regex literal(R"re(^\s*"([A-Za-z0-9_]*)"\s*$)re");
    std::smatch m;
    if (std::regex_match(arg, m, literal)) return m[1].str();
    return std::nullopt;
}

struct Source {
    std::string path;
    std::string text;
    bool header = false;
};

/// Positions of the parameters named `label` of every function a source declares or defines.
void LabelParameters(const Source& source, std::map<std::string, std::set<size_t>>& out) {
    // This also matches calls such as `Show(label)`; they are dropped below because no type stands
    // before the name.
    static const std::regex declaration(R"re(\b([A-Za-z_]\w*)\s*\(([^()]*\blabel\b[^()]*)\))re");
    // A typed parameter: "const std::string& label", "std::string_view label", "const char* label = nullptr".
    static const std::regex labelParameter(R"re(^\s*(?:const\s+)?[\w:<>]+(?:\s*[*&]+\s*|\s+)label\s*(=.*)?$)re");
    for (auto it = std::sregex_iterator(source.text.begin(), source.text.end(), declaration); it != std::sregex_iterator(); ++it) {
        std::vector<std::string> params;
        std::stringstream list((*it)[2].str());
        for (std::string p; std::getline(list, p, ',');) params.push_back(p);
        // Positions count from zero, as in Arguments: `Show(int x, const std::string& label)`
        // stores 1 under Show. Overloads with the same name merge their positions into one set.
        for (size_t i = 0; i < params.size(); ++i)
            if (std::regex_match(params[i], labelParameter)) out[(*it)[1].str()].insert(i);
    }
}

/// The functions a source file defines, whatever their parameters.
std::set<std::string> DefinedFunctions(const Source& source) {
    // Only unqualified names match. `void Foo::Bar() {` does not, so defining a member leaves its
    // header declaration in force for calls in that file.
    static const std::regex definition(R"re([\w*&>]\s+\**&?(\w+)\s*\([^;{}()]*\)\s*(?:const\s*)?\{)re");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(source.text.begin(), source.text.end(), definition); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

struct Asked {
    std::string label;
    std::string where;
};

// Headers are read in a first pass, so a call is resolved whatever the order of the sources.
std::vector<Asked> LabelsAskedFor(const std::vector<Source>& sources) {
    std::map<std::string, std::set<size_t>> shared;
    for (const Source& s : sources)
        if (s.header) LabelParameters(s, shared);
    // In `AddComponent<Foo>(` the captured name is Foo, so the arguments are matched against the
    // label positions of Foo's constructor.
    static const std::regex call(R"re((?:AddComponent<\s*)?\b([A-Za-z_]\w*)\s*>?\s*\()re");
    static const std::regex labelField(R"re(\b(\w*Label)\s*=\s*"([A-Za-z0-9_]*)\")re");
    std::vector<Asked> asked;
    for (const Source& s : sources) {
        // A file's own helpers stand in for shared ones of the same name.
        std::map<std::string, std::set<size_t>> own;
        std::set<std::string> defined;
        if (!s.header) {
            LabelParameters(s, own);
            defined = DefinedFunctions(s);
        }
        auto line = [&s](size_t at) {
            return s.path + ":" + std::to_string(1 + std::count(s.text.begin(), s.text.begin() + static_cast<long>(at), '\n'));
        };
        for (auto it = std::sregex_iterator(s.text.begin(), s.text.end(), call); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1].str();
            const std::set<size_t>* positions = nullptr;
            // A file that defines the name without a label parameter gets no positions at all;
            // otherwise its literals would be read at the header's positions.
            if (own.contains(name))
                positions = &own.at(name);
            else if (shared.contains(name) && !defined.contains(name))
                positions = &shared.at(name);
            if (!positions) continue;
            // The match ends with the opening parenthesis, so its last character is where
            // Arguments must start.
            const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
            const std::vector<std::string> args = Arguments(s.text, open);
            // A call that leaves out a defaulted label has fewer arguments than the index and asks
            // for nothing.
            for (size_t index : *positions)
                if (index < args.size())
                    if (auto label = Literal(args[index]); label && !label->empty()) asked.push_back({*label, line(open)});
        }
        for (auto it = std::sregex_iterator(s.text.begin(), s.text.end(), labelField); it != std::sregex_iterator(); ++it)
            if (!(*it)[2].str().empty()) asked.push_back({(*it)[2].str(), line(static_cast<size_t>(it->position()))});
    }
    return asked;
}

TEST(LabelSources, EveryLabelTheCodeNamesHasTextInEveryTable) {
    const fs::path root = fs::path(testing::SourceAssetsDir()).parent_path();
    std::vector<Source> sources;
    for (const char* folder : GAME_FOLDERS) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            sources.push_back({entry.path().lexically_relative(root).string(), WithoutComments(text.str()), ext == ".h"});
        }
    }
    const std::vector<Asked> asked = LabelsAskedFor(sources);
    // Without this floor, patterns that stopped matching would leave nothing to check and the test
    // would pass.
    ASSERT_GT(asked.size(), 50u) << "the scan no longer finds the game's label lookups";

    std::vector<std::pair<std::string, nlohmann::json>> tables;
    for (const auto& entry : fs::directory_iterator(root / "assets" / "languages")) {
        std::string error;
        const auto table = LanguageFile::ReadPath(entry.path().string(), error);
        ASSERT_TRUE(table) << error;
        tables.emplace_back(table->languageLabel, nlohmann::json::parse(LanguageFile::Write(*table, false)));
    }
    // Every entry in the languages folder is read as a table, so adding a language means raising
    // this count.
    ASSERT_EQ(tables.size(), 7u);
    for (const Asked& a : asked) {
        for (const auto& [language, fields] : tables) {
            // This check must come before the lookup, because indexing a const JSON object with a
            // missing key is undefined. An unknown label is reported once, whereas a blank text is
            // reported for each language.
            if (!fields.contains(a.label)) {
                ADD_FAILURE() << a.where << " asks for '" << a.label << "', which is no label of the language tables";
                break;
            }
            const auto& text = fields[a.label];
            EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty())
                << a.where << " asks for '" << a.label << "', which has no text in " << language;
        }
    }
}

}  // namespace
}  // namespace zk

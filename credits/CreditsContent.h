#pragma once
#include <string>
#include <vector>

namespace zk {

/// The credit lines and how they are spaced up the climb, read from assets/credits/credits.json.
struct CreditsContent {
    struct Line {
        /// What the line says where its label has no text; a line without a label is a name, shown as it stands.
        std::string text;
        bool heading = false;
        std::string label;
    };
    /// Height of the first line above the hero's start.
    float firstHeight = 9.0f;
    /// Height between two lines.
    float spacing = 3.2f;
    /// How far past the last line the hero climbs before the credits end.
    float endMargin = 8.0f;
    std::vector<Line> lines;

    /// Reads the file; a missing or damaged file (or entry) is logged and the built-in lines stand in.
    static CreditsContent Load(const std::string& path);
    static CreditsContent Parse(const std::string& text, const std::string& source);
    /// The few lines shown when the file cannot be read.
    static CreditsContent Fallback();

    float HeightOf(size_t index) const { return firstHeight + spacing * static_cast<float>(index); }
    float EndHeight() const { return lines.empty() ? firstHeight : HeightOf(lines.size() - 1) + endMargin; }
};

}  // namespace zk

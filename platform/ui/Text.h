#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text drawn from the glyph atlas: alignment, wrapping at word (and CJK character) boundaries, best fit
/// between two sizes, the player's text scale (`UiSystem::textScale`), and rich-text colour tags `<color=yellow>…</color>` (a colour
/// name, #rgb, #rgba, #rrggbb or #rrggbbaa); other tags are left out of what is drawn. The layout is kept until the text, its settings
/// or its rectangle change; texts catch no touches unless asked.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    /// Copies into the text's own buffer, so a text that changes every second keeps its room.
    void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }

    /// Null uses the current language's font.
    Font* font = nullptr;
    /// In canvas units.
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    /// Lines below the rectangle are dropped instead of drawn outside it.
    bool truncateVertically = false;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    bool richText = true;
    float lineSpacing = 1.0f;

    /// The font size the last layout used (differs from `fontSize` with best fit or a text scale above 1).
    int resolvedFontSize();
    /// Whether the last layout fits the rectangle: no line wider, no block taller and no word cut in two.
    bool fits();
    /// How much the text scale grows this text in its rectangle: its size over its size at the normal scale.
    float growth();
    /// Grows the text by no more than this, however much room it has (`TextSizeGroup` keeps a set even).
    void SetGrowthLimit(float limit) { growthLimit_ = limit; }
    static constexpr float MAX_GROWTH = 100.0f;
    /// Width of the text on one line and the height of the wrapped text, in canvas units.
    float preferredWidth();
    float preferredHeight();
    /// The text without its tags, as it is drawn.
    std::string VisibleText() const;
    /// How many times the layout was computed (the cache keeps it at one while nothing changes).
    uint64_t layoutCount() const { return layoutCount_; }
    /// Lines of the last layout.
    size_t lineCount() const { return lineCount_; }
    /// What the drawn glyphs cover, in the rectangle's local space (empty for a text without ink).
    RectTransform::LocalRect inkBounds();

    struct Run {
        uint32_t codepoint;
        int colorIndex;  // -1: the text's colour
    };
    /// Splits rich text into characters and tag colours; tags are not drawn, a lone '<' is.
    static void ParseRichText(const std::string& text, bool rich, std::vector<Run>& runs, std::vector<Color>& colors);

protected:
    void OnPopulate(UiDrawList& list, const UiDrawContext& context) override;

private:
    struct Quad {
        Vec2 min, max;
        Vec4 uv;
        uint32_t page;
        int colorIndex;
    };
    /// What a layout depends on besides the text, which `layoutText_` keeps apart so a warm frame's check
    /// copies no string.
    struct Key {
        Font* font = nullptr;
        int fontSize = 0;
        float scale = 0;
        float textScale = 0;
        Vec2 size{0, 0};
        TextAnchor alignment{};
        bool wrap = false, truncate = false, bestFit = false, rich = false;
        int minSize = 0, maxSize = 0;
        float lineSpacing = 0;
        float growthLimit = 0;
        bool operator==(const Key&) const = default;
    };
    Font* ResolveFont() const;
    void EnsureLayout(float scale, float textScale);
    /// The largest size from `lo` to `hi` that fits the rectangle, or `lo` when none does.
    int LargestFitting(int lo, int hi, float scale);
    /// Lays out at one pixel size; returns whether it fits the rectangle.
    bool LayoutAt(int pixelSize, float scale, bool emit, bool wrapLines, float& widthOut, float& heightOut);

    std::string text_;
    std::string layoutText_;
    Key key_;
    bool hasLayout_ = false;
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Quad> quads_;
    std::vector<Line> lines_;
    std::vector<Run> runs_;
    std::vector<Color> colors_;
    int resolvedSize_ = 0;
    float lastScale_ = 1.0f;
    bool fits_ = true;
    float growth_ = 1.0f;
    float growthLimit_ = MAX_GROWTH;
    uint64_t layoutCount_ = 0;
    size_t lineCount_ = 0;
};

/// The texts of a set that reads together (a row of buttons) grow by the same text scale: each takes the smallest
/// growth any of them has room for, so a long word in one does not leave it smaller than its neighbours.
class TextSizeGroup : public Component {
public:
    void Add(Text& text) { members_.emplace_back(&text); }
    /// Evens the set out before the frame is drawn; a change of text or scale reaches it in the next frame.
    void LateUpdate() override;

private:
    std::vector<Ref<Text>> members_;
};

}  // namespace zk

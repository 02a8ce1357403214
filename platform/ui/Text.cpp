/*
 * Lays out a string as positioned glyph quads and draws them. ParseRichText turns the string into
 * coloured code points, LayoutAt breaks those into lines at one pixel size, and EnsureLayout picks
 * the size and caches the result until an input changes. The size and bounds queries, like
 * OnPopulate, go through EnsureLayout first, so they work on a current layout. Layout runs in
 * pixels with y up from the rectangle's bottom-left corner, and the results are divided by the
 * scale to return to local units. TextSizeGroup holds several texts to the smallest growth among
 * them.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace zk {

namespace {

// Characters in these ranges allow a line break on either side without a space.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

struct NamedColor {
    std::string_view name;
    uint8_t r, g, b;
};

constexpr NamedColor NAMED_COLORS[] = {
    {"aqua", 0x00, 0xff, 0xff},   {"black", 0x00, 0x00, 0x00},     {"blue", 0x00, 0x00, 0xff},    {"brown", 0xa5, 0x2a, 0x2a},
    {"cyan", 0x00, 0xff, 0xff},   {"darkblue", 0x00, 0x00, 0xa0},  {"fuchsia", 0xff, 0x00, 0xff}, {"green", 0x00, 0x80, 0x00},
    {"grey", 0x80, 0x80, 0x80},   {"lightblue", 0xad, 0xd8, 0xe6}, {"lime", 0x00, 0xff, 0x00},    {"magenta", 0xff, 0x00, 0xff},
    {"maroon", 0x80, 0x00, 0x00}, {"navy", 0x00, 0x00, 0x80},      {"olive", 0x80, 0x80, 0x00},   {"orange", 0xff, 0xa5, 0x00},
    {"purple", 0x80, 0x00, 0x80}, {"red", 0xff, 0x00, 0x00},       {"silver", 0xc0, 0xc0, 0xc0},  {"teal", 0x00, 0x80, 0x80},
    {"white", 0xff, 0xff, 0xff},  {"yellow", 0xff, 0xff, 0x00},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which bytes above 0x7F give
    // where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

/// The value of a colour tag: a colour name or a hexadecimal colour, either of them may be quoted.
bool ParseColorValue(std::string_view value, Color& out) {
    // Quotes are removed only as a matching pair; a value with a single or mixed quote is left as
    // it is and then matches no name.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.starts_with('#')) {
        const std::optional<Color> color = ParseHexColor(value, true);
        if (color) out = *color;
        return color.has_value();
    }
    for (const NamedColor& named : NAMED_COLORS)
        if (EqualsIgnoringCase(value, named.name)) {
            out = Color::FromBytes(named.r, named.g, named.b, 255);
            return true;
        }
    return false;
}

/// `<name…>` or `</name…>`: a markup tag, as opposed to a lone angle bracket in the text ("<3", "a < b > c").
bool LooksLikeTag(std::string_view tag) {
    if (tag.starts_with('/')) tag.remove_prefix(1);
    // A second '<' inside means the first one was plain text: in "<b <color=red>" the scan skips
    // the first bracket and finds the real tag at the second.
    return !tag.empty() && std::isalpha(static_cast<unsigned char>(tag.front())) && tag.find('<') == std::string_view::npos;
}

}  // namespace

// Produces one run per code point, holding an index into colors or -1 for the text's own colour.
// "a<color=red>b</color>c" gives a with -1, b with 0 and c with -1. Other tags are dropped from
// the output without effect.
void Text::ParseRichText(const std::string& text, bool rich, std::vector<Run>& runs, std::vector<Color>& colors) {
    runs.clear();
    colors.clear();
    std::vector<int> stack;
    // Start of the text not yet turned into runs. It moves only past recognised tags, so rejected
    // brackets stay in the output.
    size_t plainFrom = 0;
    auto flushPlain = [&](size_t to) {
        if (to <= plainFrom) return;
        const int colour = stack.empty() ? -1 : stack.back();
        // The buffer is kept between calls to save allocations, so it must be cleared before each
        // use.
        thread_local std::vector<uint32_t> codepoints;
        codepoints.clear();
        DecodeUtf8Into(std::string_view(text).substr(plainFrom, to - plainFrom), codepoints);
        for (uint32_t cp : codepoints) runs.push_back({cp, colour});
    };
    if (rich) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '<') continue;
            const size_t close = text.find('>', i);
            // Without a closing bracket no later tag can be complete either, so the rest is plain
            // text.
            if (close == std::string::npos) break;
            const std::string_view tag(text.data() + i + 1, close - i - 1);
            if (!LooksLikeTag(tag)) continue;
            // Must come before the stack changes, so that the pending text gets the colour in
            // force ahead of the tag.
            flushPlain(i);
            Color c;
            if (tag.starts_with("color=")) {
                // An unknown colour keeps the colour around it, so its closing tag still pairs with it.
                if (ParseColorValue(tag.substr(6), c)) {
                    colors.push_back(c);
                    stack.push_back(static_cast<int>(colors.size() - 1));
                } else {
                    stack.push_back(stack.empty() ? -1 : stack.back());
                }
            } else if (tag == "/color") {
                // A closing tag without an opening one is swallowed and changes nothing.
                if (!stack.empty()) stack.pop_back();
            }
            plainFrom = close + 1;
            i = close;
        }
    }
    flushPlain(text.size());
}

// Parses into local vectors, so the runs of the cached layout are left alone, and encodes the code
// points back to UTF-8.
std::string Text::VisibleText() const {
    std::vector<Run> runs;
    std::vector<Color> colors;
    ParseRichText(text_, richText, runs, colors);
    std::string out;
    for (const Run& r : runs) {
        const uint32_t cp = r.codepoint;
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three-byte form: 0x20AC becomes E2 82 AC, with four, six and six bits of the code
            // point.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

Font* Text::ResolveFont() const { return font ? font : FontLibrary::Current(); }

// Breaks the runs into lines at one pixel size and reports whether they fit. Without emit it only
// measures, leaving quads_ and lineCount_ as they were, but it overwrites lines_ either way. The
// width and height it gives back are in local units, while everything inside is in pixels.
bool Text::LayoutAt(int pixelSize, float scale, bool emit, bool wrapLines, float& widthOut, float& heightOut) {
    Font* f = ResolveFont();
    const Vec2 rectSize = Rt().rect().size * scale;
    const FontMetrics m = f ? f->Metrics(pixelSize) : FontMetrics{};
    // Half a pixel of slack keeps rounding from wrapping a line that just fits.
    const float maxWidth = wrapLines ? rectSize.x + 0.5f : std::numeric_limits<float>::infinity();
    auto advance = [&](size_t i) { return f ? f->GetGlyph(runs_[i].codepoint, pixelSize).advance : 0.0f; };

    std::vector<Line>& lines = lines_;
    lines.clear();
    auto pushLine = [&](size_t begin, size_t end) {
        size_t e = end;
        while (e > begin && runs_[e - 1].codepoint == ' ') --e;  // trailing spaces take no room
        float w = 0;
        for (size_t k = begin; k < e; ++k) w += advance(k);
        lines.push_back({begin, e, w});
    };
    // lastBreak is the index where a new line could begin, with SIZE_MAX meaning that the current
    // line has offered none yet.
    size_t lineStart = 0, lastBreak = SIZE_MAX;
    bool splitWord = false;
    float x = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
        const uint32_t cp = runs_[i].codepoint;
        if (cp == '\n') {
            pushLine(lineStart, i);
            lineStart = i + 1;
            x = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        if (IsCjk(cp) && i > lineStart) lastBreak = i;
        const float adv = advance(i);
        // A space never starts a new line because trailing spaces are trimmed. Requiring i >
        // lineStart leaves at least one character on each wrapped line, so a glyph wider than the
        // rectangle cannot stall the loop.
        if (wrapLines && cp != ' ' && i > lineStart && x + adv > maxWidth) {
            // A break may fall right at i (a word or a CJK character starting there): only a line without one splits a word.
            const bool canBreak = lastBreak != SIZE_MAX && lastBreak > lineStart;
            const size_t cut = canBreak ? lastBreak : i;
            splitWord = splitWord || !canBreak;
            pushLine(lineStart, cut);
            lineStart = cut;
            while (lineStart < i && runs_[lineStart].codepoint == ' ') ++lineStart;
            x = 0;
            // The characters between the break and i move to the new line and are measured again.
            // With advances of 10 and a limit of 40, the last letter of "aa bb" overflows at 50:
            // the first line keeps "aa" with width 20, and x restarts at 10 for the first b.
            for (size_t k = lineStart; k < i; ++k) x += advance(k);
            lastBreak = SIZE_MAX;
        }
        x += adv;
        if (cp == ' ' || IsCjk(cp)) lastBreak = i + 1;
    }
    // Runs even for an empty text, so there is at least one line and lines.size() - 1 below cannot
    // wrap around.
    pushLine(lineStart, runs_.size());

    const float step = m.lineHeight * lineSpacing;
    // The last line counts from ascender to descender instead of a full step: three lines with a
    // step of 24, ascender 16 and descender -4 take 48 + 20 = 68.
    const float blockHeight = (lines.size() - 1) * step + (m.ascender - m.descender);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    widthOut = widest / scale;
    heightOut = blockHeight / scale;
    // A word cut in two does not fit: best fit takes a smaller size instead.
    const bool fits = blockHeight <= rectSize.y + 0.5f && widest <= rectSize.x + 0.5f && !splitWord;
    if (!emit) return fits;

    quads_.clear();
    // Counts the laid-out lines, including those that vertical truncation leaves undrawn.
    lineCount_ = lines.size();
    // The alignment's number is read as a three by three grid, row by row from the top left, so 5
    // means the middle row and the right column. Reordering the enum would break this.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + blockHeight) * 0.5f : blockHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float baseline = top - m.ascender - static_cast<float>(li) * step;
        // Lines go downwards, so once one reaches below the bottom edge the following ones would
        // too.
        if (truncateVertically && baseline + m.descender < -0.5f) break;
        float pen = column == 0 ? 0.0f : column == 1 ? (rectSize.x - l.width) * 0.5f : rectSize.x - l.width;
        pen = std::round(pen);
        for (size_t k = l.begin; k < l.end; ++k) {
            const Glyph& g = f->GetGlyph(runs_[k].codepoint, pixelSize);
            if (g.size.x > 0 && g.size.y > 0) {
                // The pen and the baseline are rounded separately to whole pixels. bearing.y
                // reaches from the baseline up to the glyph's top, so taking off the height gives
                // its bottom edge.
                const Vec2 lo{pen + g.bearing.x, std::round(baseline) + g.bearing.y - g.size.y};
                quads_.push_back({lo / scale, (lo + g.size) / scale, g.uv, g.page, runs_[k].colorIndex});
            }
            pen += g.advance;
        }
    }
    return fits;
}

void Text::EnsureLayout(float scale, float textScale) {
    if (scale <= 0) scale = 1.0f;
    lastScale_ = scale;
    // Holds the inputs of the layout other than the text itself. A new setting that affects layout
    // must be added here, or changing it would leave the old quads in place. The text's colour is
    // absent because it is applied when drawing.
    const Key key{ResolveFont(),      fontSize, scale,    textScale, Rt().rect().size, alignment,   wrap,
                  truncateVertically, bestFit,  richText, minSize,   maxSize,          lineSpacing, growthLimit_};
    const bool textChanged = !hasLayout_ || layoutText_ != text_;
    if (!textChanged && key == key_) return;
    // Parsing is repeated only when the runs can differ, and it must precede the size search
    // below, which measures runs_.
    if (textChanged || key.rich != key_.rich) ParseRichText(text_, richText, runs_, colors_);
    key_ = key;
    layoutText_ = text_;
    hasLayout_ = true;
    ++layoutCount_;
    const int lo = std::max(1, bestFit ? minSize : fontSize);
    const auto largest = [&](float by) {
        const int top = bestFit ? maxSize : fontSize;
        return LargestFitting(lo, std::max(lo, static_cast<int>(std::lround(static_cast<float>(top) * by))), scale);
    };
    // A bigger text takes the room its rectangle has, never less than its size at the normal scale.
    const int normal = bestFit ? largest(1.0f) : fontSize;
    int size = normal;
    if (textScale > 1.0f) size = std::max(normal, largest(textScale));
    // Stored before the limit is applied, so it tells what the room allows. With a normal size of
    // 20 and room for 26 the growth is 1.3; a limit of 1.2 then brings the size down to 24, but
    // growth_ stays 1.3.
    growth_ = static_cast<float>(size) / static_cast<float>(std::max(1, normal));
    if (growth_ > growthLimit_) size = std::max(normal, static_cast<int>(std::lround(static_cast<float>(normal) * growthLimit_)));
    resolvedSize_ = size;
    float w = 0, h = 0;
    // The trial sizes only measured, so this last pass is the one that builds the quads.
    fits_ = LayoutAt(std::max(1, static_cast<int>(std::lround(size * scale))), scale, true, wrap, w, h);
}

// Relies on larger sizes not fitting once a smaller one fails. For 10 to 20 with 13 the largest
// that fits, it tries 15, 12, 13 and 14 and returns 13. When nothing fits it returns the lower
// bound, so the caller still has to check the fit.
int Text::LargestFitting(int lo, int hi, float scale) {
    // Found by halving the range.
    int size = lo;
    float w = 0, h = 0;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (LayoutAt(std::max(1, static_cast<int>(std::lround(mid * scale))), scale, false, wrap, w, h)) {
            size = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return size;
}

RectTransform::LocalRect Text::inkBounds() {
    EnsureLayout(lastScale_, UiSystem::CurrentTextScale());
    // Text without visible glyphs, such as spaces only, has no quads and gives an empty rectangle.
    if (quads_.empty()) return {};
    Vec2 lo = quads_.front().min, hi = quads_.front().max;
    for (const Quad& q : quads_) {
        lo = glm::min(lo, q.min);
        hi = glm::max(hi, q.max);
    }
    // The quads are measured from the rectangle's bottom-left corner, while local space starts at
    // the pivot.
    const Vec2 origin = Rt().rect().min;
    return {origin + lo, hi - lo};
}

int Text::resolvedFontSize() {
    EnsureLayout(lastScale_, UiSystem::CurrentTextScale());
    return resolvedSize_;
}

bool Text::fits() {
    EnsureLayout(lastScale_, UiSystem::CurrentTextScale());
    return fits_;
}

float Text::growth() {
    EnsureLayout(lastScale_, UiSystem::CurrentTextScale());
    return growth_;
}

void TextSizeGroup::LateUpdate() {
    // Members whose reference has gone empty must be dropped first, since the loops below
    // dereference each one.
    std::erase_if(members_, [](const Ref<Text>& text) { return !text; });
    float least = Text::MAX_GROWTH;
    // A text's growth is what its room allows, whatever limit the set gave it last frame.
    for (const Ref<Text>& text : members_)
        if (text->isActiveAndEnabled()) least = std::min(least, text->growth());
    // Growths of 1.3 and 1.1 give both texts a limit of 1.1. Disabled members do not lower the
    // limit but still receive it, so they match the others when they appear.
    for (const Ref<Text>& text : members_) text->SetGrowthLimit(least);
}

float Text::preferredWidth() {
    EnsureLayout(lastScale_, UiSystem::CurrentTextScale());
    float w = 0, h = 0;
    // Measured with wrapping off, so only line feeds split the text. The size is the one already
    // resolved for the current rectangle, not a fresh choice.
    LayoutAt(std::max(1, static_cast<int>(std::lround(resolvedSize_ * lastScale_))), lastScale_, false, false, w, h);
    return w;
}

float Text::preferredHeight() {
    EnsureLayout(lastScale_, UiSystem::CurrentTextScale());
    float w = 0, h = 0;
    LayoutAt(std::max(1, static_cast<int>(std::lround(resolvedSize_ * lastScale_))), lastScale_, false, wrap, w, h);
    return h;
}

void Text::OnPopulate(UiDrawList& list, const UiDrawContext& context) {
    if (text_.empty()) return;
    EnsureLayout(context.scaleFactor, context.textScale);
    const Vec2 origin = Rt().rect().min;
    const float alpha = color.a * context.alpha;
    if (alpha <= 0.0f) return;
    for (const Quad& q : quads_) {
        const Color base = q.colorIndex < 0 ? color : colors_[static_cast<size_t>(q.colorIndex)];
        // A plain run's base already carries color.a, so it takes only the context's alpha; a
        // tagged run needs both. With color.a 0.5 and a context alpha of 0.8, plain text and an
        // opaque tagged colour both end at 0.4.
        const Color c = base.WithAlpha(base.a * (q.colorIndex < 0 ? context.alpha : alpha));
        // Set for each quad because glyphs of one text may lie on different atlas pages.
        list.SetState({UiTextureRef::Kind::GlyphAtlas, q.page, nullptr}, context.clip);
        const Vec2 lo = origin + q.min, hi = origin + q.max;
        list.AddQuad({ToScreen(lo), {q.uv.x, q.uv.y}, c}, {ToScreen({hi.x, lo.y}), {q.uv.z, q.uv.y}, c},
                     {ToScreen(hi), {q.uv.z, q.uv.w}, c}, {ToScreen({lo.x, hi.y}), {q.uv.x, q.uv.w}, c});
    }
}

}  // namespace zk

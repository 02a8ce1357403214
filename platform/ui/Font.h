#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

/// One rasterised glyph in the shared atlas, metrics in pixels at the size it was rasterised.
struct Glyph {
    uint32_t page = 0;
    Vec4 uv{0, 0, 0, 0};  // u0, v0, u1, v1 (v0 at the glyph's bottom)
    Vec2 size{0, 0};
    Vec2 bearing{0, 0};  // left edge and top edge relative to the pen on the baseline
    float advance = 0;
};

/// Line metrics of a font at one pixel size.
struct FontMetrics {
    float ascender = 0;
    float descender = 0;  // negative, below the baseline
    float lineHeight = 0;
};

/// The 8-bit coverage pages every font rasterises into; glyphs are added on demand and never rasterised twice.
class GlyphAtlas {
public:
    static constexpr int PAGE_SIZE = 1024;

    struct Page {
        std::vector<uint8_t> pixels;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool dirty = true;
    };
    const std::vector<Page>& pages() const { return pages_; }
    /// Pages changed since the renderer last took them.
    bool AnyDirty() const;
    void ClearDirty();
    /// How many glyphs have been rasterised since start (a cached glyph does not count again).
    uint64_t rasterisedCount() const { return rasterised_; }

    /// Copies a bitmap into the atlas and returns its page and pixel origin.
    bool Insert(int width, int height, const uint8_t* rows, int pitch, uint32_t& page, int& x, int& y);
    void CountRasterised() { ++rasterised_; }

private:
    std::vector<Page> pages_;
    uint64_t rasterised_ = 0;
};

/// A typeface loaded with FreeType, with fallbacks for characters it lacks (Latin text falls back to the CJK
/// font and back).
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Loads a font file; null (with a log line) when the file cannot be read.
    static std::unique_ptr<Font> Load(const std::string& path, std::string familyName);
    const std::string& family() const { return family_; }
    const std::string& path() const { return path_; }
    void AddFallback(Font* font);

    bool HasGlyph(uint32_t codepoint) const;
    /// The glyph at this pixel size, rasterised on first use; falls back, and as a last resort gives '?'.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    FontMetrics Metrics(int pixelSize);

private:
    Font() = default;
    const Glyph* Rasterise(uint32_t codepoint, int pixelSize);

    std::string family_;
    std::string path_;
    void* face_ = nullptr;  // FT_Face, kept out of the header
    std::vector<Font*> fallbacks_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    Glyph empty_;
};

/// The fonts of the game: DejaVu Sans for Latin scripts and WenQuanYi Micro Hei for Chinese (and other CJK)
/// text, both found through fontconfig, and which one a language uses.
class FontLibrary {
public:
    /// The font for texts of this language code ("en", "zh_CN", "ja", ...); never null.
    static Font* ForLanguage(const std::string& languageCode);
    /// The font of texts that name none: the current language's.
    static Font* Current();
    static void SetLanguage(const std::string& languageCode);
    static Font* Latin();
    static Font* Cjk();
    static GlyphAtlas& Atlas();
    /// A file of the family as fontconfig resolves it, or empty.
    static std::string FindFontFile(const std::string& family);
};

/// Decodes UTF-8 into code points; broken sequences become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
/// The same, appending to `out` (no allocation once `out` has grown).
void DecodeUtf8Into(std::string_view text, std::vector<uint32_t>& out);

}  // namespace zk

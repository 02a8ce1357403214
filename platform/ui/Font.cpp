/*
 * Finds font files through fontconfig, draws their glyphs with FreeType and packs the bitmaps into
 * shared atlas pages. FontLibrary picks a font by language and loads the Latin and CJK families
 * together on first use, each as the other's fallback. GetGlyph then answers from the font's cache
 * or rasterises into the atlas, trying the fallbacks when the font lacks the character. One static
 * Library owns the fonts, the atlas and the current language, and the UTF-8 decoders turn text
 * into the code points that GetGlyph takes.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace zk {

namespace {

// Owns the fonts that FontLibrary hands out as plain pointers, so those pointers last until this
// static is destroyed at exit. If FreeType does not start, `ft` stays null and Font::Load returns
// null.
struct Library {
    FT_Library ft = nullptr;
    GlyphAtlas atlas;
    std::unique_ptr<Font> latin;
    std::unique_ptr<Font> cjk;
    std::unique_ptr<Font> missing;
    std::string language = "en";
    bool latinTried = false, cjkTried = false;

    Library() {
        if (FT_Init_FreeType(&ft) != 0) {
            Log::Error("FreeType could not start; texts will be empty.");
            ft = nullptr;
        }
    }
    ~Library() {
        // Faces go before the library that made them.
        latin.reset();
        cjk.reset();
        missing.reset();
        if (ft) FT_Done_FreeType(ft);
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

// The size fills the low 16 bits and the code point the bits above: 'A' (65) at 32 pixels gives 65
// * 65536 + 32 = 4259872.
uint64_t GlyphKey(uint32_t codepoint, int pixelSize) {
    return (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize & 0xFFFF);
}

constexpr int MAX_PIXEL_SIZE = 512;

}  // namespace

bool GlyphAtlas::AnyDirty() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.dirty; });
}

void GlyphAtlas::ClearDirty() {
    for (auto& p : pages_) p.dirty = false;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph, and opens a new page
// when the last one is full. Earlier pages are not tried again. `x` and `y` come back pointing
// inside the padding; a bitmap too large for an empty page gives false and changes nothing.
bool GlyphAtlas::Insert(int width, int height, const uint8_t* rows, int pitch, uint32_t& page, int& x, int& y) {
    // An empty pixel on each side keeps sampling at a glyph's edge from picking up its neighbour;
    // a 10 x 12 bitmap takes a 12 x 14 cell.
    constexpr int PAD = 1;
    if (width + 2 * PAD > PAGE_SIZE || height + 2 * PAD > PAGE_SIZE) return false;
    auto fits = [&](Page& p) {
        // A full row closes the shelf, and the next one starts above it, so this test also moves
        // the page's cursor.
        if (p.cursorX + width + 2 * PAD > PAGE_SIZE) {
            p.shelfY += p.shelfHeight;
            p.cursorX = 0;
            p.shelfHeight = 0;
        }
        return p.shelfY + height + 2 * PAD <= PAGE_SIZE;
    };
    if (pages_.empty() || !fits(pages_.back())) {
        // The new page needs no fit test, because the size check at the top already proved that
        // the glyph fits an empty one.
        pages_.push_back(Page{std::vector<uint8_t>(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE, 0), 0, 0, 0, true});
    }
    Page& p = pages_.back();
    x = p.cursorX + PAD;
    y = p.shelfY + PAD;
    // Rows are stored bottom-up, so v grows upward like the screen.
    for (int row = 0; row < height; ++row) {
        // Source rows are `pitch` bytes apart, which may be more than the width. With a height of
        // 3 and y = 1, row 0 lands on 3 and row 2 on 1.
        const uint8_t* src = rows + static_cast<ptrdiff_t>(row) * pitch;
        const int dstRow = y + (height - 1 - row);
        std::memcpy(&p.pixels[static_cast<size_t>(dstRow) * PAGE_SIZE + static_cast<size_t>(x)], src, static_cast<size_t>(width));
    }
    p.cursorX += width + 2 * PAD;
    p.shelfHeight = std::max(p.shelfHeight, height + 2 * PAD);
    p.dirty = true;
    page = static_cast<uint32_t>(pages_.size() - 1);
    return true;
}

Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string familyName) {
    Library& lib = Lib();
    if (!lib.ft || path.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib.ft, path.c_str(), 0, &face) != 0) {
        Log::Warning("Cannot load the font '{}'.", path);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // From here the font owns the face, and its destructor releases it.
    font->face_ = face;
    font->path_ = path;
    font->family_ = std::move(familyName);
    return font;
}

// Null, the font itself and repeats are ignored, so linking the same pair twice has no further
// effect.
void Font::AddFallback(Font* font) {
    if (font && font != this && std::find(fallbacks_.begin(), fallbacks_.end(), font) == fallbacks_.end()) fallbacks_.push_back(font);
}

bool Font::HasGlyph(uint32_t codepoint) const { return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), codepoint) != 0; }

FontMetrics Font::Metrics(int pixelSize) {
    FontMetrics m;
    if (!face_) {
        m.ascender = pixelSize * 0.8f;
        m.descender = -pixelSize * 0.2f;
        m.lineHeight = static_cast<float>(pixelSize) * 1.2f;
        return m;
    }
    auto* face = static_cast<FT_Face>(face_);
    // A face has one current size, shared with Rasterise, so each of the two sets it before
    // reading anything from the face.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::clamp(pixelSize, 1, MAX_PIXEL_SIZE)));
    // FreeType gives these in 1/64 pixel units: 1216 means 19 pixels.
    m.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    m.descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
    m.lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    return m;
}

// Returns the cached glyph or draws and caches it; null means this font cannot supply it. Failures
// are not cached, so they are tried again on the next request.
const Glyph* Font::Rasterise(uint32_t codepoint, int pixelSize) {
    const uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // Without this test FreeType would draw the font's missing-glyph shape, and GetGlyph would
    // never reach the fallbacks.
    if (!HasGlyph(codepoint)) return nullptr;
    auto* face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::clamp(pixelSize, 1, MAX_PIXEL_SIZE)));
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_GlyphSlot slot = face->glyph;
    Glyph g;
    g.size = {static_cast<float>(slot->bitmap.width), static_cast<float>(slot->bitmap.rows)};
    g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    GlyphAtlas& atlas = Lib().atlas;
    // A space has an advance but no bitmap, so it is cached without taking room in the atlas.
    if (slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
        uint32_t page = 0;
        int x = 0, y = 0;
        if (!atlas.Insert(static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows), slot->bitmap.buffer,
                          slot->bitmap.pitch, page, x, y))
            return nullptr;
        const float s = 1.0f / GlyphAtlas::PAGE_SIZE;
        g.page = page;
        g.uv = {x * s, y * s, (x + g.size.x) * s, (y + g.size.y) * s};
    }
    atlas.CountRasterised();
    return &glyphs_.emplace(key, g).first->second;
}

// Tries this font, then its fallbacks in order, then this font's '?', and ends with the empty
// glyph, so a caller gets a usable reference for any code point.
const Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    // Counters and timers change a digit at a time: all ten come with the first, so a ticking number
    // rasterises (and allocates) nothing in the frames after it first shows.
    if (codepoint >= '0' && codepoint <= '9' && !glyphs_.contains(GlyphKey(codepoint, pixelSize)))
        for (uint32_t digit = '0'; digit <= '9'; ++digit) Rasterise(digit, pixelSize);
    if (const Glyph* g = Rasterise(codepoint, pixelSize)) return *g;
    // Fallbacks are asked through Rasterise, not GetGlyph: the Latin and CJK fonts name each
    // other, and GetGlyph would recurse between them.
    for (Font* f : fallbacks_)
        if (const Glyph* g = f->Rasterise(codepoint, pixelSize)) return *g;
    if (codepoint != '?')
        if (const Glyph* g = Rasterise('?', pixelSize)) return *g;
    return empty_;
}

// Returns the file of exactly this family, compared case by case, or an empty path when fontconfig
// has none or cannot start.
std::string FontLibrary::FindFontFile(const std::string& family) {
    // A private configuration, released after the lookup: fonts are looked up twice per run at most, and the
    // library's global state would stay allocated until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) {
        FcConfigDestroy(config);
        return {};
    }
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        // fontconfig answers with its best substitute; only the family asked for counts.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
            std::string got = reinterpret_cast<const char*>(matchedFamily);
            bool same = got == family;
            // A font can carry several family names. The first was compared above, so this goes on
            // from index 1 until fontconfig reports no more.
            for (int i = 1; !same; ++i) {
                FcChar8* other = nullptr;
                if (FcPatternGetString(match, FC_FAMILY, i, &other) != FcResultMatch) break;
                same = family == reinterpret_cast<const char*>(other);
            }
            // The string belongs to `match`, so it is copied before the pattern is destroyed.
            if (same) path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

namespace {

std::unique_ptr<Font> LoadFamily(const std::string& family) {
    const std::string path = FontLibrary::FindFontFile(family);
    if (path.empty()) {
        Log::Warning("Font '{}' not found by fontconfig; texts in it fall back to another font.", family);
        return nullptr;
    }
    return Font::Load(path, family);
}

void LinkFallbacks(Library& lib) {
    if (lib.latin && lib.cjk) {
        lib.latin->AddFallback(lib.cjk.get());
        lib.cjk->AddFallback(lib.latin.get());
    }
}

}  // namespace

Font* FontLibrary::Latin() {
    Library& lib = Lib();
    if (!lib.latinTried) {
        // Set before loading, because Latin and Cjk call each other: the flag ends that recursion,
        // and it also keeps a failed lookup from being repeated on later calls.
        lib.latinTried = true;
        lib.latin = LoadFamily("DejaVu Sans");
        // Loaded with it, so a Chinese name in a Latin text still draws.
        if (!lib.cjkTried) Cjk();
        LinkFallbacks(lib);
    }
    if (lib.latin) return lib.latin.get();
    // Without a Latin font the CJK one stands in, just as Cjk falls back to Latin.
    if (Font* cjk = (lib.cjkTried ? lib.cjk.get() : Cjk())) return cjk;
    if (!lib.missing) lib.missing.reset(Font::Load("", "none").release());
    return lib.missing ? lib.missing.get() : nullptr;
}

Font* FontLibrary::Cjk() {
    Library& lib = Lib();
    if (!lib.cjkTried) {
        lib.cjkTried = true;
        lib.cjk = LoadFamily("WenQuanYi Micro Hei");
        if (!lib.latinTried) Latin();
        LinkFallbacks(lib);
    }
    return lib.cjk ? lib.cjk.get() : Latin();
}

// Ignores case and looks at the start of the code, so "zh-TW" and "JA" choose the CJK font and
// "en" the Latin one.
Font* FontLibrary::ForLanguage(const std::string& code) {
    const std::string lower = [&] {
        std::string s = code;
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    }();
    const bool cjk = lower.starts_with("zh") || lower.starts_with("ja") || lower.starts_with("ko") || lower == "chinese" ||
                     lower == "japanese" || lower == "korean";
    return cjk ? Cjk() : Latin();
}

Font* FontLibrary::Current() { return ForLanguage(Lib().language); }
// Only stores the code; the font is chosen, and loaded if need be, at the next Current.
void FontLibrary::SetLanguage(const std::string& code) { Lib().language = code; }
GlyphAtlas& FontLibrary::Atlas() { return Lib().atlas; }

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so the byte count is always enough room.
    out.reserve(text.size());
    DecodeUtf8Into(text, out);
    return out;
}

// Appends to `out` without clearing it, so a caller that reuses a buffer empties it first.
// Malformed input yields U+FFFD and does not stop the decoding.
void DecodeUtf8Into(std::string_view text, std::vector<uint32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading bits give the number of continuation bytes; -1 marks a byte that cannot
        // start a sequence.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text: a lone 0xC3 has i + 1 >= 1 and
        // becomes U+FFFD.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3 and becomes (3 << 6) |
            // 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so the bytes after it are decoded afresh: 0xE4 'A' 'B'
            // gives U+FFFD, 'A', 'B'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

}  // namespace zk

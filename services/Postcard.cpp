#include "services/Postcard.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zk {

std::string PostcardFileName(const DateTime& localTime) {
    // ToString is "yyyy-MM-dd HH:mm:ss".
    const std::string text = localTime.ToString();
    // Cuts the fields out by position and drops the colons, which some file systems forbid in
    // names: "2024-05-07 14:03:09" gives "2024-05-07-140309.jpg".
    return text.substr(0, 10) + "-" + text.substr(11, 2) + text.substr(14, 2) + text.substr(17, 2) + ".jpg";
}

std::string WritePostcard(const Texture& picture, const std::string& dir, const DateTime& localTime) {
    if (dir.empty() || picture.width() <= 0 || picture.height() <= 0) {
        Log::Warning("The postcard cannot be written: no data directory or no picture");
        return {};
    }
    std::string path = JoinPath(dir, PostcardFileName(localTime));
    const std::vector<uint8_t> jpeg = picture.EncodeJpg(90);
    if (jpeg.empty() || !WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()))) {
        Log::Warning("The postcard {} could not be written", path);
        return {};
    }
    return path;
}

std::string FileUrl(const std::string& absolutePath) {
    std::string url = "file://";
    // The bytes are read as unsigned because isalnum is undefined for negative values, and a
    // negative one would also print wrongly as hexadecimal. A space becomes %20, and a UTF-8 é
    // becomes %C3%A9.
    for (const unsigned char c : absolutePath) {
        const bool keep = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep)
            url += static_cast<char>(c);
        else
            url += fmt::format("%{:02X}", static_cast<unsigned>(c));
    }
    return url;
}

namespace {

/// Paints `c` over a pixel with `coverage` of it.
void Blend(Texture& t, int x, int y, const Color& c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f || x < 0 || y < 0 || x >= t.width() || y >= t.height()) return;
    const Color under = t.GetPixel(x, y);
    t.SetPixel(x, y, Color(under.r + (c.r - under.r) * a, under.g + (c.g - under.g) * a, under.b + (c.b - under.b) * a, 1.0f));
}

/// A rounded rectangle (x, y from the bottom-left) with smooth corners.
void FillRounded(Texture& t, int x, int y, int w, int h, float radius, const Color& c) {
    const float hw = w * 0.5f, hh = h * 0.5f;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const float dx = std::abs(px + 0.5f - (x + hw)) - (hw - radius), dy = std::abs(py + 0.5f - (y + hh)) - (hh - radius);
            const float out = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - radius;
            Blend(t, px, py, c, std::clamp(0.5f - out, 0.0f, 1.0f));
        }
}

/// The width in pixels of a line of text at a pixel size, in the current language's font.
float TextWidth(std::string_view text, int pixelSize) {
    Font* font = FontLibrary::Current();
    float width = 0.0f;
    for (const uint32_t cp : DecodeUtf8(std::string(text))) width += font->GetGlyph(cp, pixelSize).advance;
    return width;
}

/// The largest size up to `pixelSize` at which the line fits `maxWidth`.
int FittedSize(std::string_view text, int pixelSize, float maxWidth) {
    while (pixelSize > 12 && TextWidth(text, pixelSize) > maxWidth) pixelSize -= 2;
    return pixelSize;
}

/// Draws a line of text with its baseline at `baselineY` and its left edge at `x`, from the glyph atlas's coverage.
void DrawLine(Texture& t, std::string_view text, float x, int baselineY, int pixelSize, const Color& c) {
    Font* font = FontLibrary::Current();
    const auto& pages = FontLibrary::Atlas().pages();
    for (const uint32_t cp : DecodeUtf8(std::string(text))) {
        const Glyph& g = font->GetGlyph(cp, pixelSize);
        if (g.page < pages.size() && g.size.x > 0) {
            const std::vector<uint8_t>& page = pages[g.page].pixels;
            const int u0 = static_cast<int>(std::lround(g.uv.x * GlyphAtlas::PAGE_SIZE));
            const int v0 = static_cast<int>(std::lround(g.uv.y * GlyphAtlas::PAGE_SIZE));
            const int w = static_cast<int>(g.size.x), h = static_cast<int>(g.size.y);
            const int left = static_cast<int>(std::lround(x + g.bearing.x)), bottom = baselineY + static_cast<int>(g.bearing.y) - h;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    const uint8_t cover = page[static_cast<size_t>(v0 + row) * GlyphAtlas::PAGE_SIZE + static_cast<size_t>(u0 + col)];
                    if (cover) Blend(t, left + col, bottom + row, c, cover / 255.0f);
                }
        }
        x += g.advance;
    }
}

/// `picture` (straight alpha) laid over the card, scaled to `side` pixels square, its lower-left corner at (x, y),
/// with a soft shadow under it so it stands off the card.
void Sticker(Texture& card, const Texture& picture, int x, int y, int side) {
    const auto sample = [&](int px, int py) {
        const int sx = std::clamp(px * picture.width() / side, 0, picture.width() - 1);
        const int sy = std::clamp(py * picture.height() / side, 0, picture.height() - 1);
        return picture.GetPixel(sx, sy);
    };
    constexpr int SHADOW = 7;
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) Blend(card, x + px + SHADOW, y + py - SHADOW, Color(0, 0, 0, 0.35f), sample(px, py).a);
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            const Color c = sample(px, py);
            Blend(card, x + px, y + py, Color(c.r, c.g, c.b, 1.0f), c.a);
        }
}

std::string WithSeparators(int value) {
    std::string digits = std::to_string(value);
    // Works from the right, so an insertion never shifts a position still to come: 1234567 becomes
    // 1234,567 and then 1,234,567. The value must not be negative, since a minus sign would count
    // as a digit; Compose checks this before calling.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits;
}
}  // namespace

std::shared_ptr<Texture> PostcardComposer::Compose(const PostcardContent& content) {
    auto card = Texture::Create(WIDTH, HEIGHT);
    Color border = content.batteryColor;
    border.a = 1.0f;
    card->Fill(border);
    const Color paper{0.97f, 0.96f, 0.92f, 1.0f};
    const int photoY = HEIGHT - BORDER - PHOTO_SIZE;
    card->FillRect(BORDER, BORDER, PHOTO_SIZE, photoY - 2 * BORDER, paper);
    if (const auto& photo = content.photo; photo && photo->width() > 0 && photo->height() > 0) {
        // Centre crop to a square, sampled nearest: the photo is about the card's size anyway.
        const int side = std::min(photo->width(), photo->height());
        const int offX = (photo->width() - side) / 2, offY = (photo->height() - side) / 2;
        if (photo->format() == TextureFormat::RGBA8)
            card->CopyNearest(*photo, offX, offY, side, side, BORDER, photoY, PHOTO_SIZE, PHOTO_SIZE, true);
        else
            Log::Warning("The postcard's photo is not an RGBA picture; the card shows its background there.");
    }
    const Color dark{0.12f, 0.12f, 0.14f, 1.0f};
    if (content.score >= 0) {
        // The score board stands in the photo's upper left, clear of the hero in its middle.
        const std::string text = WithSeparators(content.score);
        const int size = FittedSize(text, 64, PHOTO_SIZE * 0.42f);
        const int boardW = static_cast<int>(TextWidth(text, size)) + 40, boardH = size + 28;
        const int boardX = BORDER + 18, boardY = HEIGHT - BORDER - 18 - boardH;
        FillRounded(*card, boardX, boardY, boardW, boardH, 16.0f, Color(dark.r, dark.g, dark.b, 0.82f));
        FillRounded(*card, boardX, boardY, 8, boardH, 4.0f, border);
        DrawLine(*card, text, boardX + 22.0f, boardY + 14 + size / 6, size, Color(1, 1, 1, 1));
    }
    // The battery indicator: a dark case with a fill of the charge and a cap on its right.
    // A prize card keeps room for its lines beside a smaller indicator.
    const bool lines = !content.name.empty() || !content.subText.empty();
    const int caseX = BORDER + 24, caseW = lines ? 100 : 150, caseH = lines ? 44 : 64, caseY = BORDER + (lines ? 50 : 40);
    card->FillRect(caseX, caseY, caseW, caseH, dark);
    card->FillRect(caseX + caseW, caseY + caseH / 4, 12, caseH / 2, dark);
    const float level = std::isfinite(content.batteryLevel) ? std::clamp(content.batteryLevel, 0.0f, 1.0f) : 0.0f;
    card->FillRect(caseX + 6, caseY + 6, static_cast<int>(std::lround(level * (caseW - 12))), caseH - 12, border);
    // The prize's lines between the battery and the hero.
    const float textX = static_cast<float>(caseX + caseW + 40);
    const int stickerSide = content.model ? 200 : 0;
    const float textRoom = static_cast<float>(WIDTH - BORDER - 16 - stickerSide) - textX;
    if (!content.name.empty()) {
        const int size = FittedSize(content.name, 40, textRoom);
        DrawLine(*card, content.name, textX, caseY - 4, size, dark);
    }
    if (!content.subText.empty()) {
        const int size = FittedSize(content.subText, 30, textRoom);
        Color line = content.subTextColor;
        line.a = 1.0f;
        DrawLine(*card, content.subText, textX, caseY + caseH + 8, size, line);
    }
    if (content.model && content.model->width() > 0 && content.model->format() == TextureFormat::RGBA8)
        Sticker(*card, *content.model, WIDTH - BORDER - stickerSide + 8, BORDER + 8, stickerSide);
    return card;
}

}  // namespace zk

#include "services/Postcard.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zk {

std::string PostcardFileName(const DateTime& localTime) {
    // ToString is "yyyy-MM-dd HH:mm:ss".
    const std::string text = localTime.ToString();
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
// 5 × 7 glyphs for the digits and the thousands separator, one row per byte, top row first.
constexpr std::array<std::array<uint8_t, 7>, 11> GLYPHS{{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08},  // ,
}};

/// Draws `text` (digits and commas) with its lower-left corner at (x, y), each glyph pixel `scale` wide.
void DrawNumber(Texture& t, const std::string& text, int x, int y, int scale, const Color& c) {
    for (const char ch : text) {
        const int glyph = ch == ',' ? 10 : ch - '0';
        if (glyph < 0 || glyph > 10) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (GLYPHS[glyph][row] & (0x10 >> col)) t.FillRect(x + col * scale, y + (6 - row) * scale, scale, scale, c);
        x += 6 * scale;
    }
}

std::string WithSeparators(int value) {
    std::string digits = std::to_string(value);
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
    // The battery indicator: a dark case with a fill of the charge and a cap on its right.
    const int caseX = BORDER + 24, caseY = BORDER + 40, caseW = 150, caseH = 64;
    const Color dark{0.12f, 0.12f, 0.14f, 1.0f};
    card->FillRect(caseX, caseY, caseW, caseH, dark);
    card->FillRect(caseX + caseW, caseY + caseH / 4, 12, caseH / 2, dark);
    const float level = std::isfinite(content.batteryLevel) ? std::clamp(content.batteryLevel, 0.0f, 1.0f) : 0.0f;
    card->FillRect(caseX + 6, caseY + 6, static_cast<int>(std::lround(level * (caseW - 12))), caseH - 12, border);
    if (content.score >= 0) {
        const std::string text = WithSeparators(content.score);
        const int scale = 8;
        const int width = static_cast<int>(text.size()) * 6 * scale - scale;
        DrawNumber(*card, text, WIDTH - BORDER - 24 - width, caseY + (caseH - 7 * scale) / 2, scale, dark);
    }
    return card;
}

}  // namespace zk

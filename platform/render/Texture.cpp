/*
 * Keeps image pixels in a CPU buffer with the bottom row first, and converts them to and from PNG
 * and JPEG data, which start at the top. Decoding ends in FromDecoded and encoding a Texture
 * starts in TopDownRgba, so the drawing methods never deal with flipped rows. Those methods check
 * or clip their input, write pixels_ and then report the touched rows to MarkRows, which grows a
 * single dirty span for the next GPU upload.
 */
#include "platform/render/Texture.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace zk {

namespace {

// Takes ownership of `data`, which came from stb_image and must be freed with stbi_image_free. It
// expects four bytes per pixel, which both callers ask for.
std::shared_ptr<Texture> FromDecoded(unsigned char* data, int w, int h, const std::string& what) {
    if (!data) {
        Log::Error("{} is not a PNG or JPEG image ({}).", what, stbi_failure_reason());
        return nullptr;
    }
    auto texture = Texture::Create(w, h);
    // Image files list the top row first; textures keep the bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    // The flip needs a second buffer: with h = 3, file row 0 lands in row 2, row 1 stays and row 2
    // lands in row 0.
    std::vector<uint8_t> flipped(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row], data + static_cast<size_t>(y) * row, row);
    stbi_image_free(data);
    texture->SetPixels(flipped.data(), flipped.size());
    return texture;
}

/// The texture's pixels as RGBA, top row first.
std::vector<uint8_t> TopDownRgba(const Texture& t) {
    std::vector<uint8_t> out(static_cast<size_t>(t.width()) * t.height() * 4);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const size_t o = (static_cast<size_t>(t.height() - 1 - y) * t.width() + x) * 4;
            if (t.format() == TextureFormat::RGBA8) {
                std::memcpy(&out[o], &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4], 4);
            } else {
                // Alpha8 stores no colour, so it expands to white with the stored byte as alpha,
                // matching GetPixel.
                out[o] = out[o + 1] = out[o + 2] = 255;
                out[o + 3] = t.pixels()[static_cast<size_t>(y) * t.width() + x];
            }
        }
    return out;
}

// Clamping first keeps the cast in range, and rounding goes to the nearest byte: 0.5 gives 127.5,
// which becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Texture::Texture(int width, int height, TextureFormat format) : format_(format) { Resize(width, height); }

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format) {
    return std::make_shared<Texture>(width, height, format);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image convert every picture to RGBA; `channels` receives the file's
    // own count, which is not needed afterwards.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return FromDecoded(data, w, h, path);
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& encoded) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4);
    return FromDecoded(data, w, h, "The data");
}

// Built on the first call and then shared by every caller, so writing to it would change it for
// all of them.
const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = Create(1, 1);
        t->Fill(Color::White());
        return t;
    }();
    return white;
}

const std::shared_ptr<Texture>& Texture::SoftDot() {
    static const std::shared_ptr<Texture> dot = [] {
        auto t = Create(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Distance from the pixel's centre to the middle of the picture, in units of the
                // 16-pixel radius. At d = 0.5 the alpha is sqrt(0.5), about 0.71; corners have d
                // of about 1.37, which clamps to 0.
                const float d = std::sqrt((x + 0.5f - 16) * (x + 0.5f - 16) + (y + 0.5f - 16) * (y + 0.5f - 16)) / 16.0f;
                t->SetPixel(x, y, Color(1, 1, 1, std::sqrt(std::clamp(1.0f - d, 0.0f, 1.0f))));
            }
        return t;
    }();
    return dot;
}

// Old pixels are not kept, even when the size stays the same. Negative sizes become 0, giving an
// empty buffer.
void Texture::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    MarkChanged();
    MarkRows(0, height_ - 1);
}

bool Texture::SetPixels(const uint8_t* data, size_t size) {
    if (size != pixels_.size() || !data) {
        Log::Error("Texture pixels of {} bytes do not fit a {}×{} texture ({} bytes); ignored.", size, width_, height_,
                   pixels_.size());
        return false;
    }
    std::memcpy(pixels_.data(), data, size);
    MarkRows(0, height_ - 1);
    return true;
}

// `data` is tightly packed with w pixels per row, and clipping does not change that stride. With x
// = -2 and w = 5, x0 is 0, so each row skips two source pixels and copies three.
void Texture::UpdateRect(int x, int y, int w, int h, const uint8_t* data) {
    if (!data || w <= 0 || h <= 0) return;
    const int bpp = bytesPerPixel();
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row)
        std::memcpy(&pixels_[(static_cast<size_t>(row) * width_ + x0) * bpp],
                    data + (static_cast<size_t>(row - y) * w + (x0 - x)) * bpp, static_cast<size_t>(x1 - x0) * bpp);
    MarkRows(y0, y1 - 1);
}

// Positions outside are ignored, so callers may draw over the edge. Alpha8 keeps only the colour's
// alpha.
void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = static_cast<size_t>(y) * width_ + x;
    if (format_ == TextureFormat::RGBA8) {
        uint8_t* p = &pixels_[i * 4];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
    } else {
        pixels_[i] = ToByte(c.a);
    }
    MarkRows(y, y);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const size_t i = static_cast<size_t>(y) * width_ + x;
    if (format_ == TextureFormat::Alpha8) return Color(1, 1, 1, pixels_[i] / 255.0f);
    const uint8_t* p = &pixels_[i * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::Fill(const Color& c) { FillRect(0, 0, width_, height_, c); }

void Texture::FillRect(int x, int y, int w, int h, const Color& c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    const int bpp = bytesPerPixel();
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * bpp;
    // Only the first clipped row is filled pixel by pixel; the remaining rows are copied from it,
    // which works for both formats because rowBytes already includes the pixel size.
    uint8_t* first = &pixels_[(static_cast<size_t>(y0) * width_ + x0) * bpp];
    if (format_ == TextureFormat::RGBA8) {
        const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(first + i, rgba, 4);
    } else {
        std::memset(first, ToByte(c.a), rowBytes);
    }
    for (int row = y0 + 1; row < y1; ++row) std::memcpy(&pixels_[(static_cast<size_t>(row) * width_ + x0) * bpp], first, rowBytes);
    MarkRows(y0, y1 - 1);
}

void Texture::CopyNearest(const Texture& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh, bool opaque) {
    if (format_ != TextureFormat::RGBA8 || source.format_ != TextureFormat::RGBA8) {
        Log::Error("Only RGBA textures copy onto each other; the copy is skipped.");
        return;
    }
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // Only the destination is clipped here. Source positions are still measured from dx and dy, so
    // cutting off an edge does not shift or rescale the picture.
    const int x0 = std::max(0, dx), y0 = std::max(0, dy);
    const int x1 = std::min(width_, dx + dw), y1 = std::min(height_, dy + dh);
    if (x0 >= x1 || y0 >= y1) return;
    // lastRow is tested along with this number because a negative sy can make -1 a real source
    // row, and at the start there is no finished row to copy.
    int lastSourceRow = -1;
    const uint8_t* lastRow = nullptr;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int y = y0; y < y1; ++y) {
        uint8_t* out = &pixels_[(static_cast<size_t>(y) * width_ + x0) * 4];
        // Multiplying in 64 bits keeps large sizes from overflowing before the division. Enlarging
        // sh = 2 to dh = 4 gives source offsets 0, 0, 1, 1.
        const int srcY = sy + static_cast<int>(static_cast<int64_t>(y - dy) * sh / dh);
        if (srcY == lastSourceRow && lastRow) {
            // Enlarging repeats rows: the row just made is copied whole.
            std::memcpy(out, lastRow, rowBytes);
            continue;
        }
        lastSourceRow = srcY;
        lastRow = out;
        if (srcY < 0 || srcY >= source.height_) {
            std::memset(out, 0, rowBytes);
            continue;
        }
        const uint8_t* in = &source.pixels_[static_cast<size_t>(srcY) * source.width_ * 4];
        for (int x = x0; x < x1; ++x, out += 4) {
            const int srcX = sx + static_cast<int>(static_cast<int64_t>(x - dx) * sw / dw);
            if (srcX < 0 || srcX >= source.width_) {
                std::memset(out, 0, 4);
            } else {
                std::memcpy(out, in + static_cast<size_t>(srcX) * 4, 4);
            }
            if (opaque) out[3] = 255;
        }
    }
    MarkRows(y0, y1 - 1);
}

// Widens one span rather than keeping a list: marking row 2 and then row 9 leaves 2..9 dirty.
// ClearDirty sets the span to height_ and -1, so the next mark replaces both ends. Any method that
// writes pixels_ has to call this, or the change is not in the reported rows.
void Texture::MarkRows(int from, int to) {
    dirtyMin_ = std::min(dirtyMin_, std::max(0, from));
    dirtyMax_ = std::max(dirtyMax_, std::min(height_ - 1, to));
}

// Works for Alpha8 too, since TopDownRgba widens it to RGBA first.
bool Texture::SavePng(const std::string& path) const {
    if (width_ <= 0 || height_ <= 0) {
        Log::Error("An empty texture cannot be saved to {}.", path);
        return false;
    }
    const std::vector<uint8_t> rgba = TopDownRgba(*this);
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4)) {
        Log::Error("Could not write the picture {}.", path);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> topDown(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(height - 1 - y) * row], rgbaBottomUp + static_cast<size_t>(y) * row, row);
    std::string png;
    // The writer calls this with encoded bytes, and `context` is the &png passed below. A lambda
    // without captures is needed to convert to the C function pointer.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (width <= 0 || height <= 0 || !stbi_write_png_to_func(append, &png, width, height, 4, topDown.data(), static_cast<int>(row))) {
        Log::Error("Could not write the picture {}.", path);
        return false;
    }
    // The file is written only after the whole picture has been encoded in memory, so an encoding
    // failure leaves the path untouched.
    return WriteOutputFile(path, png);
}

std::vector<uint8_t> Texture::EncodeJpg(int quality) const {
    std::vector<uint8_t> out;
    if (width_ <= 0 || height_ <= 0) return out;
    const std::vector<uint8_t> rgba = TopDownRgba(*this);
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width_, height_, 4, rgba.data(), std::clamp(quality, 1, 100));
    return out;
}

std::vector<uint8_t> Texture::EncodePng() const {
    std::vector<uint8_t> out;
    // Alpha8 textures also give an empty result here, unlike in SavePng, so callers must check for
    // it.
    if (width_ <= 0 || height_ <= 0 || format_ != TextureFormat::RGBA8) return out;
    const std::vector<uint8_t> rgba = TopDownRgba(*this);
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width_, height_, 4, rgba.data(), width_ * 4);
    return out;
}

bool Texture::SaveJpg(const std::string& path, int quality) const {
    const std::vector<uint8_t> bytes = EncodeJpg(quality);
    // The file is opened only when there are bytes to write, because "wb" would empty an existing
    // file. An empty texture therefore ends in the same error as a path that cannot be opened.
    FILE* f = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("Could not write the picture {}.", path);
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!ok) Log::Error("Could not write the picture {}.", path);
    return ok;
}

}  // namespace zk

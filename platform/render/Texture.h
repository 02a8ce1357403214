#pragma once
#include "platform/core/Math.h"
#include "platform/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {

enum class TextureFormat : uint8_t {
    RGBA8,
    /// One byte per pixel, sampled as white with that alpha (glyph atlases, masks).
    Alpha8,
};
enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Clamp, Repeat };

/// A 2D image kept on the CPU and uploaded when it changed. Rows run bottom to top (row 0 is the
/// bottom of the picture, as uv v = 0), so read-backs and uploads need no flipping.
class Texture : public GpuResource {
public:
    Texture() = default;
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    /// A PNG or JPEG file; null with a log line when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// Decodes PNG or JPEG bytes; null with a log line when they are not an image.
    static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& encoded);
    /// A single-pixel white texture, the default of every material.
    static const std::shared_ptr<Texture>& White();
    /// A 32×32 white dot fading to transparent at its rim: the default particle look, and a glow
    /// for any quad that should not look square.
    static const std::shared_ptr<Texture>& SoftDot();

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    /// Replaces every pixel; `data` must hold width × height × bytesPerPixel bytes (else logged, ignored).
    bool SetPixels(const uint8_t* data, size_t size);
    /// Writes a sub-rectangle (x, y from the bottom-left), clipped to the texture.
    void UpdateRect(int x, int y, int w, int h, const uint8_t* data);
    void SetPixel(int x, int y, const Color& color);
    /// The pixel as a colour (Alpha8 reads as white with that alpha); clear outside the texture.
    Color GetPixel(int x, int y) const;
    void Fill(const Color& color);
    /// Fills a rectangle (x, y from the bottom-left), clipped to the texture, a row at a time.
    void FillRect(int x, int y, int w, int h, const Color& color);
    /// Copies `source`'s rectangle (sx, sy, sw, sh) onto this one's (dx, dy, dw, dh), sampled nearest and clipped
    /// to both textures; `opaque` writes full alpha. Both must be RGBA8 (else logged, ignored).
    void CopyNearest(const Texture& source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh, bool opaque);
    /// Resizes and clears to transparent.
    void Resize(int width, int height);

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    void SetFilter(FilterMode mode) {
        filter = mode;
        MarkChanged();
    }
    void SetWrap(WrapMode mode) {
        wrap = mode;
        MarkChanged();
    }

    /// The rows that changed since the GPU copy was made (the renderer uploads only those).
    int dirtyMinRow() const { return dirtyMin_; }
    int dirtyMaxRow() const { return dirtyMax_; }
    void ClearDirty() const {
        dirtyMin_ = height_;
        dirtyMax_ = -1;
    }

    bool SavePng(const std::string& path) const;
    /// `quality` 1..100.
    bool SaveJpg(const std::string& path, int quality = 90) const;
    std::vector<uint8_t> EncodeJpg(int quality = 90) const;
    /// The picture as PNG bytes, alpha kept; empty for an empty texture.
    std::vector<uint8_t> EncodePng() const;

private:
    void MarkRows(int from, int to);

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    std::vector<uint8_t> pixels_;
    mutable int dirtyMin_ = 0;
    mutable int dirtyMax_ = -1;
};

/// Writes RGBA rows (bottom row first) as a PNG, top row first as image files expect, where the user
/// pointed (see `WriteOutputFile`).
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp);

}  // namespace zk

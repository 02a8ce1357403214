/*
 * Computes signed distances to shapes, turns them into edge coverage and bakes the resulting alpha
 * into a white texture. A caller's alphaAt can combine these steps.
 */
#include "platform/render/TextureArt.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk::TextureArt {

// Finds the nearest point on segment ab, then subtracts the radius; a and b must differ, as their
// squared distance is the divisor.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// Measures against a box shrunk by radius, then grows it back. With halfSize 10, radius 2 and p 12
// right of centre, q.x is 4 and the result 2.
float RoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius) {
    const Vec2 q = glm::abs(p - centre) - halfSize + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

std::shared_ptr<Texture> WhiteWithAlphaMirrored(int width, int height, bool mirrorY, const std::function<float(Vec2)>& alphaAt) {
    auto texture = Texture::Create(width, height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    auto alphaOf = [&](int x, int y) -> uint8_t& {
        return pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3];
    };
    // Rounding up includes the middle line of odd sizes: width 5 computes columns 0..2, and column
    // 2 mirrors onto itself.
    const int w = (width + 1) / 2, h = mirrorY ? (height + 1) / 2 : height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = std::clamp(alphaAt(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)), 0.0f, 1.0f);
            const auto byte = static_cast<uint8_t>(std::lround(a * 255.0f));
            alphaOf(x, y) = byte;
            alphaOf(width - 1 - x, y) = byte;
            if (mirrorY) {
                alphaOf(x, height - 1 - y) = byte;
                alphaOf(width - 1 - x, height - 1 - y) = byte;
            }
        }
    texture->SetPixels(pixels.data(), pixels.size());
    return texture;
}

}  // namespace zk::TextureArt

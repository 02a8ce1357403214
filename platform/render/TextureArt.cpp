#include "platform/render/TextureArt.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <vector>

namespace zk::TextureArt {

float Capsule(Vec2 p, Vec2 a, Vec2 b, float radius) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float RoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius) {
    const Vec2 q = glm::abs(p - centre) - halfSize + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

std::shared_ptr<Texture> WhiteWithAlpha(int width, int height, const std::function<float(Vec2)>& alphaAt) {
    auto texture = Texture::Create(width, height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float a = std::clamp(alphaAt(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)), 0.0f, 1.0f);
            uint8_t* out = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            out[0] = out[1] = out[2] = 255;
            out[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    texture->SetPixels(pixels.data(), pixels.size());
    return texture;
}

}  // namespace zk::TextureArt

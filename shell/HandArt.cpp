#include "shell/HandArt.h"

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {

namespace {

constexpr int HAND_SIZE = 128;
constexpr int DOT_SIZE = 64;

using TextureArt::Capsule;
using TextureArt::RoundedBox;

/// Signed distance in pixels to the hand's outline (negative inside): palm, three curled fingers, the
/// raised index finger and the thumb along the palm's side.
float HandDistance(Vec2 p) {
    float d = RoundedBox(p, {62, 38}, {30, 28}, 14);
    for (int i = 0; i < 3; ++i) d = std::min(d, Capsule(p, {68.0f + 10.0f * i, 64}, {68.0f + 10.0f * i, 58}, 9));
    d = std::min(d, Capsule(p, {54, 60}, {54, 112}, 10.5f));
    d = std::min(d, Capsule(p, {30, 44}, {40, 64}, 9));
    return d;
}

/// Lines that read as the curled fingers' gaps and the index finger's nail, in the hand's ink.
float CreaseDistance(Vec2 p) {
    float d = 1e9f;
    for (int i = 0; i < 2; ++i) d = std::min(d, Capsule(p, {73.0f + 10.0f * i, 66}, {73.0f + 10.0f * i, 50}, 0.9f));
    d = std::min(d, Capsule(p, {48, 104}, {60, 104}, 0.9f));
    return d;
}

std::shared_ptr<Texture> DrawHand() {
    auto texture = Texture::Create(HAND_SIZE, HAND_SIZE);
    const Color skin(1.0f, 0.96f, 0.9f, 1.0f);
    const Color ink(0.12f, 0.12f, 0.18f, 1.0f);
    std::vector<uint8_t> pixels(static_cast<size_t>(HAND_SIZE * HAND_SIZE * 4));
    for (int y = 0; y < HAND_SIZE; ++y) {
        for (int x = 0; x < HAND_SIZE; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float d = HandDistance(p);
            const float crease = CreaseDistance(p);
            // A dark rim 4 px wide outside the skin, then the skin with a soft shade towards the wrist.
            const float coverage = std::clamp(0.5f - (d - 4.0f), 0.0f, 1.0f);
            const float skinShare = std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(crease, 0.0f, 1.0f);
            const float shade = 0.85f + 0.15f * std::clamp(p.y / 90.0f, 0.0f, 1.0f);
            Color c = ink;
            c.r += (skin.r * shade - ink.r) * skinShare;
            c.g += (skin.g * shade - ink.g) * skinShare;
            c.b += (skin.b * shade - ink.b) * skinShare;
            uint8_t* out = &pixels[static_cast<size_t>((y * HAND_SIZE + x) * 4)];
            out[0] = static_cast<uint8_t>(c.r * 255.0f);
            out[1] = static_cast<uint8_t>(c.g * 255.0f);
            out[2] = static_cast<uint8_t>(c.b * 255.0f);
            out[3] = static_cast<uint8_t>(coverage * 255.0f);
        }
    }
    texture->SetPixels(pixels.data(), pixels.size());
    return texture;
}

std::shared_ptr<Texture> DrawDot() {
    auto texture = Texture::Create(DOT_SIZE, DOT_SIZE);
    std::vector<uint8_t> pixels(static_cast<size_t>(DOT_SIZE * DOT_SIZE * 4));
    const Vec2 centre(DOT_SIZE / 2.0f);
    for (int y = 0; y < DOT_SIZE; ++y) {
        for (int x = 0; x < DOT_SIZE; ++x) {
            const float r = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre);
            // A bright core inside a thin ring, both fading at their edges.
            const float core = std::clamp(12.0f - r, 0.0f, 1.0f);
            const float ring = std::clamp(1.0f - std::fabs(r - 25.0f) / 3.5f, 0.0f, 1.0f);
            const float halo = std::clamp(1.0f - r / 30.0f, 0.0f, 1.0f) * 0.35f;
            const float alpha = std::clamp(std::max({core, ring, halo}), 0.0f, 1.0f);
            uint8_t* out = &pixels[static_cast<size_t>((y * DOT_SIZE + x) * 4)];
            out[0] = 255;
            out[1] = 255;
            out[2] = 255;
            out[3] = static_cast<uint8_t>(alpha * 255.0f);
        }
    }
    texture->SetPixels(pixels.data(), pixels.size());
    return texture;
}

}  // namespace

const std::shared_ptr<Texture>& PointingHandTexture() {
    static const std::shared_ptr<Texture> hand = DrawHand();
    return hand;
}

const std::shared_ptr<Texture>& TapDotTexture() {
    static const std::shared_ptr<Texture> dot = DrawDot();
    return dot;
}

}  // namespace zk

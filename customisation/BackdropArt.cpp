#include "customisation/BackdropArt.h"

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zk::BackdropArt {

namespace {

using TextureArt::Capsule;
using TextureArt::Cover;
using TextureArt::RoundedBox;

constexpr int CIRCUIT_SIZE = 512;
constexpr int CIRCUIT_NODES = 16;
constexpr float CIRCUIT_CELL = static_cast<float>(CIRCUIT_SIZE) / CIRCUIT_NODES;

/// A fixed hash of a node, so the pattern is the same on every start and draws nothing from the game's generator.
float Hash01(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ static_cast<uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

int Wrap(int i) { return ((i % CIRCUIT_NODES) + CIRCUIT_NODES) % CIRCUIT_NODES; }

/// The tracks leaving each node towards its right, upper and upper-right neighbours.
struct CircuitGraph {
    std::array<std::array<std::array<bool, 3>, CIRCUIT_NODES>, CIRCUIT_NODES> out{};
    std::array<std::array<int, CIRCUIT_NODES>, CIRCUIT_NODES> degree{};
};

CircuitGraph MakeGraph() {
    CircuitGraph g;
    for (int y = 0; y < CIRCUIT_NODES; ++y) {
        // Some rows are buses: long horizontal runs that make the board read as wired, not scattered.
        const bool bus = Hash01(0, y, 7) < 0.35f;
        for (int x = 0; x < CIRCUIT_NODES; ++x) {
            g.out[y][x][0] = Hash01(x, y, 1) < (bus ? 0.85f : 0.22f);
            g.out[y][x][1] = !bus && Hash01(x, y, 2) < 0.3f;
            g.out[y][x][2] = !g.out[y][x][1] && Hash01(x, y, 3) < 0.14f;
        }
    }
    const int step[3][2] = {{1, 0}, {0, 1}, {1, 1}};
    for (int y = 0; y < CIRCUIT_NODES; ++y)
        for (int x = 0; x < CIRCUIT_NODES; ++x)
            for (int k = 0; k < 3; ++k)
                if (g.out[y][x][k]) {
                    ++g.degree[y][x];
                    ++g.degree[Wrap(y + step[k][1])][Wrap(x + step[k][0])];
                }
    return g;
}

/// Raises the coverage of the pixels in [lo, hi] (pixel units, wrapping at the edges) to `alphaAt` of each
/// pixel centre, so each shape costs only the pixels around it.
template <typename AlphaAt>
void Stamp(std::vector<float>& coverage, Vec2 lo, Vec2 hi, const AlphaAt& alphaAt) {
    for (int y = static_cast<int>(std::floor(lo.y)); y <= static_cast<int>(std::ceil(hi.y)); ++y)
        for (int x = static_cast<int>(std::floor(lo.x)); x <= static_cast<int>(std::ceil(hi.x)); ++x) {
            const float a = alphaAt(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (a <= 0.0f) continue;
            const int wx = ((x % CIRCUIT_SIZE) + CIRCUIT_SIZE) % CIRCUIT_SIZE, wy = ((y % CIRCUIT_SIZE) + CIRCUIT_SIZE) % CIRCUIT_SIZE;
            float& out = coverage[static_cast<size_t>(wy) * CIRCUIT_SIZE + static_cast<size_t>(wx)];
            out = std::max(out, a);
        }
}

std::shared_ptr<Texture> DrawCircuit() {
    const CircuitGraph g = MakeGraph();
    std::vector<float> coverage(static_cast<size_t>(CIRCUIT_SIZE) * CIRCUIT_SIZE, 0.0f);
    constexpr float TRACK = 1.8f, PAD = 8.0f;
    for (int y = 0; y < CIRCUIT_NODES; ++y)
        for (int x = 0; x < CIRCUIT_NODES; ++x) {
            const Vec2 at((static_cast<float>(x) + 0.5f) * CIRCUIT_CELL, (static_cast<float>(y) + 0.5f) * CIRCUIT_CELL);
            const Vec2 ends[3] = {at + Vec2(CIRCUIT_CELL, 0), at + Vec2(0, CIRCUIT_CELL), at + Vec2(CIRCUIT_CELL)};
            // Tracks that leave the picture come back in on the other side, so the tile repeats without a seam.
            for (int k = 0; k < 3; ++k)
                if (g.out[y][x][k])
                    Stamp(coverage, glm::min(at, ends[k]) - Vec2(TRACK + 1), glm::max(at, ends[k]) + Vec2(TRACK + 1),
                          [&](Vec2 p) { return 0.75f * Cover(Capsule(p, at, ends[k], TRACK)); });
            const int degree = g.degree[y][x];
            Stamp(coverage, at - Vec2(PAD), at + Vec2(PAD), [&](Vec2 p) {
                const float r = glm::length(p - at);
                if (degree == 1) return std::max(Cover(std::fabs(r - 5.5f) - 1.6f), 0.5f * Cover(r - 2.0f));
                if (degree >= 3) return Cover(r - 4.0f);
                return degree == 0 ? 0.3f * Cover(r - 1.5f) : 0.0f;
            });
        }
    auto texture = Texture::Create(CIRCUIT_SIZE, CIRCUIT_SIZE);
    std::vector<uint8_t> pixels(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i)
        pixels[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(coverage[i], 0.0f, 1.0f) * 255.0f));
    texture->SetPixels(pixels.data(), pixels.size());
    texture->SetWrap(WrapMode::Repeat);
    return texture;
}

std::shared_ptr<Texture> DrawPanel() {
    constexpr int W = 256, H = 256, ROW = 64;
    // One row of the bays is drawn and repeated up the picture, which is where the column's seams would be.
    const auto row = TextureArt::WhiteWithAlphaMirrored(W, ROW, false, [](Vec2 p) {
        // Two bays side by side; the frames' sides run through the row so the column has no seams.
        const float bayHalf = W / 4.0f;
        const float bx = p.x < W / 2.0f ? bayHalf : 3.0f * bayHalf;
        const float frame = std::fabs(std::fabs(p.x - bx) - (bayHalf - 10.0f)) - 1.5f;
        float alpha = 0.8f * Cover(frame);
        const float slot = RoundedBox(p, Vec2(bx, 20.0f), Vec2(bayHalf - 26.0f, 3.0f), 3.0f);
        alpha = std::max(alpha, 0.45f * Cover(slot));
        for (int i = -2; i <= 2; ++i) {
            const float led = glm::length(p - Vec2(bx + 12.0f * static_cast<float>(i), 44.0f)) - 2.5f;
            alpha = std::max(alpha, (i == 0 ? 1.0f : 0.6f) * Cover(led));
        }
        return alpha;
    });
    auto texture = Texture::Create(W, H);
    for (int y = 0; y < H; y += ROW) texture->UpdateRect(0, y, W, ROW, row->pixels().data());
    texture->SetWrap(WrapMode::Repeat);
    return texture;
}

std::shared_ptr<Texture> DrawGridTile() {
    constexpr int S = 128;
    auto texture = TextureArt::WhiteWithAlphaMirrored(S, S, true, [](Vec2 p) {
        const Vec2 c(S / 2.0f);
        const float frame = std::fabs(RoundedBox(p, c, Vec2(S / 2.0f - 8.0f), 14.0f)) - 1.5f;
        // Faint enough that a wall of them stays behind the characters on the platforms.
        float alpha = 0.45f * Cover(frame);
        const float r = glm::length(p - c);
        alpha = std::max({alpha, 0.7f * Cover(r - 5.0f), 0.25f * Cover(std::fabs(r - 14.0f) - 1.0f)});
        for (float x : {4.0f, S - 4.0f})
            for (float y : {4.0f, S - 4.0f}) alpha = std::max(alpha, 0.45f * Cover(glm::length(p - Vec2(x, y)) - 2.5f));
        return alpha;
    });
    texture->SetWrap(WrapMode::Repeat);
    return texture;
}

}  // namespace

const std::shared_ptr<Texture>& CircuitTracks() {
    static const std::shared_ptr<Texture> texture = DrawCircuit();
    return texture;
}

const std::shared_ptr<Texture>& PanelColumn() {
    static const std::shared_ptr<Texture> texture = DrawPanel();
    return texture;
}

const std::shared_ptr<Texture>& GridTile() {
    static const std::shared_ptr<Texture> texture = DrawGridTile();
    return texture;
}

}  // namespace zk::BackdropArt

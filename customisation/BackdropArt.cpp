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

std::shared_ptr<Texture> DrawCircuit() {
    const CircuitGraph g = MakeGraph();
    auto node = [](int x, int y) {
        return Vec2((static_cast<float>(x) + 0.5f) * CIRCUIT_CELL, (static_cast<float>(y) + 0.5f) * CIRCUIT_CELL);
    };
    auto texture = TextureArt::WhiteWithAlpha(CIRCUIT_SIZE, CIRCUIT_SIZE, [&](Vec2 p) {
        const int cx = static_cast<int>(p.x / CIRCUIT_CELL), cy = static_cast<int>(p.y / CIRCUIT_CELL);
        float alpha = 0.0f;
        // Only the nodes around a pixel can reach it; their positions are shifted so the picture wraps at its edges.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = Wrap(cx + dx), ny = Wrap(cy + dy);
                const Vec2 at = node(cx + dx, cy + dy);
                const Vec2 ends[3] = {at + Vec2(CIRCUIT_CELL, 0), at + Vec2(0, CIRCUIT_CELL), at + Vec2(CIRCUIT_CELL)};
                for (int k = 0; k < 3; ++k)
                    if (g.out[ny][nx][k]) alpha = std::max(alpha, 0.75f * Cover(Capsule(p, at, ends[k], 1.8f)));
                const int degree = g.degree[ny][nx];
                const float r = glm::length(p - at);
                if (degree == 1)
                    alpha = std::max({alpha, Cover(std::fabs(r - 5.5f) - 1.6f), 0.5f * Cover(r - 2.0f)});
                else if (degree >= 3)
                    alpha = std::max(alpha, Cover(r - 4.0f));
                else if (degree == 0)
                    alpha = std::max(alpha, 0.3f * Cover(r - 1.5f));
            }
        return alpha;
    });
    texture->SetWrap(WrapMode::Repeat);
    return texture;
}

std::shared_ptr<Texture> DrawPanel() {
    constexpr int W = 256, H = 256;
    auto texture = TextureArt::WhiteWithAlpha(W, H, [](Vec2 p) {
        // Two bays side by side; the frames' sides run off the top and bottom so the column has no seams.
        const float bayHalf = W / 4.0f;
        const float bx = p.x < W / 2.0f ? bayHalf : 3.0f * bayHalf;
        const float frame = std::fabs(std::fabs(p.x - bx) - (bayHalf - 10.0f)) - 1.5f;
        float alpha = 0.8f * Cover(frame);
        const float rowY = std::fmod(p.y, 64.0f);
        const float slot = RoundedBox(Vec2(p.x, rowY), Vec2(bx, 20.0f), Vec2(bayHalf - 26.0f, 3.0f), 3.0f);
        alpha = std::max(alpha, 0.45f * Cover(slot));
        for (int i = -2; i <= 2; ++i) {
            const float led = glm::length(Vec2(p.x, rowY) - Vec2(bx + 12.0f * static_cast<float>(i), 44.0f)) - 2.5f;
            alpha = std::max(alpha, (i == 2 ? 1.0f : 0.6f) * Cover(led));
        }
        return alpha;
    });
    texture->SetWrap(WrapMode::Repeat);
    return texture;
}

std::shared_ptr<Texture> DrawGridTile() {
    constexpr int S = 128;
    auto texture = TextureArt::WhiteWithAlpha(S, S, [](Vec2 p) {
        const Vec2 c(S / 2.0f);
        const float frame = std::fabs(RoundedBox(p, c, Vec2(S / 2.0f - 8.0f), 14.0f)) - 1.5f;
        float alpha = 0.7f * Cover(frame);
        const float r = glm::length(p - c);
        alpha = std::max({alpha, Cover(r - 5.0f), 0.35f * Cover(std::fabs(r - 14.0f) - 1.0f)});
        for (float x : {4.0f, S - 4.0f})
            for (float y : {4.0f, S - 4.0f}) alpha = std::max(alpha, 0.6f * Cover(glm::length(p - Vec2(x, y)) - 2.5f));
        return alpha;
    });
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

/*
 * Gives each battery state a shape, so that states can be told apart by more than colour. Each
 * shape starts as one outline inside a unit square centred on the origin, and both the flat icon
 * and the extruded slab are made from it, so the two agree. Outlines, icons and slabs are built on
 * first use and then kept, while the on/off choice lives in the preferences.
 */
#include "customisation/BatteryEmblem.h"

#include "platform/core/Prefs.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zk {

namespace {

constexpr int SHAPE_COUNT = 3;

// Sums twice the signed area, with the modulo closing the outline from the last point to the
// first. A negative sum means clockwise, so the order is reversed; the square (0,0), (1,0), (1,1),
// (0,1) sums to 2 and stays as it is.
Outline CounterClockwise(Outline outline) {
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) std::reverse(outline.begin(), outline.end());
    return outline;
}

Outline BoltOutline() {
    return CounterClockwise(
        {{0.08f, 0.5f}, {0.34f, 0.5f}, {0.08f, 0.08f}, {0.32f, 0.08f}, {-0.18f, -0.5f}, {-0.02f, -0.04f}, {-0.28f, -0.04f}});
}

Outline DropOutline() {
    // A round belly with a point on top; the sides run along the belly's tangents from the point.
    const Vec2 centre(0.0f, -0.14f);
    const float radius = 0.34f;
    const Vec2 tip(0.0f, 0.48f);
    // The angle at the centre between the tip and each tangent point: acos(0.34 / 0.62), about
    // 56.7 degrees. The arc therefore runs from about 146.7 to 393.3 degrees, round the bottom,
    // and leaves the top open for the point.
    const float reach = std::acos(radius / (tip.y - centre.y));
    Outline outline{tip};
    constexpr int steps = 24;
    const float from = std::numbers::pi_v<float> * 0.5f + reach;
    const float to = std::numbers::pi_v<float> * 2.5f - reach;
    for (int i = 0; i <= steps; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / steps;
        outline.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return CounterClockwise(outline);
}

Outline CrossOutline() {
    // A plus turned a quarter of a right angle into an X, so it never reads as a "+" of a score.
    const float arm = 0.52f;
    const float half = 0.14f;
    const Outline plus{{arm, -half}, {arm, half},   {half, half},   {half, arm},   {-half, arm}, {-half, half},
                       {-arm, half}, {-arm, -half}, {-half, -half}, {-half, -arm}, {half, -arm}, {half, -half}};
    const float c = std::cos(std::numbers::pi_v<float> / 4.0f);
    Outline outline;
    // Turns each point by 45 degrees: (0.52, 0.14) becomes about (0.27, 0.47), so the arms still
    // fit in the unit square.
    for (const Vec2& p : plus) outline.emplace_back(c * (p.x - p.y), c * (p.x + p.y));
    return CounterClockwise(outline);
}

// Counts the edges crossed by a ray going right from `p`; an odd count means inside. An edge
// counts only if its ends lie on different sides of `p.y`, which skips level edges and so keeps
// the division from being by zero.
bool Inside(const Outline& outline, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::shared_ptr<Texture> Draw(const Outline& outline) {
    constexpr int size = BatteryEmblem::ICON_SIZE;
    constexpr int samples = 4;
    // A pixel of margin keeps the bilinear edge inside the texture.
    constexpr float scale = 1.0f / (size - 2);
    auto texture = Texture::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Pixels 1 to `size` - 2 cover -0.5 to 0.5, and the samples sit at the centres
                    // of a 4 by 4 grid in each pixel. Row 0 is at the foot of the outline.
                    const Vec2 p((x - 1 + (sx + 0.5f) / samples) * scale - 0.5f, (y - 1 + (sy + 0.5f) / samples) * scale - 0.5f);
                    if (Inside(outline, p)) ++covered;
                }
            // The share of samples inside becomes the alpha: 8 of 16 gives 0.5, which smooths the
            // edge.
            texture->SetPixel(x, y, Color(1, 1, 1, static_cast<float>(covered) / (samples * samples)));
        }
    return texture;
}

}  // namespace

// Off until the player has turned it on, since a missing key reads as 0.
bool BatteryEmblem::IsOn() { return Prefs::GetInt(PREF_KEY, 0) == 1; }

void BatteryEmblem::SetOn(bool on) { Prefs::SetInt(PREF_KEY, on ? 1 : 0); }

EmblemShape BatteryEmblem::ShapeOf(BatteryState state) {
    switch (state) {
        case BatteryState::Green: return EmblemShape::Bolt;
        case BatteryState::Yellow: return EmblemShape::Drop;
        case BatteryState::Red: return EmblemShape::Cross;
        case BatteryState::Universal: break;
    }
    // Universal coins are white, never confused; they take the neutral middle shape.
    return EmblemShape::Drop;
}

const Outline& BatteryEmblem::OutlineOf(EmblemShape shape) {
    // Indexed by the enum's value, so the order here must follow `EmblemShape`, as in the two
    // tables below. A new shape also needs a larger `SHAPE_COUNT`.
    static const std::array<Outline, SHAPE_COUNT> outlines{BoltOutline(), DropOutline(), CrossOutline()};
    return outlines[static_cast<size_t>(shape)];
}

const std::shared_ptr<Texture>& BatteryEmblem::Icon(EmblemShape shape) {
    // The first call draws all three icons, whichever shape was asked for; later calls only look
    // one up.
    static const std::array<std::shared_ptr<Texture>, SHAPE_COUNT> icons{
        Draw(OutlineOf(EmblemShape::Bolt)), Draw(OutlineOf(EmblemShape::Drop)), Draw(OutlineOf(EmblemShape::Cross))};
    return icons[static_cast<size_t>(shape)];
}

const std::shared_ptr<Mesh>& BatteryEmblem::Slab(EmblemShape shape) {
    static const std::array<std::shared_ptr<Mesh>, SHAPE_COUNT> slabs{
        Mesh::Create(Meshes::Extrude(OutlineOf(EmblemShape::Bolt), 1.0f)),
        Mesh::Create(Meshes::Extrude(OutlineOf(EmblemShape::Drop), 1.0f)),
        Mesh::Create(Meshes::Extrude(OutlineOf(EmblemShape::Cross), 1.0f))};
    return slabs[static_cast<size_t>(shape)];
}

}  // namespace zk

/*
 * Turns an image's rectangle into triangles for the draw list and tells whether a touch lands on a
 * visible pixel. OnPopulate chooses between a plain quad, a cropped quad, a rounded fan and a
 * radial wedge, and returns early when nothing would show. The corner points of these shapes pass
 * through Vertex, which derives texture coordinates from the position, so a partial shape reveals
 * part of the picture instead of squeezing it. AcceptsTouchAt is separate from drawing and
 * consults the alpha mask, not the fill or the corner radius.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace zk {

void Image::SetFillAmount(float amount01) { fillAmount = Mathf::Clamp01(amount01); }

// Maps a local point to its fraction of the rectangle, then to the same fraction of uvRect: with u
// running from 0.5 to 1, a point halfway across gets u = 0.75. A zero side gives fraction 0
// instead of dividing by zero.
UiDrawVertex Image::Vertex(Vec2 local, Vec2 rmin, Vec2 rsize, const Color& c) const {
    const Vec2 t{rsize.x != 0 ? (local.x - rmin.x) / rsize.x : 0, rsize.y != 0 ? (local.y - rmin.y) / rsize.y : 0};
    const Vec2 uv{uvRect.x + (uvRect.z - uvRect.x) * t.x, uvRect.y + (uvRect.w - uvRect.y) * t.y};
    return {ToScreen(local), uv, c};
}

void Image::OnPopulate(UiDrawList& list, const UiDrawContext& context) {
    const RectTransform::LocalRect r = Rt().rect();
    if (r.size.x <= 0 || r.size.y <= 0) return;
    const Color c = color.WithAlpha(color.a * context.alpha);
    if (c.a <= 0.0f) return;
    list.SetState(sprite ? UiTextureRef{UiTextureRef::Kind::Texture, 0, sprite.get()} : UiTextureRef{}, context.clip);
    if (type == Type::Filled) {
        // fillAmount is a public field that can be written without SetFillAmount, so it is clamped
        // again here.
        const float f = Mathf::Clamp01(fillAmount);
        if (f <= 0.0f) return;
        if (fillMethod == FillMethod::Radial360) {
            PopulateRadial(list, r.min, r.size, c);
            return;
        }
        // Origin 1 holds the far edge and moves the near one; other values hold the near edge. For
        // x from 0 to 200 and f = 0.25, origin 1 draws 150 to 200, otherwise 0 to 50.
        Vec2 lo = r.min, hi = r.max();
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1)
                lo.x = hi.x - r.size.x * f;
            else
                hi.x = lo.x + r.size.x * f;
        } else {
            if (fillOrigin == 1)
                lo.y = hi.y - r.size.y * f;
            else
                hi.y = lo.y + r.size.y * f;
        }
        // The full rectangle, not the cropped one, is passed for the texture mapping; passing lo
        // and hi would squash the whole picture into the filled part.
        list.AddQuad(Vertex(lo, r.min, r.size, c), Vertex({hi.x, lo.y}, r.min, r.size, c), Vertex(hi, r.min, r.size, c),
                     Vertex({lo.x, hi.y}, r.min, r.size, c));
        return;
    }
    if (cornerRadius > 0.0f) {
        PopulateRounded(list, r.min, r.size, c);
        return;
    }
    const Vec2 hi = r.max();
    list.AddQuad(Vertex(r.min, r.min, r.size, c), Vertex({hi.x, r.min.y}, r.min, r.size, c), Vertex(hi, r.min, r.size, c),
                 Vertex({r.min.x, hi.y}, r.min, r.size, c));
}

void Image::PopulateRounded(UiDrawList& list, Vec2 rmin, Vec2 rsize, const Color& c) const {
    constexpr int SEGMENTS = 6;
    // Capped at half the shorter side so that neighbouring corner circles cannot overlap: a 100 x
    // 40 panel asking for 30 gets 20.
    const float radius = std::min({cornerRadius, rsize.x * 0.5f, rsize.y * 0.5f});
    const Vec2 rmax = rmin + rsize;
    // The order (top right, top left, bottom left, bottom right) must match the quarter turns in
    // the loop, where corner 0 covers 0 to 90 degrees, corner 1 covers 90 to 180, and so on.
    const Vec2 centres[4] = {{rmax.x - radius, rmax.y - radius},
                             {rmin.x + radius, rmax.y - radius},
                             {rmin.x + radius, rmin.y + radius},
                             {rmax.x - radius, rmin.y + radius}};
    // The outline is convex, so a fan from the centre covers it.
    const UiDrawVertex centre = Vertex(rmin + rsize * 0.5f, rmin, rsize, c);
    UiDrawVertex first{}, previous{};
    bool havePrevious = false;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the arc are included, giving 7 points per corner. The straight sides need
        // no points of their own, as they arise from joining one arc's last point to the next
        // arc's first.
        for (int s = 0; s <= SEGMENTS; ++s) {
            const float a = (corner * 90.0f + 90.0f * s / SEGMENTS) * Mathf::DEG2RAD;
            const UiDrawVertex v = Vertex(centres[corner] + Vec2(std::cos(a), std::sin(a)) * radius, rmin, rsize, c);
            if (havePrevious)
                list.AddTriangle(centre, previous, v);
            else
                first = v;
            previous = v;
            havePrevious = true;
        }
    }
    // Closes the outline; without it the right side, between the last arc and the first, would
    // leave a gap.
    list.AddTriangle(centre, previous, first);
}

void Image::PopulateRadial(UiDrawList& list, Vec2 rmin, Vec2 rsize, const Color& c) const {
    const Vec2 centre = rmin + rsize * 0.5f;
    const Vec2 half = rsize * 0.5f;
    // Angles in degrees, counter-clockwise from +x; the origin says where the sweep starts.
    static constexpr float ORIGIN_ANGLE[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    const float start = ORIGIN_ANGLE[std::clamp(fillOrigin, 0, 3)];
    // Clockwise means decreasing angle: a quarter fill from the bottom starts at 270 and sweeps
    // -90, ending at 180, the left side.
    const float sweep = 360.0f * Mathf::Clamp01(fillAmount) * (fillClockwise ? -1.0f : 1.0f);
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    const Vec2 inner = half - Vec2(radius);
    // Casts a ray from the centre at this angle and returns where it leaves the shape. The nearer
    // of the vertical and horizontal sides wins, and 1e30 rules out a side the ray runs parallel
    // to.
    auto boundary = [&](float deg) {
        const float a = deg * Mathf::DEG2RAD;
        const Vec2 d{std::cos(a), std::sin(a)};
        const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        const Vec2 edge = d * std::min(tx, ty);
        if (radius <= 0.0f || std::fabs(edge.x) <= inner.x || std::fabs(edge.y) <= inner.y) return centre + edge;
        // In a rounded corner the ray leaves through the corner's circle.
        const Vec2 fromCircle = -Vec2(std::copysign(inner.x, edge.x), std::copysign(inner.y, edge.y));
        // Solves t * t + 2 * b * t + q = 0 for the distance t along the ray. The larger root is
        // the exit point, and the max keeps a rounding error from putting a negative number under
        // the root.
        const float b = glm::dot(fromCircle, d), q = glm::dot(fromCircle, fromCircle) - radius * radius;
        return centre + d * (-b + std::sqrt(std::max(b * b - q, 0.0f)));
    };
    // Between two corners the boundary is straight, so the wedge is exact with a point at every corner it passes.
    float cornerAngles[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 corner{i == 0 || i == 3 ? half.x : -half.x, i < 2 ? half.y : -half.y};
        cornerAngles[i] = std::atan2(corner.y, corner.x) * Mathf::RAD2DEG;
    }
    // Rounded corners are curved, so their wedge also steps every few degrees.
    constexpr float ROUND_STEP = 6.0f;
    // Room for the worst case: start, end, 4 corners and 59 steps below 360 make 65 of the 68
    // slots. A smaller ROUND_STEP enlarges the array with it.
    float stops[8 + static_cast<int>(360.0f / ROUND_STEP)];
    int n = 0;
    stops[n++] = 0.0f;
    for (float ca : cornerAngles) {
        // Degrees swept from the start before this corner is reached; adding 720 keeps the fmod
        // argument positive. On a square filled clockwise from 270, the corner at 45 lies at 225,
        // so it is used only when the sweep goes further than that.
        float offset = fillClockwise ? std::fmod(start - ca + 720.0f, 360.0f) : std::fmod(ca - start + 720.0f, 360.0f);
        if (offset > 0.0f && offset < std::fabs(sweep)) stops[n++] = offset;
    }
    if (radius > 0.0f)
        for (float step = ROUND_STEP; step < std::fabs(sweep); step += ROUND_STEP) stops[n++] = step;
    stops[n++] = std::fabs(sweep);
    // Corners and steps were added separately and must be in sweep order, or the triangles below
    // would overlap. An insertion sort suffices for so few entries.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && stops[j - 1] > stops[j]; --j) std::swap(stops[j - 1], stops[j]);
    const UiDrawVertex centreVertex = Vertex(centre, rmin, rsize, c);
    const float dir = fillClockwise ? -1.0f : 1.0f;
    for (int i = 0; i + 1 < n; ++i) {
        // A corner can coincide with a step or with the end, which would give a triangle without
        // area.
        if (stops[i + 1] - stops[i] <= 1e-4f) continue;
        list.AddTriangle(centreVertex, Vertex(boundary(start + dir * stops[i]), rmin, rsize, c),
                         Vertex(boundary(start + dir * stops[i + 1]), rmin, rsize, c));
    }
}

bool Image::AcceptsTouchAt(Vec2 screenPos) {
    if (!alphaHitTest || alphaMask.empty() || alphaWidth <= 0 || alphaHeight <= 0) return true;
    Vec2 local;
    if (!Rt().ScreenToLocal(screenPos, local)) return false;
    const RectTransform::LocalRect r = Rt().rect();
    const Vec2 t = (local - r.min) / r.size;
    // The clamp keeps a touch on the far edge inside the mask: with 64 columns, t.x = 1 gives 64
    // and becomes 63.
    const int x = std::clamp(static_cast<int>(t.x * alphaWidth), 0, alphaWidth - 1);
    const int y = std::clamp(static_cast<int>(t.y * alphaHeight), 0, alphaHeight - 1);
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(alphaWidth) + static_cast<size_t>(x);
    // A mask shorter than width times height rejects touches beyond its data instead of reading
    // past it. Even the faintest non-zero alpha counts as a hit.
    return index < alphaMask.size() && alphaMask[index] > 0;
}

}  // namespace zk

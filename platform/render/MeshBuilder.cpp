/*
 * Builds triangle meshes for basic solids, extruded outlines and text. The solids describe their
 * surface as positions with outward normals, mostly through AddGrid and AddCap, and finish with
 * FixWinding, which derives the triangle order from those normals. Extrude sorts contours into
 * solids and holes, raises walls along them, then fills the caps by cutting holes into the outer
 * outline with BridgeHoles and clipping ears in Triangulate. Text extrudes one glyph at a time and
 * merges the results with Append. No state is kept between calls: builders return a new mesh,
 * while Append and ComputeNormals change the one passed in.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace zk::Meshes {

namespace {

constexpr float TAU = 2.0f * Mathf::PI;

// Pushes to the three arrays together, so one index is valid in each of them, and returns that
// index.
uint32_t AddVertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

/// Turns every triangle so its face normal agrees with its vertex normals; builders then only need
/// correct normals, never a hand-checked vertex order.
void FixWinding(MeshData& m) {
    // Needs a normal for every indexed vertex. A triangle without area has a zero cross product
    // and keeps its order.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The three normals are summed so that a curved patch is judged by its average direction.
        // Swapping the last two corners reverses the face.
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

/// A grid of (columns + 1) × (rows + 1) vertices from a surface function, two triangles per cell.
template <typename Surface>
void AddGrid(MeshData& m, int columns, int rows, Surface&& surface) {
    // Indices start after the vertices already present, so several grids can share one mesh, as
    // the six faces of RoundedBox do.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            // Both parameters run from 0 to 1 inclusive, so a closed surface gets its seam
            // vertices twice, once with u = 0 and once with u = 1, and the texture does not run
            // backwards across the last cell. Columns and rows must be at least 1.
            const float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
            Vec3 p, n;
            surface(u, v, p, n);
            AddVertex(m, p, n, {u, v});
        }
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // With 2 columns the stride is 3, so the cell at row 1, column 0 has i0 = 3 and gives
            // the triangles 3, 4, 7 and 3, 7, 6.
            const uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            AddTriangle(m, i0, i0 + 1, i0 + stride + 1);
            AddTriangle(m, i0, i0 + stride + 1, i0 + stride);
        }
}

/// A flat disc cap at height y facing `up` (+1 or -1).
void AddCap(MeshData& m, float radius, float y, float up, int segments) {
    const Vec3 n(0, up, 0);
    // The cap has vertices of its own, even where it meets a side wall, so its flat normal is not
    // shared and the rim stays a hard edge.
    const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = TAU * static_cast<float>(s) / segments;
        AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) AddTriangle(m, centre, first + s, first + s + 1);
}

// The shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The unit
// square (0,0), (1,0), (1,1), (0,1) gives 1. An empty outline gives 0, as the loop never runs.
float SignedArea(const Outline& o) {
    float area = 0;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) area += o[j].x * o[i].y - o[i].x * o[j].y;
    return area * 0.5f;
}

bool PointInTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    auto cross = [](const Vec2& o, const Vec2& x, const Vec2& y) { return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x); };
    // Expects a, b, c counter-clockwise. Points exactly on an edge count as inside.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

bool PointInPolygon(const Vec2& p, const Outline& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Counts the edges crossed by a ray towards +x; an odd number means inside. The first test
        // skips horizontal edges, which keeps the division away from zero, and counts a corner
        // shared by two edges consistently.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

/// Whether segments pq and ab cross at a point inside both (touching ends do not count).
bool SegmentsCross(const Vec2& p, const Vec2& q, const Vec2& a, const Vec2& b) {
    auto side = [](const Vec2& o, const Vec2& x, const Vec2& y) { return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x); };
    const float d1 = side(p, q, a), d2 = side(p, q, b), d3 = side(a, b, p), d4 = side(a, b, q);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

/// Joins each hole (clockwise) to the outer outline (counter-clockwise) by a two-way cut, giving one
/// simple outline that ear clipping can fill: the usual way to triangulate a polygon with holes.
Outline BridgeHoles(Outline outer, std::vector<Outline> holes) {
    auto maxX = [](const Outline& o) {
        size_t best = 0;
        for (size_t i = 1; i < o.size(); ++i)
            if (o[i].x > o[best].x) best = i;
        return best;
    };
    // Holes go in from the rightmost to the leftmost, so a later hole can also be bridged to the
    // edge of one that was merged before it.
    std::sort(holes.begin(), holes.end(), [&](const Outline& a, const Outline& b) { return a[maxX(a)].x > b[maxX(b)].x; });
    for (size_t hi = 0; hi < holes.size(); ++hi) {
        const Outline& hole = holes[hi];
        const size_t mi = maxX(hole);
        const Vec2 m = hole[mi];
        size_t best = SIZE_MAX;
        float bestDist = 0;
        for (size_t pi = 0; pi < outer.size(); ++pi) {
            const Vec2 p = outer[pi];
            const float dist = glm::distance(p, m);
            // The distance test comes first because it is cheap; the crossing tests run only for a
            // point nearer than the best one so far.
            if (best != SIZE_MAX && dist >= bestDist) continue;
            bool blocked = false;
            for (size_t k = 0; k < outer.size() && !blocked; ++k)
                blocked = SegmentsCross(m, p, outer[k], outer[(k + 1) % outer.size()]);
            // Starts at the current hole, since the cut must not pass through it either. Holes
            // merged earlier are already tested as part of the outer outline.
            for (size_t h2 = hi; h2 < holes.size() && !blocked; ++h2)
                for (size_t k = 0; k < holes[h2].size() && !blocked; ++k)
                    blocked = SegmentsCross(m, p, holes[h2][k], holes[h2][(k + 1) % holes[h2].size()]);
            if (blocked) continue;
            best = pi;
            bestDist = dist;
        }
        if (best == SIZE_MAX) {
            Log::Warning("A hole of an outline could not be joined to it; it is filled.");
            continue;
        }
        Outline merged(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        // One step more than the hole has points, so the walk returns to its entry point; the next
        // insert then repeats the outer point. A square hole in a square outline gives 4 + 4 + 2 =
        // 10 points, with the cut walked once each way.
        for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(mi + k) % hole.size()]);
        merged.insert(merged.end(), outer.begin() + static_cast<std::ptrdiff_t>(best), outer.end());
        outer = std::move(merged);
    }
    return outer;
}

}  // namespace

MeshData Box(const Vec3& size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // The other two axes in cyclic order: for axis 1 (y) they are 2 (z) and 0 (x).
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            Vec3 n(0);
            n[axis] = sign;
            const uint32_t base = static_cast<uint32_t>(m.positions.size());
            for (int k = 0; k < 4; ++k) {
                // k walks round the face: (0,0), (1,0), (1,1), (0,1). Each face has its own four
                // vertices, so the box's edges stay sharp.
                const float u = (k == 1 || k == 2) ? 1.0f : 0.0f, v = k >= 2 ? 1.0f : 0.0f;
                Vec3 p;
                p[axis] = sign * h[axis];
                p[ua] = (u * 2 - 1) * h[ua];
                p[va] = (v * 2 - 1) * h[va];
                AddVertex(m, p, n, {u, v});
            }
            AddTriangle(m, base, base + 1, base + 2);
            AddTriangle(m, base, base + 2, base + 3);
        }
    FixWinding(m);
    return m;
}

MeshData RoundedBox(const Vec3& size, float radius, int cornerSegments) {
    const Vec3 half = size * 0.5f;
    // A radius above half the shortest side would make the inner box negative, so it is cut to
    // that half.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    if (radius <= 0) return Box(size);
    cornerSegments = std::max(1, cornerSegments);
    const Vec3 inner = half - Vec3(radius);
    // Grid coordinates along one axis: the rounded run, the flat middle, the rounded run back.
    auto coordinates = [&](int axis) {
        std::vector<float> c;
        for (int i = 0; i <= cornerSegments; ++i) {
            // The angle falls from 90 degrees to 0, taking the coordinate from the outer face to
            // the inner box. For a side of 2, radius 0.5 and one corner segment, the whole list is
            // -1, -0.5, 0.5, 1.
            const float a = Mathf::PI * 0.5f * (1.0f - static_cast<float>(i) / cornerSegments);
            c.push_back(-inner[axis] - radius * std::sin(a));
        }
        for (int i = cornerSegments; i >= 0; --i) {
            const float a = Mathf::PI * 0.5f * (1.0f - static_cast<float>(i) / cornerSegments);
            c.push_back(inner[axis] + radius * std::sin(a));
        }
        return c;
    };
    MeshData m;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const std::vector<float> us = coordinates(ua), vs = coordinates(va);
            const int cols = static_cast<int>(us.size()) - 1, rows = static_cast<int>(vs.size()) - 1;
            AddGrid(m, cols, rows, [&](float u, float v, Vec3& p, Vec3& n) {
                Vec3 q;
                q[axis] = sign * half[axis];
                // AddGrid passes u as column / cols; multiplying back and rounding recovers the
                // exact column despite float error.
                q[ua] = us[static_cast<size_t>(std::lround(u * cols))];
                q[va] = vs[static_cast<size_t>(std::lround(v * rows))];
                // The nearest point of the inner box is the centre of the rounding. In the flat
                // middle the offset from it runs along the face axis alone, so the normal is the
                // face's own; near edges and corners it tilts, and the point is pulled in to
                // exactly one radius from the core.
                const Vec3 core = glm::clamp(q, -inner, inner);
                Vec3 d = q - core;
                const float len = glm::length(d);
                n = len > 1e-6f ? d / len : Vec3(0);
                if (len <= 1e-6f) n[axis] = sign;
                p = core + n * radius;
            });
        }
    FixWinding(m);
    return m;
}

MeshData Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    MeshData m;
    const float h = height * 0.5f;
    AddGrid(m, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
        const float a = TAU * u;
        n = {std::cos(a), 0, std::sin(a)};
        p = {n.x * radius, -h + v * height, n.z * radius};
    });
    // The caps bring their own rim vertices, so the side keeps its radial normals and the caps
    // their vertical ones.
    AddCap(m, radius, h, 1, segments);
    AddCap(m, radius, -h, -1, segments);
    FixWinding(m);
    return m;
}

MeshData Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // The height includes both round ends: radius 0.5 and height 2 leave 0.5 of straight side
    // above and below the middle. When the height is below two radii this is 0 and the shape is a
    // plain sphere.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    MeshData m;
    // Two hemispheres sharing the equator rows; the gap between them is the straight side.
    AddGrid(m, segments, rings * 2 + 1, [&](float u, float v, Vec3& p, Vec3& n) {
        const int row = static_cast<int>(std::lround(v * (rings * 2 + 1)));
        const bool upper = row > rings;
        // The equator appears twice, once for each half. With rings = 2, rows 0 to 5 map to k = 0,
        // 1, 2, 2, 3, 4, and both rows with k = 2 lie at latitude 0, moved apart by the straight
        // part.
        const int k = upper ? row - 1 : row;
        const float lat = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(k) / (rings * 2);
        const float a = TAU * u;
        n = {std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a)};
        p = n * radius + Vec3(0, upper ? straight : -straight, 0);
    });
    FixWinding(m);
    return m;
}

MeshData Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    MeshData m;
    AddGrid(m, segments, rings, [&](float u, float v, Vec3& p, Vec3& n) {
        // Here rings counts the bands from pole to pole, while Capsule counts them for each
        // hemisphere. The first and last rows shrink to the poles.
        const float lat = -Mathf::PI * 0.5f + Mathf::PI * v, a = TAU * u;
        n = {std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a)};
        p = n * radius;
    });
    FixWinding(m);
    return m;
}

MeshData Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    MeshData m;
    AddGrid(m, majorSegments, minorSegments, [&](float u, float v, Vec3& p, Vec3& n) {
        const float a = TAU * u, b = TAU * v;
        const Vec3 ring(std::cos(a), 0, std::sin(a));
        // b turns around the tube: at 0 the normal points away from the torus axis, half a turn
        // later towards it. The major radius therefore reaches the middle of the tube, and the
        // outer edge lies at major plus minor radius.
        n = ring * std::cos(b) + Vec3(0, std::sin(b), 0);
        p = ring * majorRadius + n * minorRadius;
    });
    FixWinding(m);
    return m;
}

MeshData Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    MeshData m;
    const float h = height * 0.5f;
    // The upward part of the side's normal is radius / height, so with both equal to 1 it leans 45
    // degrees. The lower limit on the height avoids a division by zero.
    const float slope = radius / std::max(height, 1e-6f);
    AddGrid(m, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
        const float a = TAU * u;
        n = glm::normalize(Vec3(std::cos(a), slope, std::sin(a)));
        // At v = 1 the radius is 0, yet the tip keeps one vertex per column, each with the normal
        // of its own direction, because a single shared tip could hold only one.
        const float r = radius * (1.0f - v);
        p = {std::cos(a) * r, -h + v * height, std::sin(a) * r};
    });
    AddCap(m, radius, -h, -1, segments);
    FixWinding(m);
    return m;
}

MeshData Quad(const Vec2& size) {
    MeshData m;
    const Vec2 h = size * 0.5f;
    const Vec3 n(0, 0, -1);
    AddVertex(m, {-h.x, -h.y, 0}, n, {0, 0});
    AddVertex(m, {h.x, -h.y, 0}, n, {1, 0});
    AddVertex(m, {h.x, h.y, 0}, n, {1, 1});
    AddVertex(m, {-h.x, h.y, 0}, n, {0, 1});
    AddTriangle(m, 0, 1, 2);
    AddTriangle(m, 0, 2, 3);
    // The quad faces -z, but its corners are listed counter-clockwise as seen from +z, so this
    // call turns 0, 1, 2 into 0, 2, 1.
    FixWinding(m);
    return m;
}

std::vector<uint32_t> Triangulate(const Outline& outline) {
    std::vector<uint32_t> out;
    const size_t n = outline.size();
    if (n < 3) return out;
    std::vector<uint32_t> remaining(n);
    for (size_t i = 0; i < n; ++i) remaining[i] = static_cast<uint32_t>(i);
    // The corner test below assumes a counter-clockwise walk. Only the index list is reversed, so
    // the result still refers to the caller's points.
    if (SignedArea(outline) < 0) std::reverse(remaining.begin(), remaining.end());
    size_t guard = 0;
    // Each pass cuts off one ear, a corner whose triangle holds no other point, until a single
    // triangle is left. A full run over n points gives n - 2 triangles.
    while (remaining.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const size_t count = remaining.size();
            const uint32_t ia = remaining[(i + count - 1) % count], ib = remaining[i], ic = remaining[(i + 1) % count];
            const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
            // Points in line with their neighbours give 0 and are skipped too, as they would make
            // an empty triangle.
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex corner
            bool contains = false;
            for (uint32_t other : remaining)
                if (other != ia && other != ib && other != ic && outline[other] != a && outline[other] != b && outline[other] != c &&
                    PointInTriangle(outline[other], a, b, c)) {
                    contains = true;
                    break;
                }
            if (contains) continue;
            out.insert(out.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // With no ear left the list can no longer shrink, so the triangles found so far are kept
        // and the warning below is logged.
        if (!clipped) break;
    }
    if (remaining.size() == 3)
        out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    else
        Log::Warning("An outline of {} points crosses itself; part of it is left open.", n);
    return out;
}

MeshData Extrude(const Outline& outline, float depth) { return Extrude(std::vector<Outline>{outline}, depth); }

MeshData Extrude(const std::vector<Outline>& outlines, float depth) {
    MeshData m;
    const float h = depth * 0.5f;
    std::vector<Outline> contours;
    // Contours with fewer than three points or almost no area are dropped here, so the code below
    // can rely on a first point and a clear direction.
    for (const Outline& o : outlines)
        if (o.size() >= 3 && std::fabs(SignedArea(o)) > 1e-9f) contours.push_back(o);
    // A contour inside an odd number of others is a hole (font outlines nest like this).
    std::vector<int> nesting(contours.size(), 0);
    for (size_t i = 0; i < contours.size(); ++i)
        for (size_t j = 0; j < contours.size(); ++j)
            if (i != j && PointInPolygon(contours[i][0], contours[j])) ++nesting[i];
    for (size_t i = 0; i < contours.size(); ++i) {
        const bool hole = nesting[i] % 2 == 1;
        // Reverses a clockwise solid contour or a counter-clockwise hole, giving the directions
        // that the wall normals and BridgeHoles depend on.
        if ((SignedArea(contours[i]) < 0) != hole) std::reverse(contours[i].begin(), contours[i].end());
    }
    for (size_t i = 0; i < contours.size(); ++i) {
        const Outline& o = contours[i];
        // Walls: outer contours run counter-clockwise and holes clockwise, so (dy, -dx) faces out of the solid.
        float along = 0;
        for (size_t k = 0; k < o.size(); ++k) {
            const Vec2 a = o[k], b = o[(k + 1) % o.size()];
            const Vec2 d = b - a;
            const float len = glm::length(d);
            // Repeated points give an edge without length, which has no direction to divide out.
            if (len < 1e-7f) continue;
            // For a bottom edge from (0,0) to (1,0) this gives (0,-1), pointing down and away from
            // the solid above it.
            const Vec3 n(d.y / len, -d.x / len, 0);
            const uint32_t base = static_cast<uint32_t>(m.positions.size());
            // Every edge gets four vertices of its own, which keeps the corners sharp. The u
            // coordinate is the distance walked along the contour, while v goes from 0 to 1 across
            // the depth.
            AddVertex(m, {a.x, a.y, -h}, n, {along, 0});
            AddVertex(m, {b.x, b.y, -h}, n, {along + len, 0});
            AddVertex(m, {b.x, b.y, h}, n, {along + len, 1});
            AddVertex(m, {a.x, a.y, h}, n, {along, 1});
            AddTriangle(m, base, base + 1, base + 2);
            AddTriangle(m, base, base + 2, base + 3);
            along += len;
        }
        // A hole needs walls but no cap; it is cut out of the cap of the contour around it.
        if (nesting[i] % 2 == 1) continue;
        std::vector<Outline> holes;
        for (size_t j = 0; j < contours.size(); ++j)
            if (nesting[j] == nesting[i] + 1 && PointInPolygon(contours[j][0], o)) holes.push_back(contours[j]);
        const Outline cap = BridgeHoles(o, holes);
        Vec2 lo = o[0], hi = o[0];
        for (const Vec2& p : o) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Cap uvs stretch over the contour's bounding box; the lower limit keeps the division
        // valid.
        const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
        const std::vector<uint32_t> tris = Triangulate(cap);
        for (float side : {-1.0f, 1.0f}) {
            const uint32_t base = static_cast<uint32_t>(m.positions.size());
            for (const Vec2& p : cap) AddVertex(m, {p.x, p.y, side * h}, {0, 0, side}, (p - lo) / span);
            // Both caps use the same triangle order, which suits the +z side; FixWinding turns the
            // triangles of the other one.
            for (size_t k = 0; k + 2 < tris.size(); k += 3) AddTriangle(m, base + tris[k], base + tris[k + 1], base + tris[k + 2]);
        }
    }
    FixWinding(m);
    return m;
}

MeshData Text(std::u32string_view text, const GlyphOutlineSource& glyphs, float size, float depth) {
    MeshData m;
    if (!glyphs) {
        Log::Warning("A text mesh needs a glyph outline source; nothing is built.");
        return m;
    }
    float pen = 0;
    for (char32_t ch : text) {
        const GlyphOutline g = glyphs(ch);
        // A glyph without contours, such as a space, adds no geometry but still moves the pen.
        if (!g.contours.empty()) {
            std::vector<Outline> scaled = g.contours;
            for (Outline& o : scaled)
                for (Vec2& p : o) p = Vec2(pen + p.x * size, p.y * size);
            Append(m, Extrude(scaled, depth));
        }
        pen += g.advance * size;
    }
    // Centres the text by its total advance, not by the visible shapes. Three glyphs of advance
    // 0.5 at size 2 end at pen = 3, so every point moves left by 1.5.
    for (Vec3& p : m.positions) p.x -= pen * 0.5f;
    return m;
}

void Append(MeshData& into, const MeshData& part, const Mat4& matrix) {
    const uint32_t base = static_cast<uint32_t>(into.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by 2
    // turns the normal (1,1,0) into (0.5,1,0), still at right angles to the surface direction
    // (1,-1,0), which has become (2,-1,0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
    const bool mirrored = glm::determinant(glm::mat3(matrix)) < 0;
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(Vec3(matrix * Vec4(part.positions[i], 1.0f)));
        // Missing normals and uvs are filled in so that the arrays stay as long as the positions.
        const Vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : Vec3(0, 1, 0);
        // A zero normal is kept as it is, since normalizing it would divide by zero.
        into.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : n);
        into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0));
    }
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        // A mirroring matrix turns the triangles inside out unless two corners swap.
        into.indices.push_back(base + part.indices[i]);
        into.indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        into.indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

void ComputeNormals(MeshData& mesh) {
    // Existing normals are discarded. Unlike FixWinding, this trusts the triangle order and
    // derives the normals from it.
    mesh.normals.assign(mesh.positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // A triangle with an index beyond the positions is left out of the sums.
        if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
        const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // The cross product is as long as twice the triangle's area, so larger faces weigh more.
        // Vertices shared by index are smoothed, while separate vertices at the same place keep
        // their hard edge.
        mesh.normals[a] += face;
        mesh.normals[b] += face;
        mesh.normals[c] += face;
    }
    // Vertices that no triangle uses, or whose faces cancel out, have no direction and point up.
    for (Vec3& n : mesh.normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0);
}

}  // namespace zk::Meshes

#pragma once
#include "platform/core/MeshData.h"

#include <functional>
#include <string_view>
#include <vector>

namespace zk {

/// A closed 2D outline, counter-clockwise, without repeating its first point.
using Outline = std::vector<Vec2>;

/// The outlines of one glyph in font units of 1 (the em square), and how far the pen moves after it.
struct GlyphOutline {
    std::vector<Outline> contours;
    float advance = 0.6f;
};
/// Supplies glyph outlines (the UI kit's font code can provide one); an empty glyph draws nothing.
using GlyphOutlineSource = std::function<GlyphOutline(char32_t codepoint)>;

/// Procedural meshes centred on the origin, y up, normals pointing outward (each triangle's
/// cross(b - a, c - a) points out), uvs in [0, 1].
namespace Meshes {

MeshData Box(const Vec3& size = Vec3(1));
/// A box whose edges are rounded with `radius` (clamped to half the smallest side).
MeshData RoundedBox(const Vec3& size, float radius, int cornerSegments = 3);
/// Along y, height `height`, capped.
MeshData Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// Along y; `height` includes both hemispheres.
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// In the xz plane around y.
MeshData Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 32, int minorSegments = 12);
/// Base at y = -height/2, apex at +height/2.
MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// In the xy plane facing -z (towards a default camera looking along +z).
MeshData Quad(const Vec2& size = Vec2(1));
/// Extrudes a simple outline (in the xy plane) along z from -depth/2 to +depth/2, capped at both ends.
MeshData Extrude(const Outline& outline, float depth);
/// Extrudes several outlines into one mesh; an outline inside another is a hole (as in glyphs such
/// as "O" and "8"), whatever its direction.
MeshData Extrude(const std::vector<Outline>& outlines, float depth);
/// Text as extruded glyphs laid left to right from the origin, `size` units per em, centred on x.
MeshData Text(std::u32string_view text, const GlyphOutlineSource& glyphs, float size, float depth);

/// Appends `part`, moved by `matrix`, to `into` (normals are turned with it).
void Append(MeshData& into, const MeshData& part, const Mat4& matrix = Mat4(1.0f));
/// Face normals averaged per vertex (shared vertices give smooth shading).
void ComputeNormals(MeshData& mesh);
/// Triangulates a simple polygon by ear clipping; indices into `outline`, wound counter-clockwise.
std::vector<uint32_t> Triangulate(const Outline& outline);

}  // namespace Meshes

}  // namespace zk

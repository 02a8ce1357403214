/*
 * Checks generated meshes by geometry instead of by stored vertex lists. Most shapes are rows in a
 * parameter table: one test builds each, checks its index and normal arrays, then compares its
 * enclosed volume and its extent with values worked out by hand. The signed volume is the main
 * tool, since a mesh turned inside out gives a negative result. The remaining tests cover
 * outlines, triangulation, text layout, mirrored appends and the repair of faulty mesh data.
 */
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace zk {
namespace {

constexpr float PI = Mathf::PI;

/// Volume by the divergence theorem: positive only when every triangle faces outward.
float SignedVolume(const MeshData& m) {
    // Summed in double, because many small terms of either sign are added up before the result is
    // narrowed.
    double v = 0;
    // Writing the bound as i + 2 < size keeps an empty or short index list from wrapping around,
    // as size - 2 would in unsigned arithmetic.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        // Each triangle spans a tetrahedron with the origin, negative if it winds the other way.
        // For a centred unit cube each face adds 1 * 0.5 / 3, and six of them give 1.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// One row of the shape table. The mesh is held as a function, so it is built inside the test that
// uses it and not while the tests are being registered.
struct ClosedShape {
    std::string name;
    std::function<MeshData()> build;
    float volume;
    Vec3 size;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the raw bytes of the struct.
void PrintTo(const ClosedShape& shape, std::ostream* os) { *os << shape.name; }

class ClosedShapes : public ::testing::TestWithParam<ClosedShape> {};

TEST_P(ClosedShapes, AreWellFormedFaceOutwardAndHaveTheirVolumeAndSize) {
    const ClosedShape& shape = GetParam();
    const MeshData m = shape.build();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    // Fatal on purpose: the loops below index positions and normals with these values, so a bad
    // index has to end the test here.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
    // Each triangle agrees with its own vertex normals (flat and smooth shading both look right).
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        const Vec3 face = glm::cross(b - a, c - a);
        // A triangle with almost no area has no dependable direction, so it is left out of the
        // comparison.
        if (glm::length(face) < 1e-7f) continue;
        EXPECT_GE(glm::dot(face, m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]]), 0.0f)
            << "triangle " << i / 3;
    }
    // Flat facets hold slightly less than the curve they stand for: a regular 64-gon inside a
    // circle covers about 99.8 percent of it. The 4 percent allowance also takes in the coarser
    // rounded box.
    EXPECT_NEAR(SignedVolume(m), shape.volume, shape.volume * 0.04f);
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, shape.size.x, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, shape.size.y, 1e-3f);
    EXPECT_NEAR(hi.z - lo.z, shape.size.z, 1e-3f);
    EXPECT_NEAR((hi.y + lo.y) * 0.5f, 0.0f, 1e-3f) << "centred on the origin";
}

const float R = 0.5f;
// Volumes are the exact formulas of the smooth shapes. The capsule's height of 3 includes both
// caps, so its straight part is 3 - 2 * 0.5 = 2; the torus measures 2 * (1 + 0.25) = 2.5 across.
// The last argument turns each row's name into the test name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Meshes, ClosedShapes,
    ::testing::Values(
        ClosedShape{"Box",
                    [] {
                        return Meshes::Box({2, 3, 4});
                    },
                    24.0f,
                    {2, 3, 4}},
        // A rounded box is its inner box grown by a sphere: box, slabs, quarter-cylinder edges, corner spheres.
        ClosedShape{"RoundedBox",
                    [] {
                        // The inner box has side 2 - 2 * 0.5 = 1. Six slabs add 3, twelve quarter
                        // edges make three whole cylinders of length 1, and eight corners make one
                        // sphere of radius 0.5.
                        return Meshes::RoundedBox({2, 2, 2}, 0.5f, 6);
                    },
                    1.0f + 2.0f * 0.5f * 3.0f + PI * 0.25f * 3.0f + 4.0f / 3.0f * PI * 0.125f,
                    {2, 2, 2}},
        ClosedShape{"Cylinder", [] { return Meshes::Cylinder(R, 2.0f, 64); }, PI* R* R * 2.0f, {1, 2, 1}},
        ClosedShape{
            "Capsule", [] { return Meshes::Capsule(R, 3.0f, 48, 16); }, PI* R* R * 2.0f + 4.0f / 3.0f * PI* R* R* R, {1, 3, 1}},
        ClosedShape{"Sphere", [] { return Meshes::Sphere(1.0f, 64, 32); }, 4.0f / 3.0f * PI, {2, 2, 2}},
        ClosedShape{"Torus", [] { return Meshes::Torus(1.0f, 0.25f, 64, 24); }, 2.0f * PI* PI * 0.0625f, {2.5f, 0.5f, 2.5f}},
        ClosedShape{"Cone", [] { return Meshes::Cone(1.0f, 3.0f, 64); }, PI * 3.0f / 3.0f, {2, 3, 2}},
        ClosedShape{"ExtrudedLShape",
                    [] {
                        // A 2x2 square without one 1x1 corner has area 3; the point at the origin
                        // is the reflex corner.
                        return Meshes::Extrude(Outline{{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}}, 0.5f);
                    },
                    3.0f * 0.5f,
                    {2, 2, 0.5f}},
        // Holes are found by nesting, whichever way their outlines run.
        ClosedShape{"ExtrudedFrameWithTwoHoles",
                    [] {
                        // The outer outline covers 4 * 2 = 8 and each hole 1. The first hole runs
                        // counter-clockwise and the second clockwise, so direction alone cannot
                        // mark them as holes.
                        return Meshes::Extrude({Outline{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}},
                                                Outline{{-1.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {-1.5f, 0.5f}},
                                                Outline{{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, -0.5f}, {0.5f, -0.5f}}},
                                               0.5f);
                    },
                    (8.0f - 2.0f) * 0.5f,
                    {4, 2, 0.5f}}),
    [](const auto& shapeInfo) { return shapeInfo.param.name; });

TEST(MeshBuilder, ExtrusionAcceptsClockwiseOutlines) {
    const Outline square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The outline runs clockwise. Had its direction been carried into the mesh, the volume would
    // come out as -2.
    EXPECT_NEAR(SignedVolume(Meshes::Extrude(square, 2.0f)), 2.0f, 1e-4f);
}

TEST(MeshBuilder, TriangulationOfAConcaveOutlineCoversExactlyItsArea) {
    // A star: half its corners are reflex, which naive fan triangulation gets wrong.
    Outline star;
    for (int i = 0; i < 10; ++i) {
        // Points step by 36 degrees, odd ones on radius 1 and even ones on 0.4.
        const float a = i * PI / 5.0f, r = i % 2 == 0 ? 1.0f : 0.4f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    float polygonArea = 0;
    // Shoelace sum: j trails i by one and starts at the last point, which closes the outline.
    for (size_t i = 0, j = star.size() - 1; i < star.size(); j = i++)
        polygonArea += (star[j].x * star[i].y - star[i].x * star[j].y) * 0.5f;
    const std::vector<uint32_t> tris = Meshes::Triangulate(star);
    // A simple polygon of n points splits into n - 2 triangles, here 8 with 24 indices.
    ASSERT_EQ(tris.size(), (star.size() - 2) * 3);
    float sum = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vec2 a = star[tris[i]], b = star[tris[i + 1]], c = star[tris[i + 2]];
        const float area = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        EXPECT_GT(area, 0.0f) << "every triangle winds counter-clockwise";
        sum += area;
    }
    // Since each area had to be positive, no backward triangle can cancel an extra one in this
    // sum.
    EXPECT_NEAR(sum, polygonArea, 1e-4f);
}

TEST(MeshBuilder, QuadFacesTheDefaultCameraAlongMinusZ) {
    const MeshData q = Meshes::Quad({2, 1});
    // The cross product of two edges from the first corner gives the side the index order faces,
    // checked apart from the stored normals below.
    const Vec3 face = glm::cross(q.positions[q.indices[1]] - q.positions[q.indices[0]],
                                 q.positions[q.indices[2]] - q.positions[q.indices[0]]);
    EXPECT_LT(face.z, 0.0f);
    for (const Vec3& n : q.normals) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(MeshBuilder, TextLaysGlyphsLeftToRightCentredAndSkipsBlanks) {
    const GlyphOutlineSource squares = [](char32_t c) {
        GlyphOutline g;
        g.advance = 1.0f;
        if (c != U' ') g.contours.push_back({{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}});
        return g;
    };
    const MeshData m = Meshes::Text(U"A B", squares, 2.0f, 0.1f);
    EXPECT_NEAR(SignedVolume(m), 2 * (1.0f * 2.0f) * 0.1f, 1e-4f);
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    // Centring goes by the advances, 3 * 2 = 6, so the line starts at -3. B starts at -3 + 4 = 1
    // and its ink ends at 2, short of the line's end at 3.
    EXPECT_NEAR(lo.x, -3.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 2.0f, 1e-4f);
    EXPECT_TRUE(Meshes::Text(U"A", nullptr, 1, 1).positions.empty());
}

TEST(MeshTest, BrokenTrianglesAreLeftOutAndMissingNormalsAreMade) {
    MeshData d = Meshes::Quad();
    d.normals.clear();
    // Ten indices now: the quad's six, a triangle naming vertex 99, and a single leftover. Both
    // faults are dropped under one log line.
    d.indices.insert(d.indices.end(), {0, 1, 99, 2});  // one triangle past the vertices and a stray index
    LogCapture log;
    const Mesh mesh(std::move(d));
    EXPECT_EQ(mesh.indexCount(), 6u);
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(mesh.data().normals.size(), 4u);
    EXPECT_NEAR(mesh.data().normals[0].z, -1.0f, 1e-5f);
    EXPECT_EQ(mesh.bounds().size(), Vec3(1, 1, 0));
}

TEST(MeshBuilder, AppendWithAMirroringMatrixKeepsTrianglesFacingOut) {
    MeshData m;
    // Scaling x by -1 reverses the winding of each triangle, so Append has to turn the index order
    // back; otherwise the volume would be -1.
    Meshes::Append(m, Meshes::Box(Vec3(1)), glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    EXPECT_NEAR(SignedVolume(m), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace zk

/*
 * Builds the shapes and materials that the table's pieces share, once, and hands them out as a
 * read-only set. Most shapes have a fixed size and are scaled by whoever places them, while the
 * ball is made at its real radius. Flipper stands apart: it returns raw mesh data for one given
 * size and touches no shared state.
 */
#include "pinball/table/PinballModels.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace zk {

std::shared_ptr<const PinballModels> PinballModels::Make(float ballRadius) {
    auto m = std::make_shared<PinballModels>();
    // Kept beside the mesh because PinballController::DressBall sizes the character from it.
    m->ballRadius = ballRadius;
    m->ball = Mesh::Create(Meshes::Sphere(ballRadius, 24, 16));
    m->unitBox = Mesh::Create(Meshes::RoundedBox(Vec3(1), 0.08f, 2));
    m->unitCylinder = Mesh::Create(Meshes::Cylinder(0.5f, 1.0f, 28));
    m->ring = Mesh::Create(Meshes::Torus(1.0f, 0.09f, 36, 10));
    m->fillDisc = Mesh::Create(Meshes::Cylinder(1.0f, 0.04f, 28));
    m->coinIcon = Mesh::Create(Meshes::Cylinder(0.5f, 0.18f, 20));
    m->characterIcon = Mesh::Create(Meshes::Sphere(0.5f, 16, 12));
    m->skinIcon = Mesh::Create(Meshes::RoundedBox(Vec3(0.8f), 0.15f, 2));
    m->accessoryIcon = Mesh::Create(Meshes::Cone(0.5f, 0.9f, 16));
    m->trackIcon = Mesh::Create(Meshes::Torus(0.4f, 0.14f, 20, 8));
    m->ballMaterial = Material::Create("Standard", Color(0.86f, 0.88f, 0.94f));
    m->bubbleMaterial = Material::Create("Standard", Color(0.75f, 0.9f, 1.0f, 0.35f));
    // The colour's alpha of 0.35 needs blending for the character inside to show through.
    m->bubbleMaterial->blendMode = BlendMode::Transparent;
    m->bumperMaterial = Material::Create("Standard", Color(0.16f, 0.17f, 0.22f));
    m->fillMaterial = Material::Create("Mobile/Emissive", Color(1.0f, 0.95f, 0.7f));
    m->postMaterial = Material::Create("Mobile/Emissive", Color(0.95f, 0.95f, 1.0f));
    m->flipperMaterial = Material::Create("Standard", Color(0.95f, 0.96f, 1.0f));
    m->metalMaterial = Material::Create("Standard", Color(0.6f, 0.63f, 0.7f));
    return m;
}

std::shared_ptr<Mesh> PinballModels::IconFor(RewardType type) const {
    switch (type) {
        case RewardType::Currency: return coinIcon;
        case RewardType::Character: return characterIcon;
        case RewardType::Skin: return skinIcon;
        case RewardType::Accessory: return accessoryIcon;
        case RewardType::Track: return trackIcon;
        default: return characterIcon;
    }
}

MeshData PinballModels::Flipper(float length, float baseRadius, float tipRadius, float depth) {
    // Two circles joined by their outer tangents, which touch both circles at the angles ±theta: a convex teardrop.
    const float d = std::max(length - tipRadius, 1e-3f);
    // For length 1.2, base radius 0.7 and tip radius 0.2, d is 1 and the cosine 0.5, so theta is
    // 60 degrees. The clamp keeps acos defined when the radii differ by more than d.
    const float theta = std::acos(std::clamp((baseRadius - tipRadius) / d, -1.0f, 1.0f));
    Outline outline;
    constexpr int ARC = 10;
    // The tip arc runs from -theta to theta; in the example its furthest point is 1 + 0.2 = 1.2,
    // the full length.
    for (int i = 0; i <= ARC; ++i) {
        const float a = -theta + 2.0f * theta * static_cast<float>(i) / ARC;
        outline.emplace_back(d + tipRadius * std::cos(a), tipRadius * std::sin(a));
    }
    // The base arc carries on from theta round the back to 360 degrees minus theta, here 60 to
    // 300. Both arcs run counterclockwise, so the outline closes without crossing itself.
    for (int i = 0; i <= ARC; ++i) {
        const float a = theta + (2.0f * Mathf::PI - 2.0f * theta) * static_cast<float>(i) / ARC;
        outline.emplace_back(baseRadius * std::cos(a), baseRadius * std::sin(a));
    }
    return Meshes::Extrude(outline, depth);
}

}  // namespace zk

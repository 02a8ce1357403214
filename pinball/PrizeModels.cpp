/*
 * Generates the prize panel's looks in code, without loading any asset. The coin is two shapes
 * merged into one mesh, the gift box is a small hierarchy of separate parts, and the record
 * picture is painted pixel by pixel in layers. Nothing is cached or shared between calls, so a
 * caller that needs a look again should keep what it got.
 */
#include "pinball/PrizeModels.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <cmath>

namespace zk::PrizeModels {

namespace {

// The mesh is moved into the new part, while the material is only shared by pointer: body and lid
// of the box use one material, so a change to it shows on both.
GameObject* Part(GameObject& parent, const char* name, MeshData mesh, std::shared_ptr<Material> material, Vec3 at) {
    GameObject* part = parent.AddChild(name);
    part->AddComponent<MeshRenderer>(Mesh::Create(std::move(mesh)), std::move(material));
    part->transform().SetLocalPosition(at);
    return part;
}

}  // namespace

std::shared_ptr<Mesh> CoinMesh() {
    MeshData coin;
    // A quarter turn about x carries the y axis onto z. Both shapes use this same matrix, which
    // keeps the rim concentric with the disc.
    const Mat4 upright = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    Meshes::Append(coin, Meshes::Cylinder(0.5f, 0.12f, 40), upright);
    // A raised rim on both faces so the coin reads as a coin when it turns edge-on.
    Meshes::Append(coin, Meshes::Torus(0.46f, 0.045f, 40, 8), upright);
    return Mesh::Create(std::move(coin));
}

std::array<std::shared_ptr<Material>, 4> CoinMaterials() {
    const std::array<Color, 4> colors{Color(0.19f, 0.78f, 0.0f), Color(1.0f, 0.78f, 0.02f), Color(0.93f, 0.0f, 0.01f),
                                      Color(0.55f, 0.85f, 1.0f)};
    // The order is a contract: callers pick a look by index, and 3 is the universal coin.
    std::array<std::shared_ptr<Material>, 4> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        out[i] = Material::Create("Standard", colors[i]);
        // A faint glow of the coin's own hue keeps it from going black on its unlit side; yellow's
        // green channel, for instance, emits 0.78 * 0.35 = 0.273.
        out[i]->SetColor("_EmissionColor", colors[i] * 0.35f);
    }
    return out;
}

GameObject* BuildPrizeBox(GameObject& parent, Color ribbon) {
    GameObject* box = parent.AddChild("Prize Box");
    auto body = Material::Create("Standard", Color(0.92f, 0.93f, 0.97f));
    auto band = Material::Create("Standard", ribbon);
    band->SetColor("_EmissionColor", ribbon * 0.3f);
    Part(*box, "Box", Meshes::RoundedBox(Vec3(0.8f, 0.65f, 0.8f), 0.05f), body, Vec3(0, -0.1f, 0));
    Part(*box, "Lid", Meshes::RoundedBox(Vec3(0.9f, 0.18f, 0.9f), 0.04f), body, Vec3(0, 0.3f, 0));
    // The band is slightly larger than what it wraps, so that no faces coincide and flicker: 0.92
    // against the lid's 0.9 across, and up to 0.43 where the lid ends at 0.39.
    Part(*box, "Ribbon Across", Meshes::Box(Vec3(0.92f, 0.86f, 0.16f)), band, Vec3(0, 0.0f, 0));
    Part(*box, "Ribbon Along", Meshes::Box(Vec3(0.16f, 0.86f, 0.92f)), band, Vec3(0, 0.0f, 0));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* loop = Part(*box, side < 0 ? "Bow Left" : "Bow Right", Meshes::Torus(0.12f, 0.04f, 20, 8), band,
                                Vec3(side * 0.12f, 0.46f, 0));
        loop->transform().SetLocalEulerAngles(Vec3(0, 0, side * 30.0f));
    }
    return box;
}

std::shared_ptr<Texture> TrackSprite() {
    constexpr int SIZE = 128;
    auto texture = Texture::Create(SIZE, SIZE);
    const float c = (SIZE - 1) * 0.5f;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
            // Distance from the centre as a fraction of the disc: 1 at the middle of an edge,
            // about 1.41 in the corners, which therefore stay transparent.
            const float r = std::sqrt(dx * dx + dy * dy) / c;
            Color px(0, 0, 0, 0);
            if (r <= 1.0f) {
                // Grooves as faint rings on black vinyl, a coloured label in the middle and a spindle hole.
                const float groove = 0.08f + 0.05f * (std::sin(r * 90.0f) * 0.5f + 0.5f);
                px = Color(groove, groove, groove + 0.02f, 1);
                // Later tests override earlier ones, so the hole must come after the label. With c
                // = 63.5 the label reaches about 23 pixels out and the hole about 3.
                if (r < 0.36f) px = Color(1.0f, 0.75f, 0.0f, 1);
                if (r < 0.05f) px = Color(0, 0, 0, 0);
            }
            texture->SetPixel(x, y, px);
        }
    }
    // A white eighth note on the label.
    const auto disc = [&](float cx, float cy, float rad) {
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
                // Weighting dx by 0.7 widens the disc into an oval note head: radius 6 gives about
                // 7.2 pixels sideways and 6 vertically.
                if (dx * dx * 0.7f + dy * dy <= rad * rad) texture->SetPixel(x, y, Color::White());
            }
    };
    disc(c - 6, c - 9, 6);
    // The stem fills columns 63 to 65 and rows 54 to 78, starting inside the head so the two join.
    // It is painted last and so covers part of the spindle hole.
    for (int y = static_cast<int>(c - 9); y < static_cast<int>(c + 16); ++y)
        for (int x = static_cast<int>(c); x < static_cast<int>(c + 3); ++x) texture->SetPixel(x, y, Color::White());
    for (int y = static_cast<int>(c + 10); y < static_cast<int>(c + 16); ++y)
        for (int x = static_cast<int>(c + 3); x < static_cast<int>(c + 11); ++x) texture->SetPixel(x, y, Color::White());
    return texture;
}

}  // namespace zk::PrizeModels

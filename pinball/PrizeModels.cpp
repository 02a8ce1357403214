/*
 * Makes the prize panel's looks in code, from basic shapes, colours and a drawn disc. Some
 * functions return shared resources that the caller puts on its own objects; the box builder
 * instead hangs a finished group of objects under the parent it is given. No state is kept here
 * between calls.
 */
#include "pinball/PrizeModels.h"

#include "customisation/IconMaker.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <cmath>

namespace zk::PrizeModels {

namespace {

// The mesh data is moved into a new mesh, while the material stays shared, so parts given the same
// one change colour together.
GameObject* Part(GameObject& parent, const char* name, MeshData mesh, std::shared_ptr<Material> material, Vec3 at) {
    GameObject* part = parent.AddChild(name);
    part->AddComponent<MeshRenderer>(Mesh::Create(std::move(mesh)), std::move(material));
    part->transform().SetLocalPosition(at);
    return part;
}

}  // namespace

std::shared_ptr<Mesh> CoinMesh() {
    MeshData coin;
    // A quarter turn about x carries the y axis onto z. Disc and rim take the same matrix, which
    // keeps them concentric.
    const Mat4 upright = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    Meshes::Append(coin, Meshes::Cylinder(0.5f, 0.12f, 40), upright);
    // A raised rim on both faces so the coin reads as a coin when it turns edge-on.
    Meshes::Append(coin, Meshes::Torus(0.46f, 0.045f, 40, 8), upright);
    return Mesh::Create(std::move(coin));
}

std::array<std::shared_ptr<Material>, 4> CoinMaterials() {
    // The order is a contract: the panel picks its first coin look by index 3.
    const std::array<Color, 4> colors{Color(0.19f, 0.78f, 0.0f), Color(1.0f, 0.78f, 0.02f), Color(0.93f, 0.0f, 0.01f),
                                      Color(0.55f, 0.85f, 1.0f)};
    std::array<std::shared_ptr<Material>, 4> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        out[i] = Material::Create("Standard", colors[i]);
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
    // The bands are 0.92 long against the lid's 0.9, so they stand just proud of its sides instead
    // of flickering in the same plane.
    Part(*box, "Ribbon Across", Meshes::Box(Vec3(0.92f, 0.86f, 0.16f)), band, Vec3(0, 0.0f, 0));
    Part(*box, "Ribbon Along", Meshes::Box(Vec3(0.16f, 0.86f, 0.92f)), band, Vec3(0, 0.0f, 0));
    for (float side : {-1.0f, 1.0f}) {
        GameObject* loop = Part(*box, side < 0 ? "Bow Left" : "Bow Right", Meshes::Torus(0.12f, 0.04f, 20, 8), band,
                                Vec3(side * 0.12f, 0.46f, 0));
        // The sign mirrors the loops: the left one sits at x -0.12 turned by -30 degrees, the
        // right one at 0.12 turned by 30.
        loop->transform().SetLocalEulerAngles(Vec3(0, 0, side * 30.0f));
    }
    return box;
}

std::shared_ptr<Texture> TrackSprite() {
    // The same record the track icons show, with the reveal's golden label.
    return IconMaker::TrackDisc(Color(1.0f, 0.75f, 0.0f, 1.0f), 128);
}

}  // namespace zk::PrizeModels

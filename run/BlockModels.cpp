/*
 * Turns a shape and a size into a drawable model on a game object. Both AddModel overloads get
 * their mesh from SharedMesh, which builds one only when no live mesh of that exact shape and size
 * exists. The colour overload also adds a ModelLook, applied once its colour and renderer are set,
 * while the material overload leaves colouring to the caller. AddPart puts the colour overload on
 * a new child.
 */
#include "run/BlockModels.h"

#include "customisation/CharacterLooks.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "run/BlockLook.h"
#include "run/ModelLook.h"

#include <glm/gtc/matrix_transform.hpp>

#include <map>
#include <tuple>

namespace zk {

namespace {

MeshData Scaled(const MeshData& unit, Vec3 size) {
    MeshData out;
    Meshes::Append(out, unit, glm::scale(Mat4(1.0f), size));
    return out;
}

MeshData BuildMesh(ModelShape shape, Vec3 size) {
    switch (shape) {
        case ModelShape::Box: return Meshes::Box(size);
        // The rounding is a quarter of the thinnest side, so it fits every side: 2.0 x 0.5 x 0.5
        // gives 0.125.
        case ModelShape::RoundedBox: return Meshes::RoundedBox(size, 0.25f * std::min({size.x, size.y, size.z}), 2);
        // The unit shapes have radius 0.5 and height 1, so scaling by size makes size the full
        // extent along each axis.
        case ModelShape::Cylinder: return Scaled(Meshes::Cylinder(0.5f, 1.0f, 16), size);
        case ModelShape::Sphere: return Scaled(Meshes::Sphere(0.5f, 16, 10), size);
        case ModelShape::Disc: {
            // A cylinder turned to face the camera: its axis along z.
            MeshData out;
            // The rotation applies first, so size.z sets the thickness and size.x and size.y the
            // face.
            Meshes::Append(out, Meshes::Cylinder(0.5f, 1.0f, 20),
                           glm::scale(Mat4(1.0f), size) * glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0)));
            return out;
        }
        case ModelShape::Cone: return Scaled(Meshes::Cone(0.5f, 1.0f, 12), size);
        case ModelShape::Torus: {
            // size.y is the tube's thickness and size.x the outer diameter; size.z is not read.
            // For (0.6, 0.12, 0.6) the tube radius is 0.06 and the ring radius 0.24.
            const float minor = size.y * 0.5f;
            return Meshes::Torus(std::max(size.x * 0.5f - minor, minor), minor, 20, 8);
        }
    }
    return Meshes::Box(size);
}

// Blocks of one kind share meshes and materials, so a pool of them draws in a few instanced calls. The
// caches hold weak references: the models own them, so they go with their scene (and its GPU context)
// instead of outliving the renderer at exit.
std::shared_ptr<Mesh> SharedMesh(ModelShape shape, Vec3 size) {
    static std::map<std::tuple<int, float, float, float>, std::weak_ptr<Mesh>> meshes;
    // A new key inserts an empty weak pointer, so a first request and an expired mesh take the
    // same rebuilding path below.
    auto& cached = meshes[{static_cast<int>(shape), size.x, size.y, size.z}];
    std::shared_ptr<Mesh> mesh = cached.lock();
    if (!mesh) {
        mesh = Mesh::Create(BuildMesh(shape, size));
        cached = mesh;
    }
    return mesh;
}

}  // namespace

void AddModel(GameObject& object, ModelShape shape, Vec3 size, Color color) {
    auto* look = object.AddComponent<ModelLook>();
    look->SetBaseColor(color);
    look->renderer = object.AddComponent<MeshRenderer>(SharedMesh(shape, size), nullptr);
    look->Apply();
}

void AddModel(GameObject& object, ModelShape shape, Vec3 size, std::shared_ptr<Material> material) {
    object.AddComponent<MeshRenderer>(SharedMesh(shape, size), std::move(material));
}

GameObject* AddBurst(GameObject& parent, std::string name, std::string_view effect) {
    GameObject* burst = parent.AddChild(std::move(name));
    CharacterLooks::Shared().BuildParticles(effect, *burst, true);
    return burst;
}

GameObject* AddPart(GameObject& parent, std::string name, Vec3 localPos, ModelShape shape, Vec3 size, Color color,
                    std::string_view tag) {
    GameObject* part = parent.AddChild(std::move(name));
    part->transform().SetLocalPosition(localPos);
    AddModel(*part, shape, size, color);
    if (!tag.empty()) {
        part->SetTag(std::string(tag));
        part->AddComponent<BoxCollider>()->SetSize(size);
    }
    return part;
}

}  // namespace zk

/*
 * Builds each soft shadow as a child object that draws a textured quad. AddUnder and AddBehind
 * pick an offset and a rotation and hand them to one helper, which places the child and gives it a
 * renderer. Texture, material and mesh are made on first use and then kept, so changing one of
 * them changes every shadow.
 */
#include "platform/render/BlobShadow.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zk {

namespace {

// Gap between quad and surface in the parent's local units; in the same plane the two would
// flicker from depth fighting.
constexpr float LIFT = 0.012f;

const std::shared_ptr<Texture>& SoftEllipse() {
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int SIZE = 64;
        auto t = Texture::Create(SIZE, SIZE);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                // Texel centres map to -1..1 across the texture: x = 0 gives 0.5 / 32 - 1 =
                // -0.984, x = 63 gives 0.984.
                const float dx = (x + 0.5f) / (SIZE * 0.5f) - 1.0f, dy = (y + 0.5f) / (SIZE * 0.5f) - 1.0f;
                // 1 in the middle, 0 at the rim; the clamp keeps the corners, more than 1 from the
                // middle, fully transparent.
                const float edge = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                t->SetPixel(x, y, Color(1, 1, 1, edge * edge * (3.0f - 2.0f * edge)));
            }
        t->SetFilter(FilterMode::Bilinear);
        t->SetWrap(WrapMode::Clamp);
        return t;
    }();
    return texture;
}

const std::shared_ptr<Material>& ShadowMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create("Unlit", Color(0.0f, 0.0f, 0.03f, 0.62f));
        m->SetMainTexture(SoftEllipse());
        m->blendMode = BlendMode::Transparent;
        m->doubleSided = true;
        return m;
    }();
    return material;
}

const std::shared_ptr<Mesh>& ShadowMesh() {
    static const std::shared_ptr<Mesh> mesh = Mesh::Create(Meshes::Quad(Vec2(1.0f)));
    return mesh;
}

GameObject* Shadow(GameObject& parent, const Vec3& localPosition, const Vec3& euler, const Vec2& size) {
    GameObject* shadow = parent.AddChild("Blob Shadow");
    shadow->transform().SetLocalPosition(localPosition);
    shadow->transform().SetLocalEulerAngles(euler);
    shadow->transform().SetLocalScale(Vec3(size.x, size.y, 1.0f));
    shadow->AddComponent<MeshRenderer>(ShadowMesh(), ShadowMaterial());
    return shadow;
}

}  // namespace

GameObject* BlobShadows::AddUnder(GameObject& parent, const Vec3& localPosition, const Vec2& size) {
    // The quarter turn about x lays the quad flat, so size.y runs along the parent's z.
    return Shadow(parent, localPosition + Vec3(0, LIFT, 0), Vec3(90, 0, 0), size);
}

GameObject* BlobShadows::AddBehind(GameObject& parent, const Vec3& localPosition, const Vec2& size) {
    return Shadow(parent, localPosition - Vec3(0, 0, LIFT), Vec3(0), size);
}

}  // namespace zk

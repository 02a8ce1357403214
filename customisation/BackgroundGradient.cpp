#include "customisation/BackgroundGradient.h"

#include "customisation/ColorManager.h"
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

/// Wide and tall enough for the widest pose's field of view turned as far as any pose turns, in units per unit of
/// distance; the fade runs over the view's middle, where `REACH` of it lies.
constexpr float SPAN_PER_DISTANCE = 3.0f;
constexpr float REACH = 0.75f;
constexpr float SHADE_ALPHA = 0.5f;

/// Nothing at the bottom row, rising smoothly to opaque at the top one.
const std::shared_ptr<Texture>& FadeDown() {
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int ROWS = 64;
        auto t = Texture::Create(2, ROWS);
        for (int y = 0; y < ROWS; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / ROWS;
            const float a = v * v * (3.0f - 2.0f * v);
            for (int x = 0; x < 2; ++x) t->SetPixel(x, y, Color(1, 1, 1, a * a));
        }
        t->SetFilter(FilterMode::Bilinear);
        t->SetWrap(WrapMode::Clamp);
        return t;
    }();
    return texture;
}

/// A quad from the view's middle to well past its edge, over whose first `REACH` × distance the fade runs (the
/// clamped texture holds its last row beyond).
GameObject* Layer(GameObject& camera, const char* name, const std::shared_ptr<Material>& material, float distance, bool below,
                  int layer) {
    static const std::shared_ptr<Mesh> quad = Mesh::Create(Meshes::Quad(Vec2(1.0f)));
    const float span = SPAN_PER_DISTANCE * distance;
    material->SetMainTexture(FadeDown());
    material->SetMainTextureScale(Vec2(1.0f, 0.5f * SPAN_PER_DISTANCE / REACH));
    GameObject* object = camera.AddChild(name);
    object->SetLayer(layer);
    object->transform().SetLocalPosition(Vec3(0, (below ? -0.25f : 0.25f) * span, distance));
    object->transform().SetLocalEulerAngles(Vec3(0, 0, below ? 180.0f : 0.0f));
    object->transform().SetLocalScale(Vec3(span, 0.5f * span, 1.0f));
    object->AddComponent<MeshRenderer>(quad, material);
    return object;
}

}  // namespace

void BuildBackgroundGradient(GameObject& camera, float distance, int layer) {
    // "Sprites/Default" draws unfogged, so the far quads keep their colour through the run's fog.
    auto glow = Material::Create("Sprites/Default", Color(0.25f, 0.35f, 0.6f));
    glow->blendMode = BlendMode::Additive;
    auto shade = Material::Create("Sprites/Default", Color(0.0f, 0.0f, 0.02f, SHADE_ALPHA));
    shade->blendMode = BlendMode::Transparent;
    Layer(camera, "Background Glow", glow, distance, false, layer);
    Layer(camera, "Background Shade", shade, distance, true, layer);
    // The screens pick their palette as they open, after their scene is built, and so colour the glow.
    if (ColorManager::instance) ColorManager::instance->backgroundGlowMaterials.push_back(glow);
}

}  // namespace zk

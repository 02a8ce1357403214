#include "customisation/BackgroundGradient.h"

#include "customisation/ColorManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <memory>

namespace zk {

namespace {

/// Wide and tall enough for the widest pose's field of view turned as far as any pose turns, in units per unit of
/// distance; the glow and the shade each run over `REACH` of it from the middle.
constexpr float SPAN_PER_DISTANCE = 3.0f;
constexpr float REACH = 0.75f;
constexpr float SHADE = 0.5f;
constexpr int ROWS = 128;

/// A smooth step squared, so the glow and the shade stay faint near the middle.
float Smooth(float t) {
    const float s = Mathf::SmoothStep(0.0f, 1.0f, t);
    return s * s;
}

}  // namespace

void PaintBackgroundGradient(Texture& texture, const Color& background, const Color& glow) {
    for (int y = 0; y < texture.height(); ++y) {
        // Height above the view's middle, in units of the quad's distance.
        const float above = ((static_cast<float>(y) + 0.5f) / static_cast<float>(texture.height()) - 0.5f) * SPAN_PER_DISTANCE;
        const float lift = Smooth(above / REACH), shade = SHADE * Smooth(-above / REACH);
        const Color c = (background + glow * lift) * (1.0f - shade);
        for (int x = 0; x < texture.width(); ++x) texture.SetPixel(x, y, Color(c.r, c.g, c.b, 1.0f));
    }
}

void BuildBackgroundGradient(GameObject& camera, float distance, int layer) {
    auto texture = Texture::Create(2, ROWS);
    texture->SetFilter(FilterMode::Bilinear);
    texture->SetWrap(WrapMode::Clamp);
    ColorManager* colours = ColorManager::instance;
    PaintBackgroundGradient(*texture, colours ? colours->backgroundColor : Color(0.1f, 0.12f, 0.2f),
                            colours ? colours->backgroundGlow : Color(0.12f, 0.16f, 0.28f));
    if (colours) colours->backgroundGradients.push_back(texture);
    // "Sprites/Default" draws unfogged and unlit, so the far quad keeps its colours through the run's fog.
    auto material = Material::Create("Sprites/Default", Color::White());
    material->SetMainTexture(std::move(texture));
    material->blendMode = BlendMode::Opaque;
    static const std::shared_ptr<Mesh> quad = Mesh::Create(Meshes::Quad(Vec2(1.0f)));
    GameObject* backdrop = camera.AddChild("Background Gradient");
    backdrop->SetLayer(layer);
    backdrop->transform().SetLocalPosition(Vec3(0, 0, distance));
    backdrop->transform().SetLocalScale(Vec3(SPAN_PER_DISTANCE * distance, SPAN_PER_DISTANCE * distance, 1.0f));
    backdrop->AddComponent<MeshRenderer>(quad, std::move(material));
}

}  // namespace zk

#include "run/ModelLook.h"

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

#include <map>
#include <tuple>

namespace zk {

std::shared_ptr<Material> ModelLook::SharedMaterial(Color color, bool lit) {
    // Kept alive for the session: the palettes hold a handful of colours, and a material dropped with the
    // last block of its colour would be built again the next time a block takes that colour mid-climb.
    static std::map<std::tuple<float, float, float, float, bool>, std::shared_ptr<Material>> materials;
    auto& cached = materials[{color.r, color.g, color.b, color.a, lit}];
    std::shared_ptr<Material> material = cached;
    if (!material) {
        material = Material::Create("Standard", lit ? color : Color(color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, color.a));
        if (lit) material->SetColor("_EmissionColor", Color(color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1));
        cached = material;
    }
    return material;
}

void ModelLook::SetBaseColor(Color color) {
    baseColor = color;
    litMaterial_ = SharedMaterial(color, true);
    dimMaterial_ = SharedMaterial(color, false);
}

void ModelLook::Apply() {
    if (!litMaterial_) SetBaseColor(baseColor);
    if (renderer) renderer->SetSharedMaterial(lit ? litMaterial_ : dimMaterial_);
}

}  // namespace zk

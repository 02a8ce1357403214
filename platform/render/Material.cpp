/*
 * Stores a material's properties as short lists of name and value pairs, searched from the front
 * by exact name. A setter overwrites the entry it finds or appends one, so a name appears at most
 * once and the getters can stop at the first match. The main texture with its offset and scale
 * lives in plain members, reached by name only through "_MainTex".
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace zk {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

std::shared_ptr<Material> Material::Create(std::string shaderName, Color color) {
    auto m = std::make_shared<Material>(std::move(shaderName));
    m->SetColor(color);
    // Only this factory picks the blend mode from the shader name; the constructor and SetShader
    // leave blendMode alone.
    if (m->shaderName_ == "Sprites/Default") m->blendMode = BlendMode::Transparent;
    return m;
}

// The property lists are duplicated, but the texture is a shared pointer, so both materials refer
// to the same texture object.
std::shared_ptr<Material> Material::Copy(const Material& source) { return std::make_shared<Material>(source); }

void Material::SetShader(std::string_view shaderName) { shaderName_ = std::string(shaderName); }

void Material::SetColor(std::string_view name, const Color& value) {
    for (ColorProperty& p : colors_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    colors_.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name) const {
    for (const ColorProperty& p : colors_)
        if (p.name == name) return p.value;
    // Reached only when the name was never set; HasColor tells such a fallback from a stored
    // value.
    if (name == "_Color") return Color::White();
    if (name == "_EmissionColor") return Color::Clear();
    return Color::Black();
}

bool Material::HasColor(std::string_view name) const {
    return std::any_of(colors_.begin(), colors_.end(), [&](const ColorProperty& p) { return p.name == name; });
}

void Material::SetFloat(std::string_view name, float value) {
    for (FloatProperty& p : floats_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    floats_.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name) const {
    for (const FloatProperty& p : floats_)
        if (p.name == name) return p.value;
    // An unset float reads the same as a stored 0; HasFloat tells them apart.
    return 0.0f;
}

bool Material::HasFloat(std::string_view name) const {
    return std::any_of(floats_.begin(), floats_.end(), [&](const FloatProperty& p) { return p.name == name; });
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    if (name == "_MainTex")
        mainTexture_ = std::move(texture);
    else
        Log::Warning("Materials sample only \"_MainTex\"; the texture for \"{}\" is ignored.", name);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const { return name == "_MainTex" ? mainTexture_ : nullptr; }

void Material::SetTextureOffset(std::string_view name, const Vec2& offset) {
    // Other names are dropped without the warning that SetTexture logs.
    if (name == "_MainTex") mainOffset_ = offset;
}

void Material::SetTextureScale(std::string_view name, const Vec2& scale) {
    if (name == "_MainTex") mainScale_ = scale;
}

}  // namespace zk

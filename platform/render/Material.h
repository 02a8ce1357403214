#pragma once
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class BlendMode : uint8_t {
    Opaque,
    /// Alpha blending, drawn after opaque objects from far to near.
    Transparent,
    /// Added light (glows, sparks), drawn with the transparent objects.
    Additive,
};

/// How a surface is drawn: a shader picked by name and named colour, float and texture properties.
/// Shaders: "Standard" (a soft wrapped key light from the sun, a highlight, the rim light of `RenderSettings`,
/// ambient and emission, fogged), "Mobile/Emissive" (same), "Unlit" (colour × texture, fogged),
/// "Mobile/Unlit (Supports Lightmap)" (shading baked in the texture plus the rim light, fogged), "Greyscale"
/// (Standard seen in grey), "Unlit/GreyScale" (the baked kind seen in grey, the look of locked items),
/// "Particles" (unlit, vertex colour), "Sprites/Default" (unlit, transparent).
/// Unknown names log once and draw as "Standard". Materials are shared through
/// `std::shared_ptr<Material>`; a change shows on every renderer that uses it.
class Material {
public:
    explicit Material(std::string shaderName = "Standard");
    static std::shared_ptr<Material> Create(std::string shaderName = "Standard", Color color = Color::White());
    /// A copy with the same shader and properties (what a renderer's own `material()` hands out).
    static std::shared_ptr<Material> Copy(const Material& source);

    const std::string& shaderName() const { return shaderName_; }
    void SetShader(std::string_view shaderName);

    /// "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    void SetColor(std::string_view name, const Color& value);
    /// Black (0,0,0,0 for "_EmissionColor"; white for "_Color") when never set.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    /// "_MainTex": the texture with its uv offset and scale.
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    Vec2 mainTextureOffset() const { return mainOffset_; }
    Vec2 mainTextureScale() const { return mainScale_; }
    void SetMainTextureOffset(const Vec2& offset) { mainOffset_ = offset; }
    void SetMainTextureScale(const Vec2& scale) { mainScale_ = scale; }
    void SetTextureOffset(std::string_view name, const Vec2& offset);
    /// Offset and scale of a texture property; (0, 0) and (1, 1) for a name the material does not sample.
    Vec2 GetTextureOffset(std::string_view name) const { return name == "_MainTex" ? mainOffset_ : Vec2(0); }
    Vec2 GetTextureScale(std::string_view name) const { return name == "_MainTex" ? mainScale_ : Vec2(1); }
    void SetTextureScale(std::string_view name, const Vec2& scale);

    BlendMode blendMode = BlendMode::Opaque;
    /// Transparent materials draw in ascending queue order, then far to near.
    int renderQueue = 0;
    /// Draws both faces (flat cards, leaves).
    bool doubleSided = false;
    bool transparent() const { return blendMode != BlendMode::Opaque; }

private:
    struct ColorProperty {
        std::string name;
        Color value;
    };
    struct FloatProperty {
        std::string name;
        float value;
    };
    std::string shaderName_;
    std::vector<ColorProperty> colors_;
    std::vector<FloatProperty> floats_;
    std::shared_ptr<Texture> mainTexture_;
    Vec2 mainOffset_{0, 0};
    Vec2 mainScale_{1, 1};
};

}  // namespace zk

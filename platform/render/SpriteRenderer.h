#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <memory>

namespace zk {

/// A flat textured card in the object's xy plane, facing -z, tinted by `color`, alpha-blended.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    const std::shared_ptr<Texture>& sprite() const { return sprite_; }
    /// Also sets the size from the texture at `pixelsPerUnit` unless a size was set explicitly.
    void SetSprite(std::shared_ptr<Texture> sprite, float pixelsPerUnit = 100.0f);
    Color color() const { return color_; }
    void SetColor(const Color& c);
    /// World units of the card before the transform's scale.
    Vec2 size() const { return size_; }
    void SetSize(const Vec2& size);
    bool flipX = false;
    bool flipY = false;

    bool GetWorldBounds(Bounds& out) const override;
    Color tweenColor() const override { return color_; }
    void SetTweenColor(const Color& c) override { SetColor(c); }

    /// The quad it draws (shared by every sprite) and the material it draws with.
    static const std::shared_ptr<Mesh>& UnitQuad();
    Material* spriteMaterial();

private:
    std::shared_ptr<Texture> sprite_;
    Color color_ = Color::White();
    Vec2 size_{1, 1};
    bool sizeSet_ = false;
};

}  // namespace zk

/*
 * Turns a texture, tint, size and flip flags into the material and bounds of a flat card. The
 * setters leave the material alone; `spriteMaterial` writes the current values into it on each
 * call, replacing edits made there. One unit quad serves every sprite, so size enters through the
 * matrix.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace zk {

SpriteRenderer::SpriteRenderer() {
    auto m = Material::Create("Sprites/Default");
    m->blendMode = BlendMode::Transparent;
    m->doubleSided = true;
    SetMaterial(std::move(m));
}

const std::shared_ptr<Mesh>& SpriteRenderer::UnitQuad() {
    static const std::shared_ptr<Mesh> quad = Mesh::Create(Meshes::Quad(Vec2(1)));
    return quad;
}

Material* SpriteRenderer::spriteMaterial() {
    Material* m = material();
    m->SetMainTexture(sprite_);
    m->SetColor(color_);
    // Scale -1 with offset 1 maps u to 1 - u, so 0.25 samples 0.75.
    m->SetMainTextureScale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    m->SetMainTextureOffset({flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f});
    return m;
}

void SpriteRenderer::SetSprite(std::shared_ptr<Texture> sprite, float pixelsPerUnit) {
    sprite_ = std::move(sprite);
    // A 200×100 texture at 100 pixels per unit gives 2×1 units; a null sprite keeps the old size.
    if (sprite_ && !sizeSet_ && pixelsPerUnit > 0)
        size_ = Vec2(static_cast<float>(sprite_->width()), static_cast<float>(sprite_->height())) / pixelsPerUnit;
}

void SpriteRenderer::SetColor(const Color& c) { color_ = c; }

void SpriteRenderer::SetSize(const Vec2& size) {
    size_ = size;
    sizeSet_ = true;
}

bool SpriteRenderer::GetWorldBounds(Bounds& out) const {
    const Mat4 m = transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(size_, 1.0f));
    out = Bounds::Transformed(UnitQuad()->bounds(), m);
    return true;
}

}  // namespace zk

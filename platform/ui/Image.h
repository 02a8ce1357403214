#pragma once
#include "platform/ui/Graphic.h"

#include <memory>

namespace zk {

/// A picture of the interface: a texture region or a flat colour, optionally with rounded corners, and a fill
/// that shows part of it (horizontal, vertical or radial from an origin).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    /// The texture to show; none draws a flat colour.
    std::shared_ptr<Texture> sprite;
    /// Region of the texture, as (u0, v0, u1, v1).
    Vec4 uvRect{0, 0, 1, 1};
    /// Texture size in pixels with its 8-bit alpha (row 0 at the bottom), for touches that skip transparent pixels.
    int alphaWidth = 0, alphaHeight = 0;
    std::vector<uint8_t> alphaMask;
    bool alphaHitTest = false;

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    /// Corner radius in canvas units for rounded panels (Simple images and radial fills).
    float cornerRadius = 0.0f;

    void SetFillAmount(float amount01);

    bool AcceptsTouchAt(Vec2 screenPos) override;

protected:
    void OnPopulate(UiDrawList& list, const UiDrawContext& context) override;

private:
    UiDrawVertex Vertex(Vec2 local, Vec2 rmin, Vec2 rsize, const Color& c) const;
    void PopulateRounded(UiDrawList& list, Vec2 rmin, Vec2 rsize, const Color& c) const;
    void PopulateRadial(UiDrawList& list, Vec2 rmin, Vec2 rsize, const Color& c) const;
};

}  // namespace zk

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Tween.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

#include <memory>
#include <vector>

namespace zk {

/// Base of everything that draws into the world. Holds the material, answers its world bounds,
/// and carries the visibility the render system computes every frame (also headless): when the
/// object enters or leaves the view of every camera, OnBecameVisible / OnBecameInvisible go to
/// every component of its object.
class Renderer : public Component, public ColorTweenTarget {
public:
    Renderer();
    ~Renderer() override;

    /// The shared material (may be used by many renderers); null draws a white "Standard".
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: copied from the shared one on first use, so changes stay here.
    Material* material();
    void SetMaterial(std::shared_ptr<Material> material) {
        SetSharedMaterial(std::move(material));
        ownsMaterial_ = true;
    }

    /// Whether any camera saw it in the last rendered frame.
    bool isVisible() const { return visible_; }
    /// World-space bounds; false when there is nothing to draw.
    virtual bool GetWorldBounds(Bounds& out) const = 0;

    /// Transparent draws with a higher order come later (on top).
    int sortingOrder = 0;

    Color tweenColor() const override;
    void SetTweenColor(const Color& color) override;

    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled renderer on an active object (the render system walks it).
    static const std::vector<Renderer*>& all() { return all_; }
    /// Room for this many enabled renderers at once, so pooled ones coming back allocate nothing.
    static void ReserveAll(size_t count) { all_.reserve(count); }
    /// Whether it is in `all()` (enabled on an active object).
    bool listed() const { return slot_ != SIZE_MAX; }
    /// Called by the render system with this frame's answer; sends the callbacks on a change.
    void SetVisible(bool visible);

private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    bool visible_ = false;
    size_t slot_ = SIZE_MAX;
    static inline std::vector<Renderer*> all_;
};

}  // namespace zk

/*
 * Keeps enabled renderers in one static list, gives each a shared or owned material, and passes
 * visibility changes on to its object's components.
 */
#include "platform/render/Renderer.h"

namespace zk {

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (slot_ != SIZE_MAX) OnDisable();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

// Ownership is remembered, so the copy happens once until SetSharedMaterial clears the flag; with
// no material a new one is created.
Material* Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? Material::Copy(*sharedMaterial_) : Material::Create();
        ownsMaterial_ = true;
    }
    return sharedMaterial_.get();
}

Color Renderer::tweenColor() const { return sharedMaterial_ ? sharedMaterial_->color() : Color::White(); }

void Renderer::SetTweenColor(const Color& color) { material()->SetColor(color); }

void Renderer::OnEnable() {
    if (slot_ != SIZE_MAX) return;
    slot_ = all_.size();
    all_.push_back(this);
}

// Removes in constant time by moving the last entry into the gap: disabling A in [A, B, C] leaves
// [C, B]. slot_ is cleared last because `last` may be this renderer.
void Renderer::OnDisable() {
    if (slot_ == SIZE_MAX) return;
    Renderer* last = all_.back();
    all_[slot_] = last;
    last->slot_ = slot_;
    all_.pop_back();
    slot_ = SIZE_MAX;
    // Seen again after re-enabling counts as becoming visible again.
    visible_ = false;
}

void Renderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // The list can change while hooks run (a hook may add components); walk it by index.
    GameObject& object = gameObject();
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}

}  // namespace zk

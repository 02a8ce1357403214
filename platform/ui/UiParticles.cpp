/*
 * Steps a particle system and draws its particles as interface quads. Awake finds the system and
 * takes it over, Update advances it, and OnPopulate turns each visible particle into a quad in
 * screen or canvas space. Without a system, Update and OnPopulate do nothing.
 */
#include "platform/ui/UiParticles.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"

namespace zk {

void UiParticles::Awake() {
    Graphic::Awake();
    raycastTarget = false;
    system_ = GetComponent<ParticleSystem>();
    if (!system_) {
        Log::Warning("UiParticles on '{}' has no particle system; add the system before the UiParticles.", gameObject().name());
        return;
    }
    // Local positions are what OnPopulate hands to ToScreen, so the particles follow the element
    // when it moves.
    system_->simulationSpace = SimulationSpace::Local;
    system_->SetEnabled(false);
}

void UiParticles::Update() {
    if (system_) system_->Simulate(system_->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void UiParticles::OnPopulate(UiDrawList& list, const UiDrawContext& context) {
    if (!system_ || system_->particleCount() == 0) return;
    const Material* material = system_->sharedMaterial().get();
    // A missing material or a material without a texture falls back to the soft dot.
    const Texture* texture = material && material->mainTexture() ? material->mainTexture().get() : Texture::SoftDot().get();
    list.SetState(UiTextureRef{UiTextureRef::Kind::Texture, 0, texture}, context.clip);
    for (const ParticleSystem::Particle& p : system_->particles()) {
        const Color c = system_->CurrentColor(p) * color;
        // The fade of the groups above comes on top of the particle's colour and this graphic's
        // tint; a particle left with no alpha adds no quad.
        const float alpha = c.a * context.alpha;
        if (alpha <= 0.0f) continue;
        const Color shown = c.WithAlpha(alpha);
        // Corners lie half a size from the centre: size 10 at (3, 4) spans (-2, -1) to (8, 9).
        const float half = system_->CurrentSize(p) * 0.5f;
        const Vec2 at(p.position.x, p.position.y);
        list.AddQuad({ToScreen(at + Vec2(-half, -half)), {0, 0}, shown}, {ToScreen(at + Vec2(half, -half)), {1, 0}, shown},
                     {ToScreen(at + Vec2(half, half)), {1, 1}, shown}, {ToScreen(at + Vec2(-half, half)), {0, 1}, shown});
    }
}

}  // namespace zk

#pragma once
#include "platform/ui/Graphic.h"

namespace zk {

class ParticleSystem;

/// Draws the particle system of its own object in the interface pass, its particles in the object's local canvas
/// units, so an effect rides a screen element. The system's own world drawing is switched off and this steps it.
class UiParticles : public Graphic {
public:
    /// Called once on creation; the object's particle system exists by now (add it first).
    void Awake() override;
    void Update() override;

    ParticleSystem* system() const { return system_; }

protected:
    void OnPopulate(UiDrawList& list, const UiDrawContext& context) override;

private:
    ParticleSystem* system_ = nullptr;
};

}  // namespace zk

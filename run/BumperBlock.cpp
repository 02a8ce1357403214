/*
 * Pushes the player away on contact, swells the block to twice its resting scale and replays its
 * burst; when contact ends, the block shrinks back and the burst replays. Both tweens aim at
 * multiples of startScale, so repeated hits do not compound.
 */
#include "run/BumperBlock.h"

#include "platform/core/Tween.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "run/BlockLook.h"

namespace zk {

namespace {
constexpr float PUSH_FORCE = 3e-5f;
}

void BumperBlock::Setup(ObstacleBlock& _block) {
    Tween::Cancel(gameObject());
    startScale = transform().localScale();
}

void BumperBlock::OnEnable() {
    gameObject().SetTag("Obstacle");
    particles = gameObject().GetChild(0);
    // Zero counts as not yet recorded; a recorded scale is kept, since the current one may be
    // mid-swell.
    if (startScale == Vec3(0)) startScale = transform().localScale();
}

void BumperBlock::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    if (collision.rigidbody) {
        const Vec3 away = collision.gameObject->transform().position() - transform().position();
        // Normalising a zero vector would give NaN, so coincident centres get no push.
        if (glm::length(away) > 1e-6f) collision.rigidbody->AddForce(glm::normalize(away) * PUSH_FORCE);
    }
    Tween::Cancel(gameObject());
    Tween::Scale(gameObject(), startScale * 2.0f, 0.1f);
    if (particles) ReplayEffect(*particles);
}

void BumperBlock::OnCollisionExit(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    Tween::Cancel(gameObject());
    Tween::Scale(gameObject(), startScale, 0.1f);
    if (particles) ReplayEffect(*particles);
}

}  // namespace zk

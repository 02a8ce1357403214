/*
 * Runs a prize bumper from the ball's touch to the prize. A collision pushes the ball away and
 * calls Hit, which swells the mesh, counts, updates the fill and, at the limit, reports to the
 * controller and destroys the bumper; the end of the contact shrinks the mesh again. The completed
 * flag stops further hits once the prize is given, and the stored starting scale is the size both
 * tweens are measured from.
 */
#include "pinball/table/Bumper.h"

#include "customisation/ColorManager.h"
#include "economy/RewardObject.h"
#include "pinball/table/PinballController.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "shell/AudioManager.h"
#include "shell/Vibration.h"

#include <algorithm>

namespace zk {

namespace {

Color RarityOf(const RewardObject& reward) {
    const int tier = static_cast<int>(reward.tier);
    if (ColorManager::instance) return ColorManager::instance->RarityColor(tier);
    // Without the manager (a table tested on its own) the tiers still read apart.
    static const Color fallback[] = {Color(0.75f, 0.78f, 0.82f), Color(0.45f, 0.8f, 0.35f), Color(0.25f, 0.55f, 1.0f),
                                     Color(0.7f, 0.35f, 0.95f),  Color(1.0f, 0.65f, 0.1f),  Color(1.0f, 0.3f, 0.45f)};
    // The fallback covers tiers 0 to 5; any other number gives white instead of reading past the
    // table.
    return tier >= 0 && tier < 6 ? fallback[tier] : Color::White();
}

void Tint(MeshRenderer* renderer, const Color& color) {
    if (renderer && renderer->material()) renderer->material()->SetColor(color);
}

}  // namespace

void Bumper::Start() {
    if (mesh) startingLocalScale = mesh->transform().localScale();
    started_ = true;
    SetFill(0.0f);
}

// Only the pointer is kept, so the prize must outlive its use here. A null prize greys the bumper
// out and leaves the hit count alone.
void Bumper::SetReward(const RewardObject* prize) {
    reward = prize;
    if (!prize) {
        for (MeshRenderer* icon : prizeIcon) Tint(icon, Color(0.5f, 0.5f, 0.55f));
        Tint(rarityCircle, Color(0.4f, 0.4f, 0.45f));
        return;
    }
    const auto* coins = dynamic_cast<const CoinRewardObject*>(prize);
    const Color rarity = RarityOf(*prize);
    // Coins show their own colour on the icon, while the circle still tells the rarity.
    for (MeshRenderer* icon : prizeIcon) Tint(icon, coins ? ColorManager::CoinColor(coins->color) : rarity);
    Tint(rarityCircle, rarity);
}

void Bumper::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player") || completed_) return;
    if (Rigidbody* body = collision.rigidbody; body && !body->isKinematic()) {
        Vec3 away = collision.transform ? collision.transform->position() - transform().position() : Vec3(0, 1, 0);
        away.z = 0;
        // A ball right at the centre has no direction to normalise, so it gets no push, but the
        // hit still counts.
        if (glm::length(away) > 1e-4f) {
            away = glm::normalize(away);
            Vec3 velocity = body->velocity();
            const float along = glm::dot(velocity, away);
            // Tops up only the outward speed: with a kick of 8, a ball at -3 gains 11 and leaves
            // at 8, one at 10 is untouched, and sideways speed stays.
            if (along < kick) body->SetVelocity(velocity + away * (kick - along));
        }
    }
    Hit();
}

void Bumper::OnCollisionExit(const Collision& collision) {
    if (!mesh || !collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    Tween::Cancel(*mesh);
    Tween::Scale(*mesh, startingLocalScale, 0.1f);
}

void Bumper::Hit() {
    if (completed_) return;
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_bumper, 1.0f);
    Vibration::Vibrate(15);
    if (mesh) {
        if (!started_) startingLocalScale = mesh->transform().localScale();
        Tween::Cancel(*mesh);
        const Vec3 current = mesh->transform().localScale();
        // Measured from the starting scale, so quick repeated hits do not add up.
        Tween::Scale(*mesh, Vec3(2.0f * startingLocalScale.x, current.y, 1.5f * startingLocalScale.z), 0.1f);
    }
    ++timesHit;
    if (particles) particles->EmitBursts();
    if (PinballController::instance) PinballController::instance->OnBumperHit.Invoke(*this);
    // A limit of zero means a bumper that only counts and never pays.
    if (maxTimesHit == 0) return;
    // Full one hit before the last, so the player sees the prize is one hit away.
    SetFill(maxTimesHit == 1 ? 1.0f : static_cast<float>(timesHit) / static_cast<float>(maxTimesHit - 1));
    if (timesHit < maxTimesHit) return;
    if (!reward) {
        Log::Warning("Prize bumper {} has no prize; it keeps counting.", index);
        return;
    }
    // Set before the controller is told, so a hit during that call is ignored.
    completed_ = true;
    if (PinballController::instance) PinballController::instance->PrizeCompleted(*this);
    if (finishParticles) {
        GameObject& burst = finishParticles->gameObject();
        // Moved out of the bumper first, or the burst would be destroyed with it.
        burst.SetParent(gameObject().parent() ? gameObject().parent() : nullptr, true);
        burst.transform().SetLocalScale(Vec3(1));
        finishParticles->EmitBursts();
    }
    GameObject::Destroy(&gameObject());
}

void Bumper::SetFill(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    for (float& fill : progressFill) fill = amount;
    for (GameObject* fillObject : progressFillObjects) {
        // A zero scale would make a degenerate draw; a speck reads as empty.
        const float s = std::max(amount, 0.001f);
        fillObject->transform().SetLocalScale(Vec3(s, 1.0f, s));
    }
}

}  // namespace zk

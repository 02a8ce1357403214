/*
 * Switches a rigid body between free and frozen according to the loaded scenes, collisions and the
 * end of the run. In play the body is dynamic and a listener waits for game over; a collision
 * lifts its constraints and cuts it from its parent. Having a parent is thus the sign that the
 * part is still attached, which the game-over handler checks.
 */
#include "run/CollisionDetacher.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "run/Player.h"

namespace zk {

namespace {

bool InShowroomScene() {
    Engine* engine = Engine::current();
    if (!engine) return false;
    for (const Scene* scene : engine->scenes().loadedScenes())
        if (scene->name() == "CharacterSelect" || scene->name() == "Pinball") return true;
    return false;
}

}  // namespace

void CollisionDetacher::Awake() { localRigidbody = GetComponent<Rigidbody>(); }

void CollisionDetacher::Start() { detectCollisions = true; }

void CollisionDetacher::OnEnable() {
    if (!localRigidbody) return;
    if (!InShowroomScene()) {
        localRigidbody->SetIsKinematic(false);
        localRigidbody->SetInterpolation(RigidbodyInterpolation::Extrapolate);
        // The stored id guards against a second registration; OnDisable clears it to 0 so the next
        // enable can subscribe again.
        if (!gameOverListener_) gameOverListener_ = Player::OnGameOver.Add([this] { OnGameComplete(); }, this);
    } else {
        localRigidbody->SetIsKinematic(true);
        localRigidbody->SetInterpolation(RigidbodyInterpolation::None);
    }
}

void CollisionDetacher::OnDisable() {
    if (gameOverListener_) Player::OnGameOver.Remove(gameOverListener_);
    gameOverListener_ = 0;
}

void CollisionDetacher::OnCollisionEnter(const Collision& collision) {
    if (!detectCollisions || !localRigidbody) return;
    localRigidbody->SetConstraints(RigidbodyConstraints::None);
    if (gameObject().parent()) gameObject().SetParent(nullptr, true);
}

void CollisionDetacher::OnGameComplete() {
    // A part without a parent has already broken loose, so it keeps falling instead of freezing in
    // mid-air.
    if (!detectCollisions || !gameObject().parent() || !localRigidbody) return;
    localRigidbody->SetIsKinematic(true);
    localRigidbody->SetInterpolation(RigidbodyInterpolation::None);
}

}  // namespace zk

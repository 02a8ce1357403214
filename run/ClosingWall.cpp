/*
 * Moves a wall between an open and a shut position and swaps its collider to match: a trigger that
 * senses the ball while open, a solid barrier once shut.
 */
#include "run/ClosingWall.h"

#include "platform/core/Tween.h"
#include "platform/physics/BoxCollider.h"

namespace zk {

void ClosingWall::Awake() { boxCollider = GetComponent<BoxCollider>(); }

void ClosingWall::OnEnable() {
    // Captured once only: on a later enable the wall may stand shut, and that position would
    // become the open one.
    if (started_) return;
    started_ = true;
    startingPosition = transform().localPosition();
}

void ClosingWall::OnTriggerEnter(Collider& other) {
    if (!closed && other.CompareTag("Player")) Close();
}

void ClosingWall::Close() {
    OnBallPassed.Invoke();
    Tween::MoveLocal(gameObject(), targetPosition, 0.55f);
    closed = true;
    if (boxCollider) {
        boxCollider->SetIsTrigger(false);
        boxCollider->SetCenter(Vec3(0, 0, 0));
    }
}

void ClosingWall::Open() {
    Tween::MoveLocal(gameObject(), startingPosition, 0.55f);
    closed = false;
    if (boxCollider) {
        boxCollider->SetIsTrigger(true);
        boxCollider->SetCenter(Vec3(-1, 0, 1));
    }
}

}  // namespace zk

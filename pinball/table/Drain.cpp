/*
 * Passes a collider that enters the trigger to PinballController as a drained ball, provided its
 * attached rigidbody carries a Ball and a controller exists.
 */
#include "pinball/table/Drain.h"

#include "pinball/table/Ball.h"
#include "pinball/table/PinballController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

void Drain::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    if (!body || !body->GetComponent<Ball>() || !PinballController::instance) return;
    PinballController::instance->BallDrained(body->gameObject());
}

}  // namespace zk

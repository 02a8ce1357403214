/*
 * Shuts the launch lane behind the table's main ball and tells PinballController that it passed.
 * Extra balls do not trip the sensor, and a closed gate ignores further entries, so a pass is
 * reported once until Open is called.
 */
#include "pinball/table/LaneGate.h"

#include "pinball/table/PinballController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace zk {

void LaneGate::OnTriggerEnter(Collider& other) {
    PinballController* table = PinballController::instance;
    if (closed_ || !table || !table->ball) return;
    Rigidbody* body = other.attachedRigidbody();
    if (!body || &body->gameObject() != table->ball) return;
    Close();
    table->BallPassed();
}

void LaneGate::Open() {
    closed_ = false;
    if (wall) wall->SetEnabled(false);
    if (wallLook) wallLook->SetActive(false);
}

void LaneGate::Close() {
    closed_ = true;
    if (wall) wall->SetEnabled(true);
    if (wallLook) wallLook->SetActive(true);
}

}  // namespace zk

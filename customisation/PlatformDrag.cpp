/*
 * Turns pointer drags into carousel movement. The first accepted `Drag` fixes the axis, later ones
 * turn the platform or move the camera along it, and `EndDrag` steps or snaps before clearing the
 * axis for the next gesture.
 */
#include "customisation/PlatformDrag.h"

#include "customisation/CharacterPlatformHolder.h"
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

int Sign(float v) { return (v > 0.0f) - (v < 0.0f); }

bool TutorialComplete() {
    const SaveManager* save = SaveManager::instance;
    return save && save->saveData && save->saveData->tutorialStep == TutorialStep::Complete;
}

/// A release whose last movement is fast enough, along the drag's overall direction, steps; any other snaps.
enum class Release { Snap, Negative, Positive };

// With a threshold of 5.4, a last movement of -8 after a total of -120 is Negative. A last
// movement of +8 after the same total snaps, as the finger was turning back, and so does -3, which
// is too slow.
Release Classify(float delta, float sinceStart) {
    if (delta == 0.0f || std::fabs(delta) <= PlatformDrag::swipeSpeed) return Release::Snap;
    if (Sign(delta) != Sign(sinceStart)) return Release::Snap;
    return delta < 0.0f ? Release::Negative : Release::Positive;
}

}  // namespace

void PlatformDrag::Start() {
    swipeSpeed = static_cast<float>(Application::screenWidth()) * 0.005f;
    // A missing save counts as an unfinished tutorial, so the arrows are hidden then too.
    if (!TutorialComplete()) SetInteractable(false);
}

// Affects the arrow controls alone; dragging goes on working while they are hidden.
void PlatformDrag::SetInteractable(bool state) {
    if (!controlsGroup) return;
    controlsGroup->alpha = state ? 1.0f : 0.0f;
    controlsGroup->interactable = state;
    controlsGroup->blocksRaycasts = state;
}

void PlatformDrag::BeginDrag(Vec2 position) {
    startPos = position;
    isDragging = true;
}

void PlatformDrag::Drag(Vec2 position, Vec2 delta) {
    (void)position;
    // Movement ignored here leaves the axis undecided, so the first event after the block lifts
    // chooses it.
    if (!platformHolder || !CharacterPlatformHolder::canSpin || platformHolder->isSnapping) return;
    if (movementType == PlatformMovementType::none) {
        const float w = static_cast<float>(std::max(1, Application::screenWidth()));
        const float h = static_cast<float>(std::max(1, Application::screenHeight()));
        // Compares shares of the screen rather than pixels: on 1080 × 1920 a delta of (10, 15) is
        // 0.0093 against 0.0078, hence Horizontal. A tie goes to Vertical.
        movementType = std::fabs(delta.x / w) > std::fabs(delta.y / h) ? PlatformMovementType::Horizontal
                                                                       : PlatformMovementType::Vertical;
    }
    if (movementType == PlatformMovementType::Horizontal)
        platformHolder->RotatePlatform(delta);
    else
        platformHolder->DragCamera(delta);
}

void PlatformDrag::EndDrag(Vec2 position, Vec2 delta) {
    if (platformHolder) {
        switch (movementType) {
            case PlatformMovementType::Vertical:
                // Only the last event's movement sets the speed; the distance from `startPos`
                // merely has to agree in sign.
                switch (Classify(delta.y, position.y - startPos.y)) {
                    case Release::Snap: platformHolder->CalculateSnapTo(); break;
                    case Release::Negative: platformHolder->UpPlatform(); break;
                    case Release::Positive: platformHolder->DownPlatform(); break;
                }
                break;
            case PlatformMovementType::Horizontal:
                switch (Classify(delta.x, position.x - startPos.x)) {
                    case Release::Snap: platformHolder->CalculateSnapTo(); break;
                    case Release::Negative: platformHolder->NextCharacter(); break;
                    case Release::Positive: platformHolder->PreviousCharacter(); break;
                }
                break;
            // No movement was accepted, as after a drag made during a snap, yet the carousel is
            // still told to settle.
            case PlatformMovementType::none: platformHolder->CalculateSnapTo(); break;
        }
    }
    // Reset even without a holder, or the next drag would inherit this one's axis.
    isDragging = false;
    movementType = PlatformMovementType::none;
}

}  // namespace zk

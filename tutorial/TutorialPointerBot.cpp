#include "tutorial/TutorialPointerBot.h"

#include "characterselect/CharacterSelect.h"
#include "characterselect/ItemTogglePrefab.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "pinball/PrizeManager.h"
#include "pinball/table/PinballController.h"
#include "pinball/table/Plunger.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "shell/TutorialPointer.h"

#include <algorithm>
#include <utility>

namespace zk {

void TutorialPointerBot::Awake() { RegisterInstance(); }

void TutorialPointerBot::Update() {
    FollowPointer();
    PlayTable();
}

void TutorialPointerBot::PlayTable() {
    PinballController* table = PinballController::instance;
    const SaveData* save = SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr;
    if (!table || !table->pinballStarted || !table->plunger || !save || save->tutorialStep != TutorialStep::Pinball) {
        pullFrames_ = -1;
        return;
    }
    const float w = static_cast<float>(Application::screenWidth());
    const float h = static_cast<float>(Application::screenHeight());
    // The plunger: press, pull down past its full depth over a third of a second, hold, let go.
    if (pullWait_ > 0.0f) pullWait_ -= Time::deltaTime();
    if (!table->ballFired && table->plunger->ready && pullWait_ <= 0.0f) {
        const Vec2 start(w * 0.5f, h * 0.75f);
        if (pullFrames_ < 0) {
            Input::FingerDown(PLUNGER_FINGER, start);
            pullFrames_ = 0;
        } else if (++pullFrames_ <= 30) {
            Input::FingerMove(PLUNGER_FINGER, start - Vec2(0, std::min(20, pullFrames_) * 12.0f));
        } else {
            // A new grab before the ball has left would stop its launch.
            Input::FingerUp(PLUNGER_FINGER, start);
            pullFrames_ = -1;
            pullWait_ = RELAUNCH_SECONDS;
        }
        return;
    }
    if (pullFrames_ >= 0) {
        Input::FingerUp(PLUNGER_FINGER, Vec2(0));
        pullFrames_ = -1;
    }
    // Both flippers flick when the ball comes down near them, then rest a moment; the fingers stay clear of the
    // pump button in the corner.
    Camera* camera = Camera::main();
    const bool low = table->ball && camera && camera->WorldToScreenPoint(table->ball->transform().position()).y < h * 0.3f;
    ++flipFrames_;
    if (flipping_ ? flipFrames_ < 8 : (!low || flipFrames_ < 12)) return;
    flipFrames_ = 0;
    flipping_ = !flipping_;
    for (auto [finger, x] : {std::pair{LEFT_FINGER, w * 0.2f}, std::pair{RIGHT_FINGER, w * 0.6f}}) {
        if (flipping_)
            Input::FingerDown(finger, Vec2(x, h * 0.45f));
        else
            Input::FingerUp(finger, Vec2(x, h * 0.45f));
    }
}

void TutorialPointerBot::FollowPointer() {
    const SaveData* save = SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr;
    const TutorialPointer* pointer = TutorialPointer::instance;
    if (!save || save->tutorialStep == TutorialStep::Intro || save->tutorialStep == TutorialStep::Complete || !pointer ||
        !pointer->IsPointing()) {
        pointedFor_ = 0;
        return;
    }
    pointedFor_ += Time::unscaledDeltaTime();
    if (pointedFor_ < LOOK_SECONDS) return;
    pointedFor_ = 0;
    // An item list under the hand: the entry with the "new" badge is the one to try on.
    if (save->tutorialStep == TutorialStep::CharacterSelectStart && CharacterSelect::instance) {
        for (ItemTogglePrefab* entry : CharacterSelect::instance->ItemEntries())
            if (entry && entry->newIndicator && entry->newIndicator->activeInHierarchy() && entry->toggle &&
                entry->toggle->IsInteractable() && !entry->toggle->isOn()) {
                entry->toggle->SetIsOn(true);
                return;
            }
    }
    UiSystem* ui = UiSystem::current();
    // The control itself where it is now: a list that was still sliding in when the hand read it has settled since.
    Vec3 at = pointer->pointedAt;
    if (RectTransform* target = pointer->pointedTarget.get()) {
        const auto corners = target->GetWorldCorners();
        at = (corners[0] + corners[2]) * 0.5f;
    }
    Graphic* hit = ui ? ui->Raycast(Vec2(at.x, at.y)) : nullptr;
    if (auto* toggle = hit ? hit->GetComponentInParent<Toggle>() : nullptr; toggle && toggle->IsInteractable()) {
        toggle->SetIsOn(true);
        return;
    }
    if (auto* button = hit ? hit->GetComponentInParent<Button>() : nullptr; button && button->IsInteractable()) {
        button->Press();
        return;
    }
    // A reward panel over the control (the level-up coins) is closed first, as a person would.
    PrizeManager* prizes = PrizeManager::instance;
    if (!prizes || !prizes->IsShowing()) return;
    for (int i = 0; i < prizes->usedButtons && i < static_cast<int>(prizes->buttons.size()); ++i) {
        Button* button = prizes->buttons[static_cast<size_t>(i)];
        if (button && button->gameObject().activeInHierarchy() && button->IsInteractable()) {
            button->Press();
            return;
        }
    }
}

}  // namespace zk

#include "tutorial/TutorialPointerBot.h"

#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "pinball/PrizeManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "shell/TutorialPointer.h"

namespace zk {

void TutorialPointerBot::Awake() { RegisterInstance(); }

void TutorialPointerBot::Update() {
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
    UiSystem* ui = UiSystem::current();
    Graphic* hit = ui ? ui->Raycast(Vec2(pointer->pointedAt.x, pointer->pointedAt.y)) : nullptr;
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

/*
 * Hands one case over to the pinball table: CreateCase gives the table its prizes and saved ids
 * and leaves the object inactive, and ActivateCase later switches it on as the table's current
 * case.
 */
#include "pinball/CaseHandler.h"

#include "pinball/PinballCaseManager.h"
#include "pinball/table/PinballController.h"
#include "platform/core/GameObject.h"
#include "platform/serialization/StringList.h"

namespace zk {

void CaseHandler::CreateCase() {
    if (fakeObstacleParent) fakeObstacleParent->SetActive(false);
    if (obstacleParent)
        for (size_t i = 0; i < obstacleParent->childCount(); ++i) GameObject::Destroy(obstacleParent->GetChild(i));
    PinballController* table = PinballController::instance;
    const PinballCaseManager* cases = PinballCaseManager::instance;
    if (table && cases) {
        std::vector<const RewardObject*> prizes;
        for (const auto& prize : cases->PrizesOf(type)) prizes.push_back(prize.get());
        std::vector<std::string> savedIds;
        // A null id goes on as CLAIMED, so savedIds keeps one entry for each saved slot and
        // positions do not shift.
        if (const std::shared_ptr<StringList> ids = cases->SavedIdsOf(type))
            for (const StringList::Item& id : *ids) savedIds.push_back(id ? *id : std::string(PinballCaseManager::CLAIMED));
        table->PlacePrizes(type, prizes, savedIds);
    }
    gameObject().SetActive(false);
}

void CaseHandler::ActivateCase() {
    gameObject().SetActive(true);
    if (PinballController* table = PinballController::instance) {
        table->currentCase = type;
        table->ChangeActiveCaseColor(static_cast<int>(type));
    }
}

// The two parents stay as they are, so a copy keeps its own objects.
void CaseHandler::CopyFrom(const CaseHandler& other) {
    cost = other.cost;
    type = other.type;
    templateIndex = other.templateIndex;
    decoration = other.decoration;
}

}  // namespace zk

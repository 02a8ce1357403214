#pragma once
#include "economy/RewardsManager.h"
#include "pinball/PinballCaseManager.h"
#include "platform/core/Random.h"
#include "platform/serialization/StringList.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <string>
#include <vector>

namespace zk::testing {

/// The small reward catalogue with its pools (Common: C_000001, T_1, S_1, A_0; Rare: A_1; Legendary: C_000002)
/// and a case manager reading the shipped case templates.
class CaseTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        rewards = Create("RewardsManager")->AddComponent<RewardsManager>();
        cases = Create("PinballCaseManager")->AddComponent<PinballCaseManager>();
        Step();  // the pools are built when the rewards manager starts
        Random::Seed(11);
    }
    void TearDown() override {
        PinballCaseManager::clock = nullptr;
        RewardTest::TearDown();
    }

    static std::vector<std::string> Ids(const CasePrizes& prizes) {
        std::vector<std::string> ids;
        for (const auto& prize : prizes) ids.push_back(prize ? prize->unlockId : "-");
        return ids;
    }
    std::vector<std::string> SavedIds(CaseType type) const {
        std::vector<std::string> ids;
        if (const auto list = cases->SavedIdsOf(type))
            for (const auto& id : *list) ids.push_back(id.value_or("null"));
        return ids;
    }
    static std::shared_ptr<StringList> List(std::initializer_list<StringList::Item> items) {
        return std::make_shared<StringList>(items);
    }

    RewardsManager* rewards = nullptr;
    PinballCaseManager* cases = nullptr;
};

}  // namespace zk::testing

#pragma once
#include "economy/CurrencyManager.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizePanel.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"
#include "wheel/BonusManager.h"
#include "wheel/WheelItem.h"
#include "wheel/WheelMovement.h"

namespace zk::testing {

/// The wheel panel over the small reward catalogue, with a wallet and a prize reveal; coins won are red.
class WheelTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        UiSystem::Install(engine());
        wallet = Create("CurrencyManager")->AddComponent<CurrencyManager>();
        reveal = AddPrizeManager(scene());
        BonusManager::contentPath = JoinPath(JoinPath(SourceAssetsDir(), "wheel"), "wheel.json");
        BonusManager::batteryStateSource = [] { return BatteryState::Red; };
        bonus = Create("BonusManager")->AddComponent<BonusManager>();
        wheel = bonus->wheelMovement;
        Step();
    }
    void TearDown() override {
        BonusManager::contentPath.clear();
        BonusManager::batteryStateSource = nullptr;
        EngineTest::TearDown();
    }
    const CoinRewardObject& CoinsOf(const WheelItem& item) const {
        EXPECT_TRUE(item.reward && item.reward->rewardType() == RewardType::Currency);
        return static_cast<const CoinRewardObject&>(*item.reward);
    }
    /// Steps until the wheel has stopped and handed its prize on, or a time limit.
    bool SpinToReveal(float maxSeconds = 30.0f) {
        for (float t = 0; t < maxSeconds; t += 1.0f / 60.0f) {
            Step();
            if (reveal->IsShowing() && !bonus->IsOpen()) return true;
        }
        return false;
    }

    CurrencyManager* wallet = nullptr;
    PrizeManager* reveal = nullptr;
    BonusManager* bonus = nullptr;
    WheelMovement* wheel = nullptr;
};

}  // namespace zk::testing

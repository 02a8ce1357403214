#pragma once
#include "economy/CurrencyManager.h"
#include "pinball/PrizeManager.h"
#include "pinball/PrizePanel.h"
#include "platform/core/FileUtil.h"
#include "platform/ui/UiSystem.h"
#include "store/BundleBannerUI.h"
#include "store/BundleCatalogue.h"
#include "store/BundleUI.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

namespace zk::testing {

// B_0 is premium (a Premium track); B_1 four accessories of 210 coins each for 1000 universal coins and 150 more;
// B_2 a character, an accessory and a track for 900 and 150; B_3 a second character alone.
inline const char* TEST_BUNDLES = R"([
 {"id": "B_0", "label": "characterBundle", "premium": true, "rewards": ["T_000007"]},
 {"id": "B_1", "label": "fruityBundle", "price": [0, 0, 0, 1000], "coins": [0, 0, 0, 150],
  "rewards": ["A_000000", "A_000005", "A_000010", "A_000017"]},
 {"id": "B_2", "label": "surferBundle", "price": [0, 0, 0, 900], "coins": [0, 0, 0, 150],
  "rewards": ["C_000001", "A_000001", "T_000001"]},
 {"id": "B_3", "label": "flightBundle", "price": [0, 0, 0, 300], "rewards": ["C_000002"]}
])";

/// The shipped reward catalogue with the test bundles, a wallet, a prize reveal, the banner and the popup, after the tutorial.
class StoreTest : public RewardTest {
protected:
    StoreTest() { useShippedCatalogue = true; }
    void SetUp() override {
        RewardTest::SetUp();
        UiSystem::Install(engine());
        BundleCatalogue::contentPath = JoinPath(dataDir(), "bundles.json");
        WriteFileAtomic(BundleCatalogue::contentPath, TEST_BUNDLES);
        data().tutorialStep = TutorialStep::Complete;
        wallet = Create("CurrencyManager")->AddComponent<CurrencyManager>();
        reveal = AddPrizeManager(scene());
        banner = Create("Bundle Banner")->AddComponent<BundleBannerUI>();
        popup = Create("Bundle Popup")->AddComponent<BundleUI>();
        Step();
    }
    void TearDown() override {
        BundleCatalogue::contentPath.clear();
        EngineTest::TearDown();
    }
    const BundleObject& Bundle(std::string_view id) const {
        for (const RewardBundle* bundle : unlocks->bundles)
            if (bundle->unlockId == id) return *BundleCatalogue::Find(bundle);
        throw std::runtime_error("no bundle " + std::string(id));
    }
    void Own(std::string_view id) { unlocks->unlocksDictionary->Set(std::string(id), true); }
    void Offer(std::string_view id) {
        unlocks->currentBundle = &Bundle(id);
        data().currentBundleID = std::string(id);
    }
    /// Closes every reveal the panel queues, then lets the coins land.
    void CloseReveals() {
        for (int i = 0; i < 20 && reveal->IsShowing(); ++i) {
            StepSeconds(1.5f);
            reveal->Hide();
        }
        StepSeconds(2.0f);
    }

    CurrencyManager* wallet = nullptr;
    PrizeManager* reveal = nullptr;
    BundleBannerUI* banner = nullptr;
    BundleUI* popup = nullptr;
};

}  // namespace zk::testing

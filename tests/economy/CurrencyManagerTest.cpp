/*
 * Checks the wallet of CurrencyManager together with a real SaveManager. An amount is followed to
 * four places: the wallet, the save data in memory, the save file on disk and the coin texts.
 * Gains and spends differ, as a gain is written to disk and a spend alone is not. The fixture
 * counts requests for the collect sound and records the strings sent to the texts, so the tests
 * can check timing by stepping the engine.
 */
#include "economy/CurrencyManager.h"
#include "economy/Globals.h"
#include "economy/SaveFile.h"
#include "economy/SaveManager.h"
#include "platform/core/FileUtil.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

class CurrencyManagerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        save = Create("SaveManager")->AddComponent<SaveManager>();
        wallet = Create("CurrencyManager")->AddComponent<CurrencyManager>();
        sounds = 0;
        // The event is static and the lambda captures this, so the fixture registers itself as
        // owner and TearDown removes it before the object is gone.
        CurrencyManager::OnCollectSoundRequested.Add([this] { ++sounds; }, this);
        Step();
    }
    void TearDown() override {
        CurrencyManager::OnCollectSoundRequested.RemoveOwner(this);
        EngineTest::TearDown();
    }
    Currency SavedWallet() {
        // Flush brings a save that is still waiting to disk before the file is read. It does not
        // force one, as the spend test shows: there the file keeps the older amount.
        if (SaveManager::instance) SaveManager::instance->Flush();
        std::string error;
        const auto data = ReadSaveData(ReadFile(GLOBALS::PATH_SAVE_DATA()).value_or(""), error);
        EXPECT_TRUE(data) << error;
        // When the file cannot be read, the result is -1 in all four members, which matches no
        // amount the tests expect.
        return data ? data->player_currency : Currency(-1, -1, -1, -1);
    }
    /// Four coin texts, each under a parent that pulses, writing what they show into `shown`.
    void WireCounters() {
        std::array<CurrencyManager::CoinCounter, 4> counters;
        for (int i = 0; i < 4; ++i) {
            parents[i] = Create("Counter" + std::to_string(i));
            // The parents outlive a scene load and carry their texts with them, which the test
            // that loads a scene relies on.
            parents[i]->DontDestroyOnLoad();
            GameObject* text = Create("Text" + std::to_string(i));
            text->SetParent(parents[i]);
            counters[i].text = text;
            counters[i].setText = [this, i](const std::string& value) { shown[i].push_back(value); };
        }
        wallet->SetCounters(std::move(counters));
        // Drops whatever was written while the counters were being set, so the tests see only
        // later updates.
        for (auto& s : shown) s.clear();
    }

    SaveManager* save = nullptr;
    CurrencyManager* wallet = nullptr;
    int sounds = 0;
    std::array<GameObject*, 4> parents{};
    std::array<std::vector<std::string>, 4> shown;
};

TEST_F(CurrencyManagerTest, AGainIsSavedAndSoundedAndTheWalletIsTheSavesValue) {
    wallet->AddCurrency(Currency(3, 0, 1, 2));
    EXPECT_EQ(wallet->Currency, Currency(3, 0, 1, 2));
    EXPECT_EQ(save->saveData->player_currency, wallet->Currency);
    EXPECT_EQ(SavedWallet(), Currency(3, 0, 1, 2));
    EXPECT_EQ(sounds, 1);
    // With both flags false the gain is still saved, but the sound count stays at 1.
    wallet->AddCurrency(Currency(1, 1, 1, 1), false, false);
    EXPECT_EQ(SavedWallet(), Currency(4, 1, 2, 3));
    EXPECT_EQ(sounds, 1);
}

TEST_F(CurrencyManagerTest, ASpendIsNeitherSavedNorSounded) {
    wallet->AddCurrency(Currency(10, 0, 0, 15));
    const Currency price(20, 0, 0, 0);
    ASSERT_TRUE(wallet->Currency.CanPurchase(price));
    // The price is 20 of the first coin and the wallet has 10, so the fourth member pays the other
    // 10 one for one: 15 - 10 leaves 5.
    wallet->RemoveCurrency(wallet->Currency.GetSpend(price));
    EXPECT_EQ(wallet->Currency, Currency(0, 0, 0, 5));
    EXPECT_EQ(save->saveData->player_currency, Currency(0, 0, 0, 5));
    // The file still has the amount from the gain, although the save data in memory already shows
    // the spend.
    EXPECT_EQ(SavedWallet(), Currency(10, 0, 0, 15));
    EXPECT_EQ(sounds, 1);
}

TEST_F(CurrencyManagerTest, GameplayTrackingTotalsGainsOnlyWhileOn) {
    wallet->AddCurrency(Currency(5, 0, 0, 0));
    EXPECT_EQ(wallet->gameplayCurrency, Currency());
    wallet->SetGameplayTrackingState(true);
    wallet->AddCurrency(Currency(1, 2, 0, 0));
    wallet->AddCurrency(Currency(0, 0, 3, 0));
    // A spend does not lower the tracked total, which stays at 1, 2, 3, 0.
    wallet->RemoveCurrency(Currency(1, 0, 0, 0));
    EXPECT_EQ(wallet->gameplayCurrency, Currency(1, 2, 3, 0));
    wallet->SetGameplayTrackingState(false);
    wallet->AddCurrency(Currency(9, 9, 9, 9));
    EXPECT_EQ(wallet->gameplayCurrency, Currency(1, 2, 3, 0)) << "stopping keeps the total for the report";
    // Switching tracking on again starts a new total from zero.
    wallet->SetGameplayTrackingState(true);
    EXPECT_EQ(wallet->gameplayCurrency, Currency());
}

TEST_F(CurrencyManagerTest, EverySceneLoadReReadsTheWalletFromTheSave) {
    SceneManager::RegisterScene("Next", [](Scene& s) { s.CreateGameObject("Thing"); });
    WireCounters();
    save->NewGame();
    // The save is changed directly, past the wallet. Only the scene load that follows makes the
    // wallet and its texts take the new amounts.
    save->saveData->player_currency = Currency(7, 8, 9, 10);
    engine().scenes().LoadScene("Next");
    Step();
    EXPECT_EQ(wallet->Currency, Currency(7, 8, 9, 10));
    ASSERT_FALSE(shown[3].empty());
    EXPECT_EQ(shown[0].back(), "7");
    EXPECT_EQ(shown[3].back(), "10");
}

TEST_F(CurrencyManagerTest, CountsWiredTextsUpOverASecondAndSmallGainsAtOnce) {
    wallet->AddCurrency(Currency(5, 0, 0, 0), false, false);
    WireCounters();
    // The first coin goes from 5 to 15 and has to count up, while the third gains only 2 and must
    // show at once.
    wallet->AddCurrency(Currency(10, 0, 2, 0), false, true);
    Step();
    ASSERT_FALSE(shown[2].empty());
    EXPECT_EQ(shown[2].back(), "2") << "two coins or fewer show at once";
    Step(2);
    EXPECT_GT(parents[2]->transform().localScale().x, 1.0f) << "a text set at once still pulses";
    // About half of the one-second count has now passed, so the text must be strictly between 5
    // and 15. The next 0.6 seconds carry it past the end.
    StepSeconds(0.5f);
    ASSERT_FALSE(shown[0].empty());
    const int halfway = std::stoi(shown[0].back());
    EXPECT_GT(halfway, 5);
    EXPECT_LT(halfway, 15);
    EXPECT_TRUE(Tween::IsTweening(*parents[0])) << "each update restarts the parent's pulse";
    StepSeconds(0.6f);
    EXPECT_EQ(shown[0].back(), "15");
    EXPECT_TRUE(shown[1].empty()) << "members without a gain are not touched";
    EXPECT_TRUE(shown[3].empty());
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(parents[0]->transform().localScale().x, 1.0f) << "the pulse goes there and back once";
    EXPECT_FALSE(Tween::IsTweening(*parents[0]));
}

TEST_F(CurrencyManagerTest, ASpendCountsDown) {
    wallet->AddCurrency(Currency(0, 40, 0, 0), false, false);
    WireCounters();
    wallet->RemoveCurrency(Currency(0, 30, 0, 0));
    // After a quarter of a second the text must have left 40 but not yet reached 40 - 30 = 10.
    StepSeconds(0.25f);
    ASSERT_FALSE(shown[1].empty());
    const int early = std::stoi(shown[1].back());
    EXPECT_LT(early, 40);
    EXPECT_GT(early, 10);
    StepSeconds(1.0f);
    EXPECT_EQ(shown[1].back(), "10");
}

}  // namespace
}  // namespace zk

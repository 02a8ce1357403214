#pragma once
#include "economy/BatteryState.h"
#include "economy/DateTime.h"
#include "platform/core/Singleton.h"
#include "wheel/WheelTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Button;
class CanvasGroup;
class GameObject;
class Image;
class LanguageText;
class RewardObject;
class SaveData;
class Text;
class WheelMovement;

/// The prize wheel panel over every scene: the daily coin wheel after the login-streak strip, the coin wheel after an
/// ad on the start screen and the rentals wheel after an ad on the character screen. One prize per showing, handed to
/// the prize reveal.
class BonusManager : public Singleton<BonusManager> {
public:
    static constexpr const char* STREAK_KEY = "DailyLoginStreak";
    static inline std::string contentPath;  // the assets' "wheel/wheel.json" when empty

    void Awake() override;
    void OnDestroy() override;

    void ShowWheelPanel(WheelType _wheelType, bool _isDailyBonus);
    void HideWheelPanel();
    /// The close button and the back key before the spin: the panel goes without a prize, as when it is hidden (a
    /// daily wheel counts as taken for today). Nothing once the wheel turns.
    void CloseWheelPanel();
    void GeneratePrizes(WheelType _wheelType, bool _isDailyBonus);
    void StartedSpinning();
    void FinishedSpinning();
    static void Shuffle(std::vector<const RewardObject*>& _rewards);

    /// The panel takes input (from ShowWheelPanel until HideWheelPanel).
    bool IsOpen() const { return open_; }
    /// The segment the wheel's angle points at now.
    int SelectedSegment() const;

    /// The daily wheel is due when the local date of the last case generation is not today.
    static bool IsDailyBonusDue(const SaveData& save, DateTime now);
    /// The stored streak, -1 when absent.
    static int StoredStreak();
    /// The streak goes on when the day after the last case generation is today or later, else it restarts at 0; stored.
    static int AdvanceLoginStreak(const SaveData& save, DateTime now);

    /// Set by the run: the colour of coins won now, and holding the idle hero still while the panel is up.
    static inline std::function<BatteryState()> batteryStateSource;
    static inline std::function<void()> holdRunPlayer;

    WheelContent content;
    CanvasGroup* group = nullptr;
    WheelMovement* wheelMovement = nullptr;
    CanvasGroup* prizeWheelGroup = nullptr;
    CanvasGroup* dailySelectionGroup = nullptr;
    std::vector<WheelItem*> wheelPrizes;
    std::vector<WheelItemList> dailyPrizes;
    std::vector<CanvasGroup*> dailyPrizeGroups;
    std::vector<Text*> dayTexts;
    std::vector<ColorList> dailyPrizeColors;
    std::vector<DailyPrizeChunkList> dailyPrizeCoinRewards;
    Image* dailySelectionIndicator = nullptr;
    Text* title = nullptr;
    GameObject* spinButton = nullptr;
    Button* closeButton = nullptr;
    bool isDailyBonus = false;
    int currentDailyBonus = 0;
    /// The wheel's kind in this showing.
    WheelType wheelType = WheelType::Coins;

private:
    void Build();
    void SetupCoinSegment(WheelItem& item, const DailyPrizeChunk& chunk, Color color, BatteryState batteryColor);
    Routine DayStripRoutine();
    Routine ResultRoutine();
    void GivePrize(const WheelItem& item);
    bool open_ = false;
};

}  // namespace zk

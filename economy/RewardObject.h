#pragma once
#include "economy/BatteryState.h"
#include "economy/Currency.h"
#include "economy/RewardLabels.h"
#include "economy/RewardTypes.h"
#include "platform/core/Math.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zk {

/// Anything the player can own or be paid: a data asset made with the game's content.
class RewardObject {
public:
    virtual ~RewardObject() = default;

    /// Name, id, tier and themes: "Spark | C_000000 | Free | [All]".
    virtual std::string ToString() const;
    virtual RewardType rewardType() const = 0;

    /// The current language's name; the English one (logged as missing) when the language has none.
    std::string RewardName() const;
    std::string GetEnglishRewardName() const;

    std::string rewardLabel;
    std::string unlockId;
    Currency cost;
    std::string icon;
    RewardTier tier = RewardTier::None;
    std::vector<RewardTheme> themes;
};

class AccessoryRewardObject : public RewardObject {
public:
    RewardType rewardType() const override { return RewardType::Accessory; }
    /// Names of the accessory parts the rig places.
    std::vector<std::string> parts;
    /// The catalogue's "none" entry, which takes a worn accessory off.
    bool WearsNothing() const { return parts.empty(); }
};

class CharacterRewardObject;

class SkinRewardObject : public RewardObject {
public:
    RewardType rewardType() const override { return RewardType::Skin; }
    const CharacterRewardObject* character = nullptr;
    std::string skinMat;
    std::string deathMat;
    std::string shader;
    std::vector<std::string> particles;
    std::string loseParticles;
    std::string screenParticles;
    std::vector<std::string> trailRenderer;
    /// The hero's roll per unit of maxBank at the lane's edge: a gentle 27 degrees with the run's 270 unless the skin says otherwise.
    Vec3 bankAxis{0.0f, 0.0f, -0.1f};
};

class TrackRewardObject : public RewardObject {
public:
    RewardType rewardType() const override { return RewardType::Track; }
    /// Values of the audio's `BGMType`: the music played normally and while shielded.
    int32_t bgmType = 0;
    int32_t shieldBgmType = 0;
    std::array<float, 5> bpm{};
};

class CharacterRewardObject : public RewardObject {
public:
    RewardType rewardType() const override { return RewardType::Character; }
    std::string characterPrefab;
    /// The roster group the character is listed in.
    std::string group;
    const TrackRewardObject* defaultTrack = nullptr;
    const SkinRewardObject* defaultSkin = nullptr;
    const AccessoryRewardObject* defaultAccessory = nullptr;
};

/// Coins paid out by a case, the wheel or a bundle; never owned.
class CoinRewardObject : public RewardObject {
public:
    RewardType rewardType() const override { return RewardType::Currency; }
    int32_t amount = 0;
    BatteryState color = BatteryState::Universal;
};

}  // namespace zk

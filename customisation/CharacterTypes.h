#pragma once
#include "economy/Currency.h"
#include "economy/RewardObject.h"
#include "economy/RewardTypes.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class ParticleSystem;

/// One group of the roster: one platform of the carousel.
struct CharacterGroup {
    /// The group's name; nothing reads it but people.
    std::string label;
    std::vector<const CharacterRewardObject*> charList;

    int32_t Count() const { return static_cast<int32_t>(charList.size()); }
    const CharacterRewardObject*& operator[](size_t key) { return charList[key]; }
    const CharacterRewardObject* operator[](size_t key) const { return charList[key]; }
};

/// The current character and what it wears, rebuilt at every selection. Null items are unknown ids.
struct Character {
    Character() = default;
    /// Copies the entry's name, id, cost, tier and themes; wears the entry's defaults.
    explicit Character(const CharacterRewardObject& reward)
        : charName(reward.rewardLabel),
          charId(reward.unlockId),
          cost(reward.cost),
          tier(reward.tier),
          themes(reward.themes),
          track(reward.defaultTrack),
          skin(reward.defaultSkin),
          accessory(reward.defaultAccessory) {}

    std::string charName;
    std::string charId;
    Currency cost;
    RewardTier tier = RewardTier::None;
    std::vector<RewardTheme> themes;
    const TrackRewardObject* track = nullptr;
    const SkinRewardObject* skin = nullptr;
    const AccessoryRewardObject* accessory = nullptr;
};

/// When a skin's particle effect fires; only `OnDash` is acted on (by the hero's animation).
enum class ParticleAnimation : int32_t { None = 0, Quarter = 1, Half = 2, Full = 3, OnDash = 4 };

/// A skin's particle effect: in a skin's template list `effect` names the look, in a rig `system` is the live one.
struct CharacterParticle {
    Ref<ParticleSystem> system;
    std::string effect;
    /// Shared with the template it was made from.
    std::shared_ptr<const std::vector<ParticleAnimation>> animation;
    /// Particles emitted at once per firing; 0 or less starts the effect's own emission.
    int32_t emitStrength = 0;
};

/// One visual piece of an accessory, named by its template.
struct AccessoryPart {
    std::string visual;
};

}  // namespace zk

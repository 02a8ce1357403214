/*
 * Boots reward tests on the shipped catalogue and adds typed access to characters, skins,
 * accessories and saved looks. SetUp creates no manager, so a test calls MakeManager itself once
 * the save is as it wants it. A SelectionLog collects the ids announced while it lives.
 */
#pragma once
#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "tests/economy/rewards/RewardTestCatalogue.h"

#include <string>
#include <vector>

namespace zk::testing {

/// The shipped catalogue and looks on a fresh save, with the character manager made the way the boot does.
class CharacterTest : public RewardTest {
protected:
    void SetUp() override {
        useShippedCatalogue = true;
        RewardTest::SetUp();
        Step();
    }
    void TearDown() override {
        RewardTest::TearDown();
        // The static pointer outlives a test, so it is cleared before the next one can see the old
        // scene.
        CharacterRig::screenParticlesParent = nullptr;
    }

    CharacterManager* MakeManager() {
        manager = Create("CharacterManager")->AddComponent<CharacterManager>();
        return manager;
    }
    const CharacterRewardObject& CharacterReward(std::string_view id) const {
        return static_cast<const CharacterRewardObject&>(Reward(id));
    }
    const SkinRewardObject& SkinReward(std::string_view id) const { return static_cast<const SkinRewardObject&>(Reward(id)); }
    const AccessoryRewardObject& AccessoryReward(std::string_view id) const {
        return static_cast<const AccessoryRewardObject&>(Reward(id));
    }
    // Dereferences twice: the id must have an entry in the save, and that entry must not be null.
    CharacterSaveData& Dress(std::string_view charId) const { return **data().player_characters->Find(charId); }

    CharacterManager* manager = nullptr;
};

/// Records every announcement of a new current character.
struct SelectionLog {
    SelectionLog() {
        // Registered under this, so the destructor can remove the handler before the captured
        // pointer dies.
        CharacterManager::OnCharacterSelected.Add([this](const CharacterRewardObject& c) { ids.push_back(c.unlockId); }, this);
    }
    ~SelectionLog() { CharacterManager::OnCharacterSelected.RemoveOwner(this); }
    SelectionLog(const SelectionLog&) = delete;
    SelectionLog& operator=(const SelectionLog&) = delete;
    std::vector<std::string> ids;
};

}  // namespace zk::testing

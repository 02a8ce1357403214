/*
 * Exercises CharacterManager against the reward catalogue and save data that the CharacterTest
 * fixture provides. The manager acts on the saved choice when MakeManager creates it, so tests
 * that need a particular save write it first. SetCurrentCharacter and EquipRewardToCharacter then
 * change the state, and a SelectionLog collects the ids that are announced. The later tests cover
 * the models the manager generates, and CurrentCharacterModel, which swaps its child when the
 * selection changes.
 */
#include "customisation/CharacterLooks.h"
#include "customisation/CurrentCharacterModel.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/customisation/characters/CharacterSupport.h"

namespace zk::testing {
namespace {

TEST_F(CharacterTest, RosterGroupsFollowTheCatalogueOrder) {
    MakeManager();
    ASSERT_EQ(manager->characters.size(), 4u);
    const std::vector<std::string> labels{"Classics", "Critters", "Machines", "Heroes"};
    for (size_t g = 0; g < labels.size(); ++g) {
        EXPECT_EQ(manager->characters[g].label, labels[g]);
        EXPECT_EQ(manager->characters[g].Count(), 3);
    }
    // Groups hold three characters in id order, so id number 3 opens the second group: 3 / 3 = 1,
    // remainder 0.
    EXPECT_EQ(manager->characters[1][0]->unlockId, "C_000003");
}

TEST_F(CharacterTest, StartsWithTheSavedChoiceWhenItIsOwned) {
    unlocks->Unlock(Reward("C_000004"));
    // Must be written before MakeManager, since the manager picks its starting character at
    // creation.
    data().player_characterSelected = "C_000004";
    MakeManager();
    EXPECT_EQ(manager->currentCharacter.charId, "C_000004");
    // Id number 4 sits in group 4 / 3 = 1 at index 4 % 3 = 1.
    EXPECT_EQ(manager->currentCharacterGroup, 1);
    EXPECT_EQ(manager->currentCharacterIndex, 1);
    EXPECT_EQ(manager->currentCharacter.skin, &SkinReward("S_000020"));
}

TEST_F(CharacterTest, StartsWithTheDefaultWhenTheSavedChoiceIsNotOwned) {
    // Not unlocked here, so the manager may not start with it.
    data().player_characterSelected = "C_000007";
    MakeManager();
    EXPECT_EQ(manager->currentCharacter.charId, "C_000000");
    // The fallback is written back, so the save no longer names a character the player does not
    // own.
    EXPECT_EQ(data().player_characterSelected, "C_000000");
}

TEST_F(CharacterTest, SelectionIsAnnouncedAndSavedOnlyWhenAsked) {
    MakeManager();
    struct Case {
        const char* id;
        bool save;
        const char* selectedAfter;
    };
    // The rows share one manager and their order matters: the third expects C_000008 because the
    // second saved it and the third itself saves nothing.
    const Case cases[] = {{"C_000005", false, "C_000000"}, {"C_000008", true, "C_000008"}, {"C_000002", false, "C_000008"}};
    for (const Case& c : cases) {
        // A new log for each row, so that it holds the announcement of that one call.
        SelectionLog log;
        manager->SetCurrentCharacter(c.id, c.save);
        EXPECT_EQ(log.ids, std::vector<std::string>{c.id}) << c.id;
        EXPECT_EQ(manager->currentCharacter.charId, c.id);
        EXPECT_EQ(manager->currentCharacterObject, &CharacterReward(c.id));
        EXPECT_EQ(manager->SelectedCharacter(), c.selectedAfter) << c.id;
    }
}

TEST_F(CharacterTest, UnknownIdSelectsTheFirstCharacterAndSaysSo) {
    MakeManager();
    // Moves away from C_000000 first; otherwise the fallback to it could not be told from no
    // change at all.
    manager->SetCurrentCharacter("C_000006", false);
    LogCapture capture;
    SelectionLog log;
    manager->SetCurrentCharacter("C_999999", true);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "C_999999"));
    EXPECT_EQ(manager->currentCharacter.charId, "C_000000");
    EXPECT_EQ(manager->currentCharacterGroup, 0);
    EXPECT_EQ(manager->currentCharacterIndex, 0);
    // Even with saving asked for, the unknown id does not reach the save; the character chosen in
    // its place is what the save names.
    EXPECT_EQ(data().player_characterSelected, "C_000000");
    EXPECT_EQ(log.ids.size(), 1u);
}

TEST_F(CharacterTest, EquippingOnAnotherCharacterOnlyChangesItsRecord) {
    MakeManager();
    SelectionLog log;
    manager->EquipRewardToCharacter("C_000001", Reward("T_000000"));
    manager->EquipRewardToCharacter("C_000001", Reward("A_000003"));
    // C_000001 is not the current character, so its record changes without any announcement.
    EXPECT_TRUE(log.ids.empty());
    EXPECT_EQ(Dress("C_000001").character_accessory, "A_000003");
    EXPECT_EQ(manager->currentCharacter.charId, "C_000000");
}

TEST_F(CharacterTest, EquippingASkinOnTheCurrentCharacterRebuildsItOnce) {
    MakeManager();
    SelectionLog log;
    manager->EquipRewardToCharacter("C_000000", Reward("S_000002"));
    // Comparing the whole list also proves that the rebuild was announced once, not once per
    // changed part.
    EXPECT_EQ(log.ids, std::vector<std::string>{"C_000000"});
    EXPECT_EQ(manager->currentCharacter.skin, &SkinReward("S_000002"));
    EXPECT_EQ(Dress("C_000000").character_skin, "S_000002");
}

TEST_F(CharacterTest, EquippingACharacterOrAnUnknownCharacterChangesNothing) {
    MakeManager();
    // A copy, so the comparison below sees any change made to the record in the meantime.
    const CharacterSaveData before = Dress("C_000000");
    SelectionLog log;
    // A character is not something to wear, so this call must leave the record as it is.
    manager->EquipRewardToCharacter("C_000000", Reward("C_000001"));
    LogCapture capture;
    manager->EquipRewardToCharacter("C_424242", Reward("S_000002"));
    EXPECT_EQ(Dress("C_000000"), before);
    EXPECT_TRUE(log.ids.empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "C_424242"));
}

TEST_F(CharacterTest, SavedItemsMissingFromTheCatalogueLeaveTheSlotEmpty) {
    // Set before the manager exists, so the clean-up at creation meets it.
    Dress("C_000000").character_accessory = "A_GONE";
    MakeManager();
    // The clean-up at creation has repaired the unknown id to the default (no accessory).
    EXPECT_FALSE(Dress("C_000000").character_accessory.has_value());
    // Set after that clean-up, so the selection itself has to cope with an id the catalogue lacks:
    // the slot stays null and the skin is still found.
    Dress("C_000000").character_track = "T_GONE";
    manager->SetCurrentCharacter("C_000000", false);
    EXPECT_EQ(manager->currentCharacter.track, nullptr);
    EXPECT_EQ(manager->currentCharacter.skin, &SkinReward("S_000000"));
}

TEST_F(CharacterTest, LookUpsFindTheFirstOccurrenceOfACharacterListedTwice) {
    MakeManager();
    const CharacterRewardObject* pig = &CharacterReward("C_000003");
    // The pig keeps its own place at group 1, index 0, and is added at the end of group 3 and at
    // group 0, index 1. Searching from the front must give (0, 1).
    manager->characters[3].charList.push_back(pig);
    manager->characters[0].charList.insert(manager->characters[0].charList.begin() + 1, pig);
    manager->SetCurrentCharacter("C_000003", false);
    EXPECT_EQ(manager->currentCharacterGroup, 0);
    EXPECT_EQ(manager->currentCharacterIndex, 1);
    EXPECT_EQ(manager->GetCharacterGroup(*pig), 0);
    EXPECT_EQ(manager->GetCharacterIndex(*pig), 1);
    EXPECT_EQ(manager->GetCharacterGroup(CharacterReward("C_000011")), 3);
}

TEST_F(CharacterTest, TheUnlocksResetOfTheSelectedCharacterSelectsTheDefault) {
    unlocks->Unlock(Reward("C_000004"));
    data().player_characterSelected = "C_000004";
    MakeManager();
    (*data().player_unlocks->Find("C_000004")) = false;
    SelectionLog log;
    // The ownership flag above was cleared straight in the save data. This call is what makes the
    // manager look again and leave the character that is no longer owned.
    unlocks->ClearRental();
    EXPECT_EQ(manager->currentCharacter.charId, "C_000000");
    EXPECT_FALSE(log.ids.empty());
    // Only the last announcement is fixed, so the reset may announce more than once on the way.
    EXPECT_EQ(log.ids.back(), "C_000000");
}

TEST_F(CharacterTest, ASecondManagerDestroysItself) {
    MakeManager();
    auto* second = Create("Second")->AddComponent<CharacterManager>();
    // The first manager keeps the instance pointer as soon as a second one is added.
    EXPECT_NE(CharacterManager::instance, second);
    Step();
    // Checked again after the step, because the removal of the second manager must not clear or
    // replace the pointer to the first.
    EXPECT_EQ(CharacterManager::instance, manager);
}

// One way of holding the character, with the shader its materials must then have. Renting counts
// as much as owning.
struct ModelCase {
    const char* name;
    bool owned;
    bool rented;
    const char* shader;
};

class GeneratedModel : public CharacterTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(GeneratedModel, LooksOwnedOnlyWhenOwnedOrRented) {
    const ModelCase c = GetParam();
    MakeManager();
    const CharacterRewardObject& rocket = CharacterReward("C_000006");
    if (c.owned) unlocks->Unlock(rocket);
    // A rental is only a pointer to the reward, so the character stays locked in the save.
    if (c.rented) unlocks->currentRental = &rocket;
    CharacterRig* rig = nullptr;
    GameObject* model = manager->GenerateCharacterGameObject(rocket, rig);
    ASSERT_NE(rig, nullptr);
    // No parent was passed, so the model stands at the top of the scene.
    EXPECT_EQ(model->parent(), nullptr);
    EXPECT_EQ(rig->EquippedSkin(), &SkinReward("S_000030"));
    EXPECT_EQ(rig->baseMat->shaderName(), c.shader);
    // The dead material is switched too; otherwise a locked model would show colour once it took
    // its dead look.
    EXPECT_EQ(rig->deathMat->shaderName(), c.shader);
    EXPECT_EQ(rig->meshRenderer.front()->sharedMaterial(), rig->baseMat);
    const bool looksOwned = c.owned || c.rented;
    EXPECT_EQ(rig->particlesParent->activeSelf(), looksOwned);
    // Without this check the loop below would pass on a model that has no trails.
    ASSERT_FALSE(rig->trail.empty());
    for (TrailRenderer* trail : rig->trail) EXPECT_EQ(trail->enabled(), looksOwned);
}

// The last argument names each run after its case, so a failure reads ".../Rented" and not
// ".../2".
INSTANTIATE_TEST_SUITE_P(Ownership, GeneratedModel,
                         ::testing::Values(ModelCase{"Locked", false, false, "Unlit/GreyScale"},
                                           ModelCase{"Owned", true, false, "Mobile/Unlit (Supports Lightmap)"},
                                           ModelCase{"Rented", false, true, "Mobile/Unlit (Supports Lightmap)"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CharacterTest, GeneratedModelWearsTheSavedDressUnderItsParent) {
    MakeManager();
    unlocks->Unlock(Reward("S_000003"));
    unlocks->Unlock(Reward("A_000008"));
    // Written straight into the record, so the model can only get this dress by reading the save.
    Dress("C_000000").character_skin = "S_000003";
    Dress("C_000000").character_accessory = "A_000008";
    GameObject* holder = Create("Holder");
    CharacterRig* rig = nullptr;
    GameObject* model = manager->GenerateCharacterGameObject(CharacterReward("C_000000"), rig, holder);
    EXPECT_EQ(model->parent(), holder);
    EXPECT_EQ(rig->EquippedSkin(), &SkinReward("S_000003"));
    EXPECT_EQ(rig->EquippedAccessory(), &AccessoryReward("A_000008"));
    ASSERT_EQ(rig->spawnedAccessories.size(), 1u);
    // The accessory part hangs on the model's head anchor, not on its root.
    EXPECT_EQ(rig->spawnedAccessories[0]->parent()->name(), "Anchor head");
}

TEST_F(CharacterTest, TheHeroModelFollowsTheCurrentCharacter) {
    MakeManager();
    GameObject* hero = Create("Character");
    auto* holder = hero->AddComponent<CurrentCharacterModel>();
    holder->scale = 0.5f;
    // The holder builds its model during the step, so rig() is not looked at earlier.
    Step();
    ASSERT_NE(holder->rig(), nullptr);
    GameObject* first = holder->modelObject();
    EXPECT_EQ(first->name(), "spark");
    unlocks->Unlock(Reward("C_000007"));
    manager->SetCurrentCharacter("C_000007", true);
    Step();
    // The old model must be gone, not merely hidden behind the new one.
    EXPECT_EQ(hero->childCount(), 1u);
    EXPECT_EQ(holder->modelObject()->name(), "robot");
    // The holder's scale has to be applied again to every model it makes; here it is checked on
    // the second.
    EXPECT_FLOAT_EQ(holder->modelObject()->transform().localScale().x, 0.5f);
    GameObject::Destroy(hero);
    Step();
    // OnCharacterSelected is static and outlives the holder. A listener left behind would be
    // called for a destroyed component at the next selection.
    EXPECT_EQ(CharacterManager::OnCharacterSelected.listenerCount(), 0u);
}

}  // namespace
}  // namespace zk::testing

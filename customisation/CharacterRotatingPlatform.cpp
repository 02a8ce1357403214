/*
 * Fills one carousel platform: asks the CharacterManager for each character's model, sets it on
 * the ring at its own angle, lays a shadow on the disc beneath it and marks new items. The
 * character list, radius and angles must be set before SetupPlatform runs.
 */
#include "customisation/CharacterRotatingPlatform.h"

#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Log.h"
#include "platform/render/BlobShadow.h"

#include <cmath>

namespace zk {

namespace {
/// How wide a character's shadow is on its disc, in the character's own units.
constexpr float SHADOW_WIDTH = 1.6f;
}  // namespace

void CharacterRotatingPlatform::SetupPlatform() {
    CharacterManager* roster = CharacterManager::instance;
    if (!roster) {
        Log::Error("A carousel platform needs the CharacterManager; it stays empty.");
        return;
    }
    // Five characters stand 72 degrees apart. An empty list skips the loop, so the step is then
    // unused.
    const float step = 360.0f / static_cast<float>(characters.size());
    for (size_t a = 0; a < characters.size(); ++a) {
        if (!characters[a]) continue;
        CharacterRig* rig = nullptr;
        GameObject* model = roster->GenerateCharacterGameObject(*characters[a], rig);
        characterRigs.push_back(rig);
        const Vec3 templateScale = model->transform().lossyScale();
        model->SetParent(&gameObject(), true);
        const float theta = (offsetAngle + step * static_cast<float>(a)) * (3.1415927f / 180.0f);
        model->transform().SetLocalPosition(Vec3(startingLocalCenter.x + radius * std::cos(theta), startingLocalCenter.y,
                                                 startingLocalCenter.z + radius * std::sin(theta)));
        // The yaw falls as the ring angle grows: with four characters and an offset of 90, angles
        // 90, 180, 270 and 360 get yaws 180, 90, 0 and -90.
        model->transform().SetLocalEulerAngles(Vec3(0.0f, 180.0f - step * static_cast<float>(a), 0.0f));
        // Dividing by the platform's scale keeps the model's world size: scale 1 on a platform of
        // scale 2 becomes 0.5.
        model->transform().SetLocalScale(templateScale / transform().lossyScale());
        // The shadow stays on the disc while the model hops and turns above it.
        const float footprint = SHADOW_WIDTH * templateScale.x / transform().lossyScale().x;
        BlobShadows::AddUnder(gameObject(),
                              Vec3(model->transform().localPosition().x, floorHeight, model->transform().localPosition().z),
                              Vec2(footprint, footprint * 0.8f));
        const UnlocksManager* unlocks = UnlocksManager::instance;
        if (rig && unlocks && unlocks->newItems && unlocks->newItems->Contains(characters[a]->unlockId))
            rig->ShowNewIndicator(true, newIndicatorPrefab);
    }
}

}  // namespace zk

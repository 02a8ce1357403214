#include "run/BlockPrefabs.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/BlockModels.h"
#include "run/Boost.h"
#include "run/BumperBlock.h"
#include "run/Coin.h"
#include "run/ElectricGate.h"
#include "run/Fan.h"
#include "run/Field.h"
#include "run/Lines.h"
#include "run/Magnet.h"
#include "run/Mole.h"
#include "run/Portal.h"
#include "run/Shield.h"
#include "run/SideLift.h"
#include "run/Spinner.h"
#include "run/SpinningElectricGate.h"
#include "run/Thwomp.h"
#include "run/Wall.h"

namespace zk {

namespace {

// Block roots move (spins, slides, recycling), so their colliders ride a kinematic body that
// follows the transform instead of being rebuilt as static shapes every frame.
template <typename T>
T* AddBlock(GameObject& root, int category) {
    auto* body = root.AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    T* block = root.AddComponent<T>();
    // Each Build function passes its own number, and no two of them here share one.
    block->category = category;
    return block;
}

// Sets no tag on the object; a caller that needs one, as the line bars do, sets it separately.
void AddSolid(GameObject& object, Vec3 size, Vec3 center = Vec3(0)) {
    auto* box = object.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
}

void AddTrigger(GameObject& object, Vec3 size, Vec3 center = Vec3(0)) {
    auto* box = object.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter(center);
}

// Posts are scenery; only the current between them kills, so a gate's edges stay fair.
void BuildGate(GameObject& root, ElectricGate& gate, float halfWidth, int rings) {
    for (float side : {-1.0f, 1.0f}) {
        AddPart(root, side < 0 ? "Left Post" : "Right Post", Vec3(side * halfWidth, 0, 0.1f), ModelShape::Cylinder,
                Vec3(0.35f, 1.5f, 0.35f), BlockColors::METAL, "");
    }
    for (int i = 0; i < rings; ++i) {
        RingSet ring;
        // Spreads the rings evenly from -0.5 up to 0.5: 4 rings sit at about -0.5, -0.17, 0.17 and
        // 0.5. The max avoids a division by zero for a single ring, which lands at -0.5.
        const float y = -0.5f + static_cast<float>(i) / static_cast<float>(std::max(rings - 1, 1));
        for (float side : {-1.0f, 1.0f}) {
            ring.parts.push_back(AddPart(root, "Ring " + std::to_string(i), Vec3(side * halfWidth, y, 0.1f), ModelShape::Torus,
                                         Vec3(0.6f, 0.12f, 0.6f), BlockColors::RING_ON, ""));
        }
        // One RingSet holds the left and right ring of the same height, and the sets are stored
        // from the bottom up.
        gate.ringParts.push_back(ring);
    }
    // The only part here that keeps the default tag, hence the only solid one. It runs from post
    // centre to post centre: a half width of 2.45 makes it 4.9 wide.
    gate.electricCurrent = AddPart(root, "Current", Vec3(0), ModelShape::Box, Vec3(halfWidth * 2.0f, 0.22f, 0.3f),
                                   BlockColors::ELECTRIC);
    // Built switched off, collider included, so a new gate is open until its current is activated.
    gate.electricCurrent->SetActive(false);
}

void AddArrow(GameObject& parent, std::string name, Vec3 localPos, std::vector<GameObject*>& out) {
    out.push_back(AddPart(parent, std::move(name), localPos, ModelShape::Cone, Vec3(0.5f, 0.35f, 0.15f), BlockColors::ARROW_ON, ""));
}

}  // namespace

void BuildWallBlock(GameObject& root) {
    AddBlock<Wall>(root, 1);
    const Vec3 size(2.0f, 0.5f, 0.5f);
    AddModel(root, ModelShape::RoundedBox, size, BlockColors::HAZARD);
    AddSolid(root, size);
}

void BuildFieldBlock(GameObject& root) {
    AddBlock<Field>(root, 5);
    const Vec3 size(1.6f, 0.35f, 0.9f);
    AddModel(root, ModelShape::RoundedBox, size, BlockColors::HAZARD);
    AddSolid(root, size);
}

void BuildSpinnerBlock(GameObject& root) {
    AddBlock<Spinner>(root, 6);
    // The bar is solid and reaches 1.5 to each side of the pivot; the hub has an empty tag and
    // therefore no collider.
    AddPart(root, "Bar", Vec3(0), ModelShape::RoundedBox, Vec3(3.0f, 0.3f, 0.4f), BlockColors::HAZARD);
    AddPart(root, "Hub", Vec3(0), ModelShape::Cylinder, Vec3(0.6f, 0.6f, 0.6f), BlockColors::METAL, "");
}

void BuildFanBlock(GameObject& root) {
    Fan* fan = AddBlock<Fan>(root, 16);
    GameObject* blades = root.AddChild("Blades");
    fan->bladesParent = &blades->transform();
    // A blade reaches from the hub outwards along its local x.
    fan->bladePrefab = [](GameObject& blade) {
        // Centred at 0.8 and 1.5 long, the blade spans 0.05 to 1.55 from the pivot, so its inner
        // end is hidden in the hub.
        AddPart(blade, "Blade", Vec3(0.8f, 0, 0), ModelShape::RoundedBox, Vec3(1.5f, 0.28f, 0.35f), BlockColors::HAZARD);
    };
    AddPart(root, "Hub", Vec3(0, 0, -0.1f), ModelShape::Cylinder, Vec3(0.5f, 0.5f, 0.5f), BlockColors::METAL, "");
    // The list must exist, and the parent and blade builder must be set, before BladeOrganizer is
    // called.
    fan->bladeList.emplace();
    fan->BladeOrganizer();
}

void BuildThwompBlock(GameObject& root) {
    Thwomp* thwomp = AddBlock<Thwomp>(root, 4);
    thwomp->closePositionX = 0.0f;
    thwomp->openPositionX = 1.4f;
    // Each crusher's inner face is at its own origin, so closePositionX 0 shuts the gap completely.
    const Vec3 size(2.6f, 1.0f, 0.8f);
    thwomp->leftThwomp = root.AddChild("Left");
    thwomp->rightThwomp = root.AddChild("Right");
    // Shifting each box by half its width, 1.3, makes the left one span -2.6 to 0 and the right
    // one 0 to 2.6 from their own origins.
    AddPart(*thwomp->leftThwomp, "Crusher", Vec3(-size.x / 2, 0, 0), ModelShape::RoundedBox, size, BlockColors::HAZARD_DARK);
    AddPart(*thwomp->rightThwomp, "Crusher", Vec3(size.x / 2, 0, 0), ModelShape::RoundedBox, size, BlockColors::HAZARD_DARK);
}

void BuildLinesBlock(GameObject& root) {
    Lines* lines = AddBlock<Lines>(root, 11);
    // The bars must be the root's only children: the block slides every direct child.
    for (int i = 0; i < 3; ++i) {
        GameObject* bar = root.AddChild("Line " + std::to_string(i));
        // Bars start at the left end of their travel, at y 0, 1.1 and 2.2. Being 0.3 thick, they
        // leave gaps of 0.8 between them.
        bar->transform().SetLocalPosition(Vec3(-lines->maxChildPosX, static_cast<float>(i) * 1.1f, 0));
        AddModel(*bar, ModelShape::RoundedBox, Vec3(2.6f, 0.3f, 0.4f), BlockColors::HAZARD);
        bar->SetTag("Obstacle");
        AddSolid(*bar, Vec3(2.6f, 0.3f, 0.4f));
    }
}

void BuildMoleBlock(GameObject& root) {
    Mole* mole = AddBlock<Mole>(root, 10);
    // The socket sits behind the lane so that a raised mole (local z -0.8) stands in the hero's plane
    // and a lowered one (0.4) is well behind it.
    GameObject* socket = root.AddChild("Socket");
    // This offset adds to the mole's own z: raised gives 0.8 - 0.8 = 0, lowered gives 0.8 + 0.4 =
    // 1.2. The body is 0.8 deep, so a lowered mole spans 0.8 to 1.6 and clears the lane. Changing
    // one of these depths means checking the others.
    socket->transform().SetLocalPosition(Vec3(0, 0, 0.8f));
    AddPart(*socket, "Burrow", Vec3(0, 0, 0.9f), ModelShape::Cylinder, Vec3(1.5f, 1.5f, 0.2f), BlockColors::METAL, "");
    mole->mole = AddPart(*socket, "Mole", Vec3(0, 0, Mole::MOLE_UP_POS), ModelShape::RoundedBox, Vec3(1.2f, 1.2f, 0.8f),
                         BlockColors::HAZARD);
}

void BuildSideLiftBlock(GameObject& root) {
    AddBlock<SideLift>(root, 3);
    const Vec3 size(2.4f, 0.8f, 0.8f);
    AddModel(root, ModelShape::RoundedBox, size, BlockColors::HAZARD_DARK);
    AddSolid(root, size);
    // The sensing volume reaches below the lift, so it moves before the hero gets there.
    auto* sensor = root.AddComponent<BoxCollider>();
    // The root now has two box colliders, so code that looks for one here must tell them apart by
    // the trigger flag.
    sensor->SetIsTrigger(true);
    sensor->SetSize(Vec3(6.0f, 4.2f, 2.0f));
    // Covers y from -4.7 to -0.5 below the root, ending 0.1 under the lift's lower face at -0.4.
    sensor->SetCenter(Vec3(0, -2.6f, 0));
}

void BuildBumperBlock(GameObject& root) {
    AddBlock<BumperBlock>(root, 7);
    // The sparks must be the first child: the bumper plays its first child on a hit.
    AddBurst(root, "Sparks", "Particles/bumperBurst");
    const Vec3 size(1.0f, 1.0f, 0.8f);
    AddModel(root, ModelShape::RoundedBox, size, BlockColors::HAZARD);
    AddSolid(root, size);
}

void BuildElectricGateBlock(GameObject& root) {
    auto* gate = AddBlock<ElectricGate>(root, 8);
    BuildGate(root, *gate, 2.45f, 4);
}

void BuildSpinningElectricGateBlock(GameObject& root) {
    auto* gate = AddBlock<SpinningElectricGate>(root, 9);
    // A narrower gate than the fixed one: the current is 3.0 wide and the three ring pairs sit at
    // -0.5, 0 and 0.5.
    BuildGate(root, *gate, 1.5f, 3);
}

void BuildCoinBlock(GameObject& root) {
    AddBlock<Coin>(root, 0);
    // The disc spins on a child of its own: the body and its round trigger stay put, so physics has nothing to follow.
    AddModel(*root.AddChild(std::string(Coin::FACE)), ModelShape::Disc, Vec3(0.6f, 0.6f, 0.12f), Coin::SharedMaterial());
    auto* trigger = root.AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.4f);
}

void BuildBoostBlock(GameObject& root) {
    auto* boost = AddBlock<Boost>(root, 12);
    AddTrigger(root, Vec3(1.2f, 1.8f, 1.0f));
    AddModel(root, ModelShape::RoundedBox, Vec3(1.1f, 1.7f, 0.2f), BlockColors::ARROW_OFF);
    // Arrows are appended from the bottom up, at y -0.55, 0 and 0.55, so index 0 is the lowest.
    // Their z of -0.15 puts them in front of the panel's face at -0.1.
    for (int i = 0; i < 3; ++i)
        AddArrow(root, "Arrow " + std::to_string(i), Vec3(0, -0.55f + 0.55f * static_cast<float>(i), -0.15f), boost->arrowRenderers);
}

void BuildShieldBlock(GameObject& root) {
    auto* shield = AddBlock<Shield>(root, 13);
    auto* trigger = root.AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.6f);
    shield->shield = AddPart(root, "Shield", Vec3(0), ModelShape::Sphere, Vec3(1.0f), BlockColors::PICKUP, "");
    // A child of the shield model rather than of the root, so it moves and hides together with it.
    AddPart(*shield->shield, "Emblem", Vec3(0, 0, -0.3f), ModelShape::Disc, Vec3(0.5f, 0.6f, 0.1f), BlockColors::ARROW_ON, "");
}

void BuildMagnetBlock(GameObject& root) {
    auto* magnet = AddBlock<Magnet>(root, 14);
    auto* trigger = root.AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.6f);
    // A horseshoe: two legs and the bend between them, with white tips.
    magnet->magnet = root.AddChild("Magnet");
    AddPart(*magnet->magnet, "Left Leg", Vec3(-0.42f, 0.12f, 0), ModelShape::RoundedBox, Vec3(0.32f, 0.9f, 0.32f), BlockColors::HAZARD,
            "");
    AddPart(*magnet->magnet, "Right Leg", Vec3(0.42f, 0.12f, 0), ModelShape::RoundedBox, Vec3(0.32f, 0.9f, 0.32f), BlockColors::HAZARD,
            "");
    AddPart(*magnet->magnet, "Bend", Vec3(0, -0.42f, 0), ModelShape::RoundedBox, Vec3(1.16f, 0.32f, 0.32f), BlockColors::HAZARD, "");
    AddPart(root, "Left Tip", Vec3(-0.42f, 0.62f, 0), ModelShape::Box, Vec3(0.33f, 0.16f, 0.33f), BlockColors::ARROW_ON, "");
    AddPart(root, "Right Tip", Vec3(0.42f, 0.62f, 0), ModelShape::Box, Vec3(0.33f, 0.16f, 0.33f), BlockColors::ARROW_ON, "");
    magnet->electric = root.AddChild("Electric");
    for (int i = 0; i < 3; ++i)
        AddPart(*magnet->electric, "Spark", Vec3(-0.42f + 0.42f * static_cast<float>(i), 0.9f, 0), ModelShape::Sphere, Vec3(0.16f),
                BlockColors::ELECTRIC, "");
}

void BuildPortalBlock(GameObject& root) {
    auto* portal = AddBlock<Portal>(root, 2);
    root.SetTag("Portal");
    AddTrigger(root, Vec3(5.0f, 0.6f, 2.0f));
    // A torus lies flat in the x-z plane, so the quarter turn about x stands it upright, facing
    // the camera. At z 0.6 it is behind the lane, and it has no collider.
    AddPart(root, "Arch", Vec3(0, 0, 0.6f), ModelShape::Torus, Vec3(4.6f, 0.25f, 4.6f), BlockColors::PORTAL, "")
        ->transform()
        .SetLocalEulerAngles(Vec3(90, 0, 0));
    // Arrow 2 is the lowest, so the light runs upward through 2, 1, 0.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.6f - 0.6f * static_cast<float>(i);
        // AddArrow only appends, so a fresh list per row makes entry 0 the left arrow and entry 1
        // the right one. Swapping the two calls would swap the sides.
        std::vector<GameObject*> made;
        AddArrow(root, "Left Arrow " + std::to_string(i), Vec3(-1.6f, y, 0), made);
        AddArrow(root, "Right Arrow " + std::to_string(i), Vec3(1.6f, y, 0), made);
        portal->leftArrows[static_cast<size_t>(i)] = made[0];
        portal->rightArrows[static_cast<size_t>(i)] = made[1];
    }
}

}  // namespace zk

#include "run/BlockPrefabs.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "run/BlockModels.h"
#include "run/Fan.h"
#include "run/Field.h"
#include "run/Lines.h"
#include "run/Mole.h"
#include "run/SideLift.h"
#include "run/Spinner.h"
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
    block->category = category;
    return block;
}

void AddSolid(GameObject& object, Vec3 size, Vec3 center = Vec3(0)) {
    auto* box = object.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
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
    AddPart(root, "Bar", Vec3(0), ModelShape::RoundedBox, Vec3(3.0f, 0.3f, 0.4f), BlockColors::HAZARD);
    AddPart(root, "Hub", Vec3(0), ModelShape::Cylinder, Vec3(0.6f, 0.6f, 0.6f), BlockColors::METAL, "");
}

void BuildFanBlock(GameObject& root) {
    Fan* fan = AddBlock<Fan>(root, 16);
    GameObject* blades = root.AddChild("Blades");
    fan->bladesParent = &blades->transform();
    // A blade reaches from the hub outwards along its local x.
    fan->bladePrefab = [](GameObject& blade) {
        AddPart(blade, "Blade", Vec3(0.8f, 0, 0), ModelShape::RoundedBox, Vec3(1.5f, 0.28f, 0.35f), BlockColors::HAZARD);
    };
    AddPart(root, "Hub", Vec3(0, 0, -0.1f), ModelShape::Cylinder, Vec3(0.5f, 0.5f, 0.5f), BlockColors::METAL, "");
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
    AddPart(*thwomp->leftThwomp, "Crusher", Vec3(-size.x / 2, 0, 0), ModelShape::RoundedBox, size, BlockColors::HAZARD_DARK);
    AddPart(*thwomp->rightThwomp, "Crusher", Vec3(size.x / 2, 0, 0), ModelShape::RoundedBox, size, BlockColors::HAZARD_DARK);
}

void BuildLinesBlock(GameObject& root) {
    Lines* lines = AddBlock<Lines>(root, 11);
    // The bars must be the root's only children: the block slides every direct child.
    for (int i = 0; i < 3; ++i) {
        GameObject* bar = root.AddChild("Line " + std::to_string(i));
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
    sensor->SetIsTrigger(true);
    sensor->SetSize(Vec3(6.0f, 3.0f, 2.0f));
    sensor->SetCenter(Vec3(0, -2.0f, 0));
}

}  // namespace zk

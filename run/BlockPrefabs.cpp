#include "run/BlockPrefabs.h"

#include "run/Fan.h"
#include "run/Field.h"
#include "run/Spinner.h"
#include "run/Thwomp.h"
#include "run/Wall.h"

namespace zk {

namespace {

template <typename T>
T* AddBlock(GameObject& root, int category) {
    T* block = root.AddComponent<T>();
    block->category = category;
    return block;
}

}  // namespace

void BuildWallBlock(GameObject& root) { AddBlock<Wall>(root, 1); }

void BuildFieldBlock(GameObject& root) { AddBlock<Field>(root, 5); }

void BuildSpinnerBlock(GameObject& root) { AddBlock<Spinner>(root, 6); }

void BuildFanBlock(GameObject& root) {
    Fan* fan = AddBlock<Fan>(root, 16);
    GameObject* blades = root.AddChild("Blades");
    fan->bladesParent = &blades->transform();
    fan->bladePrefab = [](GameObject& blade) {};
    fan->bladeList.emplace();
    fan->BladeOrganizer();
}

void BuildThwompBlock(GameObject& root) {
    Thwomp* thwomp = AddBlock<Thwomp>(root, 4);
    thwomp->leftThwomp = root.AddChild("Left");
    thwomp->rightThwomp = root.AddChild("Right");
}

}  // namespace zk

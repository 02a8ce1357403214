#pragma once
#include "platform/core/GameObject.h"
#include "run/BlockRegistry.h"
#include "run/ObstacleBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zk::testing {

/// A block set up the way a sheet does it: a bare inactive template carries the parameters, a pooled
/// copy of the kind's model starts inactive, takes the template's pose and parameters, then wakes.
template <typename T>
T* PlaceBlock(std::string_view kindName, const std::function<void(T&)>& configure = {}, Vec3 position = Vec3(0)) {
    const BlockKind* kind = BlockRegistry::Find(kindName);
    if (!kind) {
        ADD_FAILURE() << "no block kind " << kindName;
        return nullptr;
    }
    GameObject* templateObject = Instantiate([](GameObject&) {}, std::string(kindName) + " template");
    templateObject->SetActive(false);
    auto* source = dynamic_cast<T*>(kind->addComponent(*templateObject));
    if (configure) configure(*source);

    GameObject* pooled = Instantiate(kind->prefab, std::string(kindName));
    pooled->SetActive(false);
    auto* block = pooled->GetComponent<T>();
    pooled->transform().SetLocalPosition(position);
    block->Setup(*source);
    pooled->SetActive(true);
    return block;
}

}  // namespace zk::testing

#pragma once
#include "customisation/CharacterTypes.h"
#include "platform/core/Component.h"

namespace zk {

/// Marks a bone or anchor of a character model as the place of one accessory part.
class AccessoryPositioner : public Component {
public:
    AccessoryPart accessory;
};

}  // namespace zk

#pragma once
#include "platform/core/GameObject.h"

namespace zk {

/// Builders of one pooled block of each kind: parts, models, colliders and the kind's component,
/// sized for a lane about 6 units wide.
void BuildWallBlock(GameObject& root);
void BuildFieldBlock(GameObject& root);
void BuildSpinnerBlock(GameObject& root);
void BuildFanBlock(GameObject& root);
void BuildThwompBlock(GameObject& root);

}  // namespace zk

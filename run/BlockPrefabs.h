#pragma once
#include "platform/core/GameObject.h"

namespace zk {

/// Builders of one pooled block of each kind: parts, models, colliders and the kind's component.
/// Sizes suit a lane 5 units wide (x in ±2.5) at unit scale; sheets scale and mirror them.
void BuildWallBlock(GameObject& root);
void BuildFieldBlock(GameObject& root);
void BuildSpinnerBlock(GameObject& root);
void BuildFanBlock(GameObject& root);
void BuildThwompBlock(GameObject& root);
void BuildLinesBlock(GameObject& root);
void BuildMoleBlock(GameObject& root);
void BuildSideLiftBlock(GameObject& root);
void BuildBumperBlock(GameObject& root);
void BuildElectricGateBlock(GameObject& root);
void BuildSpinningElectricGateBlock(GameObject& root);
void BuildCoinBlock(GameObject& root);
void BuildBoostBlock(GameObject& root);
void BuildShieldBlock(GameObject& root);
void BuildMagnetBlock(GameObject& root);
void BuildPortalBlock(GameObject& root);

}  // namespace zk

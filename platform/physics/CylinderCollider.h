#pragma once
#include "platform/physics/AxialCollider.h"

namespace zk {

/// A flat-ended cylinder along `direction`.
class CylinderCollider : public AxialCollider {
public:
    CylinderCollider() : AxialCollider(ColliderShape::Cylinder) {}
};

}  // namespace zk

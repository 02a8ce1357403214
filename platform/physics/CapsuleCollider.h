#pragma once
#include "platform/physics/AxialCollider.h"

namespace zk {

/// A capsule along `direction`; `height` is the full length including the caps.
class CapsuleCollider : public AxialCollider {
public:
    CapsuleCollider() : AxialCollider(ColliderShape::Capsule) {}
};

}  // namespace zk

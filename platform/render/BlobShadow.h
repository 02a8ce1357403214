#pragma once
#include "platform/core/Math.h"

namespace zk {

class GameObject;

/// Soft dark ellipses on the surface under or behind an object, their alpha falling smoothly to nothing at the rim.
/// Every shadow shares one mesh and one material, so all of them draw together.
namespace BlobShadows {

/// A shadow `size` across lying flat in the parent's xz plane, its middle at `localPosition`.
GameObject* AddUnder(GameObject& parent, const Vec3& localPosition, const Vec2& size);
/// A shadow `size` across standing in the parent's xy plane and facing -z (towards the camera), on a surface
/// behind the parent whose face is at `localPosition`.
GameObject* AddBehind(GameObject& parent, const Vec3& localPosition, const Vec2& size);

}  // namespace BlobShadows

}  // namespace zk

#pragma once
#include "platform/core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace zk {

/// What a Bullet collision object stands for, kept in its second user index.
inline constexpr int KIND_BODY = 1;
inline constexpr int KIND_COLLIDER = 2;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace zk

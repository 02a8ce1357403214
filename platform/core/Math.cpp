/*
 * Converts between Euler angles in degrees and quaternions; EulerFromQuat takes apart the same y *
 * x * z product that QuatFromEuler builds.
 */
#include "platform/core/Math.h"

namespace zk {

Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = degrees * Mathf::DEG2RAD;
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of y * x * z; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push this entry just past 1, where asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap360 = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // Adding 360 to a tiny negative angle such as -0.00001 rounds to 360 itself, which must
        // read as 0.
        if (deg >= 359.9999f) deg = 0.0f;
        return deg;
    };
    return {wrap360(x * Mathf::RAD2DEG), wrap360(y * Mathf::RAD2DEG), wrap360(z * Mathf::RAD2DEG)};
}

}  // namespace zk

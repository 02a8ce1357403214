/*
 * Converts Euler angles in degrees to quaternions and back, both in the order y * x * z, so that a
 * change to one must be matched in the other, and reads hex colour text into a Color.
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
    // In this order m[2][1] is -sin(x); rounding can push it just past 1, where asin would give
    // NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // With x at 90 only y - z can be recovered, so y 30 and z 10 come back as y 20 and z 0.
        z = 0.0f;
    }
    // -30 becomes 330; a tiny negative plus 360 can round to 360 itself, which the last test turns
    // into 0.
    auto wrap360 = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        if (deg >= 359.9999f) deg = 0.0f;
        return deg;
    };
    return {wrap360(x * Mathf::RAD2DEG), wrap360(y * Mathf::RAD2DEG), wrap360(z * Mathf::RAD2DEG)};
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> ParseHexColor(std::string_view text, bool shortForms) {
    if (!text.starts_with('#')) return std::nullopt;
    const std::string_view hex = text.substr(1);
    const bool shortForm = shortForms && (hex.size() == 3 || hex.size() == 4);
    if (!shortForm && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    const size_t step = shortForm ? 1 : 2;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += step) {
        // With a step of 1 both reads hit the same digit, so "#f80" gives 255, 136, 0 and alpha
        // stays 255.
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + step - 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i / step] = static_cast<uint8_t>(high * 16 + low);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace zk

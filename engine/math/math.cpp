/*
 * Parses and blends colours, wraps angles, builds and reads rotations, and composes matrices on
 * top of glm. The functions keep no state and lean on each other: DeltaAngle goes through
 * WrapAngle180 to WrapAngle360, while RotateTowards measures with Angle and hands a fraction to
 * Slerp. Sines and cosines are limited before the inverse trigonometry, so rounding past 1 cannot
 * yield NaN.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace snip {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Color::FromHex(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha stays 1 for the seven-character form, whose loop fills three channels; "80" becomes
    // 128 / 255, about 0.502.
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            v = v * 16 + d;
        }
        ch[i] = static_cast<float>(v) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

namespace math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quaternion Euler(const Vector3& degrees) {
    return AngleAxis(degrees.y, Up()) * AngleAxis(degrees.x, Right()) * AngleAxis(degrees.z, Forward());
}

float WrapAngle360(float degrees) {
    // fmod keeps the sign of its input: -450 leaves -90, which becomes 270.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a tiny negative can round up to exactly 360.
    if (r >= 360.0f) r = 0.0f;
    return r;
}

float WrapAngle180(float degrees) {
    float r = WrapAngle360(degrees);
    return r > 180.0f ? r - 360.0f : r;
}

float DeltaAngle(float a, float b) { return WrapAngle180(b - a); }

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    // Row 1, column 2 of Ry * Rx * Rz is -sin(x).
    float sx = -at(1, 2);
    sx = Clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: y and z turn about the same axis, so put it all in y.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        // With x at 90 only y - z can be recovered: Euler (90, 30, 10) reads back as (90, 20, 0).
        // At -90 it is y + z.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {WrapAngle360(x * kRad2Deg), WrapAngle360(y * kRad2Deg), WrapAngle360(z * kRad2Deg)};
}

Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    if (len < 1e-5f) return {0, 0, 0};
    return v / len;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 z = Normalized(forward);
    if (glm::length(z) == 0.0f) return Identity();
    Vector3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up and forward are parallel: pick any right axis perpendicular to forward.
        x = glm::cross(std::fabs(z.x) < 0.9f ? Right() : Forward(), z);
        // Turns the axis back toward the helper: for forward (0, 1, 0) the first cross gives (0,
        // 0, 1), this one (1, 0, 0).
        x = glm::cross(z, x);
    }
    x = Normalized(x);
    Vector3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);  // columns
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the dot is the cosine of half the
    // angle, hence the doubling.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    // A 90 degree gap with maxDegrees 30 gives t = 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    Vector3 a = Normalized(from), b = Normalized(to);
    float unsignedAngle = std::acos(Clamp(glm::dot(a, b), -1.0f, 1.0f)) * kRad2Deg;
    // The axis decides just the sign; a zero dot counts as positive, so exactly opposite
    // directions give +180.
    float sign = glm::dot(axis, glm::cross(a, b)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

bool Approximately(float a, float b) {
    // The tolerance grows with size, about 0.001 near 1000, with a floor near 1e-6 for values
    // around zero.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace math
}  // namespace snip

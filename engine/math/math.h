#pragma once
// Vectors, quaternions and Euler angles on top of glm, in the engine's one convention:
// left-handed, y up, z forward, x right. Euler angles are in degrees and are applied
// z first, then x, then y (rotation = Ry * Rx * Rz); angles read back lie in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace snip {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

/// RGBA colour with float channels in 0..1 (values outside are kept, as HDR colours need).
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    /// Channel-wise linear interpolation; t is clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);
    /// Parses "#RRGGBB" or "#RRGGBBAA" (case-insensitive); returns false and leaves out alone on bad text.
    static bool FromHex(const std::string& text, Color& out);
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Back() { return {0, 0, -1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Down() { return {0, -1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Vector3 Left() { return {-1, 0, 0}; }
inline Quaternion Identity() { return {1, 0, 0, 0}; }

/// Rotation from Euler angles in degrees (z, then x, then y).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
/// Euler angles in degrees of a rotation, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
/// Rotation of `degrees` about `axis` (any length but zero).
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose forward is `forward` and whose up lies in the plane of `forward` and `up`;
/// identity for a zero forward. A forward parallel to up keeps a stable right axis.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
/// Angle in degrees between two rotations (0..180).
float Angle(const Quaternion& a, const Quaternion& b);
/// Rotation from `from` toward `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
/// Spherical interpolation along the short way; t clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

/// Wraps an angle in degrees into [0, 360).
float WrapAngle360(float degrees);
/// Wraps an angle in degrees into (-180, 180].
float WrapAngle180(float degrees);
/// Shortest signed difference from a to b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b as 0..1 (0 when a == b).
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
/// Distance between two points.
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
/// Length of v; 0 for the zero vector.
inline float Magnitude(const Vector3& v) { return glm::length(v); }
/// v scaled to length 1; the zero vector for a (near) zero v.
Vector3 Normalized(const Vector3& v);
/// Signed angle in degrees between two directions around `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
/// True when |a - b| is within a few float steps of their size.
bool Approximately(float a, float b);

/// Translation-rotation-scale matrix (applied scale, then rotation, then translation).
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
// Inline: they run per vertex in the game's and the bot's loops.
inline Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
    const Vector4 r = m * Vector4(p, 1.0f);
    if (r.w != 1.0f && r.w != 0.0f) return Vector3(r) / r.w;
    return Vector3(r);
}
inline Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) { return Vector3(m * Vector4(v, 0.0f)); }

}  // namespace math
}  // namespace snip

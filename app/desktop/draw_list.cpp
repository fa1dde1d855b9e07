/*
 * Builds left-handed view and projection matrices with GL clip depth, and recognises UVs laid out
 * as a regular row-by-row grid, so that a vertex index can be split into a row and a column.
 */
#include "app/desktop/draw_list.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace snip::desktop {

Matrix4x4 LookAtLH(Vector3 eye, Vector3 target, Vector3 up) { return glm::lookAtLH(eye, target, up); }

Matrix4x4 PerspectiveLH(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

Matrix4x4 OrthographicLH(float size, float aspect, float nearPlane, float farPlane) {
    // With size 5 and aspect 2, x spans -10 to 10 and y spans -5 to 5.
    return glm::orthoLH_NO(-size * aspect, size * aspect, -size, size, nearPlane, farPlane);
}

UvGrid GridOfUvs(std::span<const Vector2> uv) {
    const size_t n = uv.size();
    if (n < 4 || uv[0].x != 0.0f || uv[0].y != 0.0f) return {};
    size_t columns = 1;
    while (columns < n && uv[columns].y == 0.0f) ++columns;
    if (columns < 2 || columns >= n) return {};
    // With 4 columns, 11 vertices give 2 full rows and 3 rows in all, so v steps by 1/2.
    const size_t fullRows = n / columns, allRows = fullRows + (n % columns > 0 ? 1 : 0);
    if (fullRows < 2) return {};
    constexpr float kTolerance = 1e-4f;
    const float columnStep = 1.0f / static_cast<float>(columns - 1),
                rowStep = 1.0f / static_cast<float>(allRows - 1);
    // A shorter last row is not compared.
    for (size_t i = 0; i < fullRows * columns; ++i) {
        const float u = static_cast<float>(i % columns) * columnStep,
                    v = static_cast<float>(i / columns) * rowStep;
        if (std::fabs(uv[i].x - u) > kTolerance || std::fabs(uv[i].y - v) > kTolerance) return {};
    }
    return {static_cast<int>(columns), static_cast<int>(fullRows), static_cast<int>(allRows)};
}

}  // namespace snip::desktop

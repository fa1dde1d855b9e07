/*
 * Builds left-handed view and projection matrices with glm; the NO variants fix depth at GL's -1
 * to 1 whatever glm's configured default is.
 */
#include "app/desktop/draw_list.h"

#include <glm/gtc/matrix_transform.hpp>

namespace snip::desktop {

Matrix4x4 LookAtLH(Vector3 eye, Vector3 target, Vector3 up) { return glm::lookAtLH(eye, target, up); }

Matrix4x4 PerspectiveLH(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

Matrix4x4 OrthographicLH(float size, float aspect, float nearPlane, float farPlane) {
    // Size 5 at aspect 0.5 shows y -5..5 and x -2.5..2.5.
    return glm::orthoLH_NO(-size * aspect, size * aspect, -size, size, nearPlane, farPlane);
}

}  // namespace snip::desktop

#include "app/desktop/gl_program.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace snip::desktop {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "(no message)";
    std::vector<char> text(static_cast<size_t>(length));
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    const std::string text = ShaderSourceForThisGl(source);
    const char* textPointer = text.c_str();
    glShaderSource(shader, 1, &textPointer, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("Renderer: the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("Renderer: the " + name + " program does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return;
    }
    id = program;
}

GlProgram::~GlProgram() {
    if (id) glDeleteProgram(id);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : id(std::exchange(other.id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id) glDeleteProgram(id);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

namespace shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
}
)";

// Alpha modes: 0 opaque, 1 cutoff, 2 blend.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uTint;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
uniform int uAlphaMode;
uniform float uAlphaCutoff;
uniform int uTwoSided;
uniform int uUseTexture;
uniform int uFlipTextureV;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor * uTint;
    if (uUseTexture == 1) {
        vec2 uv = uFlipTextureV == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
        color *= texture(uTexture, uv);
    }
    if (uAlphaMode == 1 && color.a < uAlphaCutoff) discard;
    if (uAlphaMode == 2 && color.a <= 0.0) discard;
    vec3 rgb = color.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (uTwoSided == 1 && !gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = vec4(rgb, uAlphaMode == 2 ? color.a : 1.0);
}
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
layout(location = 6) in vec4 aClip;
uniform mat4 uProjection;
out vec2 vPosition;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec4 vFill;
out vec4 vClip;
void main() {
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
    vPosition = aPosition;
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    vClip = aClip;
}
)";

// vShape: half width, half height, corner radius (pixels), mode (0 colour, 1 texture, 2 glyph).
// vFill: method (0 none, 1 horizontal, 2 vertical, 3 radial 90, 4 radial 180, 5 radial 360),
// amount, origin, clockwise. vLocal runs 0..1 across the unrotated rect.
const char* const kUiFragment = R"(#version 330 core
in vec2 vPosition;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec4 vFill;
in vec4 vClip;
uniform sampler2D uTexture;
out vec4 fragColor;
const float PI = 3.14159265358979;

vec2 turnClockwise(vec2 v, float a) {
    float c = cos(a), s = sin(a);
    return vec2(c * v.x + s * v.y, -s * v.x + c * v.y);
}

// Angle from s to d in the sweep direction, in [0, 2 pi).
float sweepAngle(vec2 s, vec2 d, bool clockwise) {
    float a = atan(s.x * d.y - s.y * d.x, dot(s, d));
    if (clockwise) a = -a;
    if (a < -1e-4) a += 2.0 * PI;
    return max(a, 0.0);
}

bool insideFill() {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    bool clockwise = vFill.w > 0.5;
    if (method == 0 || amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    vec2 p = vLocal;
    if (method == 1) return (origin == 0 ? p.x : 1.0 - p.x) <= amount;
    if (method == 2) return (origin == 0 ? p.y : 1.0 - p.y) <= amount;
    vec2 centre;
    vec2 start;
    float sweep;
    if (method == 3) {
        sweep = 0.5 * PI;
        if (origin == 0) { centre = vec2(0.0, 0.0); start = vec2(0.0, 1.0); }
        else if (origin == 1) { centre = vec2(0.0, 1.0); start = vec2(1.0, 0.0); }
        else if (origin == 2) { centre = vec2(1.0, 1.0); start = vec2(0.0, -1.0); }
        else { centre = vec2(1.0, 0.0); start = vec2(-1.0, 0.0); }
    } else if (method == 4) {
        sweep = PI;
        if (origin == 0) { centre = vec2(0.5, 0.0); start = vec2(-1.0, 0.0); }
        else if (origin == 1) { centre = vec2(0.0, 0.5); start = vec2(0.0, 1.0); }
        else if (origin == 2) { centre = vec2(0.5, 1.0); start = vec2(1.0, 0.0); }
        else { centre = vec2(1.0, 0.5); start = vec2(0.0, -1.0); }
    } else {
        sweep = 2.0 * PI;
        centre = vec2(0.5, 0.5);
        if (origin == 0) start = vec2(0.0, -1.0);
        else if (origin == 1) start = vec2(1.0, 0.0);
        else if (origin == 2) start = vec2(0.0, 1.0);
        else start = vec2(-1.0, 0.0);
    }
    // Counter-clockwise fills start where the clockwise ones end.
    if (!clockwise && sweep < 2.0 * PI) start = turnClockwise(start, sweep);
    vec2 d = p - centre;
    if (dot(d, d) < 1e-10) return true;
    return sweepAngle(start, d, clockwise) <= amount * sweep;
}

void main() {
    if (vPosition.x < vClip.x || vPosition.y < vClip.y || vPosition.x >= vClip.z || vPosition.y >= vClip.w) discard;
    if (!insideFill()) discard;
    int mode = int(vShape.w + 0.5);
    vec4 color = vColor;
    if (mode == 1) color *= texture(uTexture, vUv);
    else if (mode == 2) color.a *= texture(uTexture, vUv).r;
    float radius = vShape.z;
    if (radius > 0.0) {
        vec2 half_ = vShape.xy;
        vec2 q = abs((vLocal - 0.5) * 2.0 * half_) - half_ + radius;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        float w = max(fwidth(dist), 1e-4);
        color.a *= clamp(0.5 - dist / w, 0.0, 1.0);
    }
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCenter;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aRotation;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 center = uView * vec4(aCenter, 1.0);
    float r = radians(aRotation);
    vec2 k = vec2(cos(r) * aCorner.x - sin(r) * aCorner.y, sin(r) * aCorner.x + cos(r) * aCorner.y) * aSize;
    center.xy += k;
    gl_Position = uProjection * center;
    vUv = aCorner + 0.5;
    vColor = aColor;
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uUseTexture;
uniform int uFlipTextureV;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uUseTexture == 1) {
        color *= texture(uTexture, uFlipTextureV == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv);
    } else {
        float d = length(vUv * 2.0 - 1.0);
        color.a *= 1.0 - smoothstep(0.55, 1.0, d);
    }
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

}  // namespace shaders

}  // namespace snip::desktop

/*
 * Builds OpenGL shader programs from source text, holds the program name as a move-only style
 * handle, and keeps the GLSL for meshes, hair, UI quads and particles. The constructor passes both
 * sources through Compile, links the two shaders and stores the program name in id only once
 * linking has succeeded, so a failure shows up as a log line and an object with no program.
 * InfoLog supplies the driver's text for both kinds of failure. The fragment stage for meshes is
 * assembled by MeshFragment from one shared body, while the other sources are complete strings.
 * Building, and destroying or replacing a built program, call GL and so need its context to be
 * current.
 */
#include "app/desktop/gl_program.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace snip::desktop {

namespace {

// Shaders and programs have separate query functions in GL, so the flag must match the kind of
// object: asking for a program's log through the shader call is a GL error and leaves length at 0.
std::string InfoLog(GLuint object, bool program) {
    // Starts at 0 so that a query that fails and writes nothing ends in the "(no message)" branch
    // instead of sizing the buffer from garbage.
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length, so 1 means an empty log just as 0 means none.
    // This also keeps the buffer below from ever being empty or getting a negative size.
    if (length <= 1) return "(no message)";
    // The reported length already has room for the terminator: a 20-character message reports 21
    // and gets 21 bytes.
    std::vector<char> text(static_cast<size_t>(length));
    // The same length is passed as the limit, so the driver cannot write past the buffer. The
    // written count is not asked for, because the text ends in a zero.
    if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    // Built from the pointer, not from the vector's range, so the string stops at the terminator
    // and does not carry a zero byte into the log line.
    return std::string(text.data());
}

// Returns a compiled shader that the caller must delete, or 0 after logging the driver's message.
// The name is used only in that message, where the stage tells the two shaders of one program
// apart.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    // The sources are written for GLSL 330 core, with a GL_ES branch in the hair code, so the text
    // goes through ShaderSourceForThisGl before the driver sees it. The result is kept in a local
    // because textPointer points into it until glShaderSource returns.
    const std::string text = ShaderSourceForThisGl(source);
    const char* textPointer = text.c_str();
    // One string with no length array, which makes GL read up to the terminating zero. GL copies
    // the text during the call, so it may go out of scope afterwards.
    glShaderSource(shader, 1, &textPointer, nullptr);
    glCompileShader(shader);
    // glCompileShader reports nothing by itself; the outcome has to be queried. Starting at 0
    // makes a query that writes nothing count as a failure.
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader object, so it must be read before the delete below.
        Log::Error("Renderer: the " + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Leaves id as it was initialised on either failure path, and frees what was created up to that
// point. Callers learn of a failure from the missing program and the log, since nothing is thrown
// here for a shader that does not build.
GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Compiled even when the vertex shader has failed, so that one run logs the errors of both
    // stages.
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // One stage may have compiled while the other did not; the survivor is deleted here because no
    // program will ever own it.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion, and GL frees it when the program it is
    // attached to goes. Doing this before the link check means both outcomes need only
    // glDeleteProgram from here on.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    // Linking can fail although both stages compiled, for example when the fragment shader reads
    // an input that the vertex shader does not write with the same type.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // As with shaders, the message is stored in the object and must be fetched before the
        // program is deleted.
        Log::Error("Renderer: the " + name + " program does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return;
    }
    // Ownership passes to the object only here, so a nonzero id stands for a program that has
    // linked.
    id = program;
}

// With id at 0 no GL call is made, so a moved-from object can be destroyed even after the context
// is gone. An object that still holds a program needs the context.
GlProgram::~GlProgram() {
    if (id) glDeleteProgram(id);
}

// Zeroing the source's id leaves exactly one owner; otherwise both destructors would delete the
// same program name, which GL may have given to a new program in between.
GlProgram::GlProgram(GlProgram&& other) noexcept : id(std::exchange(other.id, 0)) {}

// Frees the program held so far, then takes over the other's and leaves that object empty.
GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this test, assigning an object to itself would delete its program and then store the
    // deleted name again.
    if (this != &other) {
        if (id) glDeleteProgram(id);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

namespace shaders {

// The ambient and fill light change slowly over a surface: the vertices work them out for both
// sides of each face (a two-sided face seen from behind turns its normal round).
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uEye;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
// The normal's y (ambient from above and below) and the fill on the front and the back.
out float vUp;
out vec2 vFill;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    vWorld = world.xyz;
    float len = length(vNormal);
    vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    vec3 toEye = uEye.w > 0.5 ? uEye.xyz - world.xyz : uEye.xyz;
    float eyeLen = length(toEye);
    float facing = eyeLen > 0.0 ? dot(n, toEye) / eyeLen : 0.0;
    vUp = n.y;
    vFill = vec2(max(facing, 0.0), max(-facing, 0.0));
}
)";

namespace {

// Alpha modes: 0 opaque, 1 cutoff, 2 blend. The same source makes the plain program (HAIR 0)
// and the hair program (HAIR 1).
const char* const kMeshFragmentBody = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
in float vUp;
in vec2 vFill;
uniform vec4 uTint;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientBelow;
uniform vec3 uFill;
uniform float uWrap;
// xyz: the camera's position (w 1) or, for an orthographic camera, the direction toward it (w 0).
uniform vec4 uEye;
uniform int uLit;
uniform int uAlphaMode;
uniform float uAlphaCutoff;
uniform int uTwoSided;
uniform int uUseTexture;
uniform int uFlipTextureV;
uniform sampler2D uTexture;
out vec4 fragColor;

bool BackSeen() { return uTwoSided == 1 && !gl_FrontFacing; }

vec3 SurfaceNormal() {
    vec3 n = normalize(vNormal);
    return BackSeen() ? -n : n;
}

vec3 ToEye() {
    return normalize(uEye.w > 0.5 ? uEye.xyz - vWorld : uEye.xyz);
}

// Ambient from above and below and the camera's fill (from the vertices), and the key light
// wrapped round by `wrap`.
vec3 Light(vec3 n, float wrap) {
    bool back = BackSeen();
    vec3 ambient = mix(uAmbientBelow, uAmbient, 0.5 + 0.5 * (back ? -vUp : vUp));
    float key = max((dot(n, -uLightDirection) + wrap) / (1.0 + wrap), 0.0);
    return ambient + uLightColor * key + uFill * (back ? vFill.y : vFill.x);
}

vec4 BaseColor() {
    vec4 color = vColor * uTint;
    if (uUseTexture == 1) {
        vec2 uv = uFlipTextureV == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
        color *= texture(uTexture, uv);
    }
    return color;
}

#if HAIR
// The hair sheet's vertex colours (alpha: the hair left at each vertex): a buffer texture, or in
// GLSL ES (which has none) a copy in rows of 1024 texels.
#ifdef GL_ES
uniform highp sampler2D uHairState;
vec4 HairState(int i) { return texelFetch(uHairState, ivec2(i % 1024, i / 1024), 0); }
#else
uniform samplerBuffer uHairState;
vec4 HairState(int i) { return texelFetch(uHairState, i); }
#endif
// Columns, full rows and all rows of the sheet's grid; columns 0 when it is no grid.
uniform ivec3 uHairGrid;
// 0 strands, 1 sparse hairs, 2 foam.
uniform int uHairKind;
// Strands (or cells), sheen, density.
uniform vec3 uHairLook;

uint Mix32(uint x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
float Hash(int a) { return float(Mix32(uint(a))) * (1.0 / 4294967296.0); }
float Hash(ivec2 p) { return float(Mix32(uint(p.x) * 0x9e3779b9u ^ Mix32(uint(p.y) + 0x632be5abu))) * (1.0 / 4294967296.0); }
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = p - i;
    f = f * f * (3.0 - 2.0 * f);
    ivec2 c = ivec2(i);
    return mix(mix(Hash(c), Hash(c + ivec2(1, 0)), f.x), mix(Hash(c + ivec2(0, 1)), Hash(c + ivec2(1, 1)), f.x), f.y);
}

bool OnGrid() { return uHairGrid.x >= 2 && uHairGrid.z >= 2; }

// Where the fragment lies on the sheet's grid, in vertex steps.
vec2 GridPosition() {
    return OnGrid() ? vec2(vUv.x * float(uHairGrid.x - 1), vUv.y * float(uHairGrid.z - 1)) : vUv * 60.0;
}

// The hair left here, smoothed over the 3 x 3 vertices round the nearest one (a quadratic
// B-spline), so that a cut edge runs as a smooth curve instead of along the triangles' edges.
// Off the grid, and next to a shorter last row, the triangle's own interpolation.
float HairLeft(float interpolated, vec2 g) {
    if (!OnGrid()) return interpolated;
    ivec2 c = ivec2(floor(g + 0.5));
    if (uHairGrid.z > uHairGrid.y && c.y > uHairGrid.y - 2) return interpolated;
    vec2 f = g - vec2(c);
    vec3 wx = vec3(0.5 * (0.5 - f.x) * (0.5 - f.x), 0.75 - f.x * f.x, 0.5 * (0.5 + f.x) * (0.5 + f.x));
    vec3 wy = vec3(0.5 * (0.5 - f.y) * (0.5 - f.y), 0.75 - f.y * f.y, 0.5 * (0.5 + f.y) * (0.5 + f.y));
    float sum = 0.0;
    for (int j = 0; j < 3; ++j) {
        int row = clamp(c.y + j - 1, 0, uHairGrid.y - 1);
        for (int i = 0; i < 3; ++i) {
            int column = clamp(c.x + i - 1, 0, uHairGrid.x - 1);
            sum += wx[i] * wy[j] * HairState(row * uHairGrid.x + column).a;
        }
    }
    return sum * uTint.a;
}

// Fades to nothing over the sheet's last vertex step: a hairline, the ends of hanging hair.
float SheetEdge(vec2 g) {
    if (!OnGrid()) return 1.0;
    vec2 far = vec2(float(uHairGrid.x - 1), float(uHairGrid.z - 1)) - g;
    float cells = min(min(g.x, far.x), min(g.y, far.y));
    return smoothstep(0.0, 1.2, cells);
}

// The direction the strands run (the sheet's v) on the surface.
vec3 StrandDirection(vec3 n, vec3 dpx, vec3 dpy, vec2 dux, vec2 duy) {
    vec3 t = dpx * duy.x - dpy * dux.x;
    t -= n * dot(n, t);
    float len = length(t);
    return len > 1e-20 ? t / len : normalize(cross(n, vec3(1.0, 0.0, 0.0)) + vec3(0.0, 1e-3, 0.0));
}

// Kajiya-Kay: bright where the strand, tilted off the surface by `shift`, runs square to a
// direction h; `th` and `nh` are h's cosines with the strand and the normal (square to each other).
float Sheen(float th, float nh, float shift, float power) {
    float d = (th + shift * nh) * inversesqrt(1.0 + shift * shift);
    return pow(max(1.0 - d * d, 0.0), 0.5 * power);
}

float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-8), 0.0, 1.0);
    return length(p - a - ab * t);
}

// Short scattered hairs in cells of the grid; how much of the pixel they cover.
float SparseHairs(vec2 cells, float pixel, float density) {
    ivec2 home = ivec2(floor(cells));
    float cover = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            ivec2 c = home + ivec2(i, j);
            if (Hash(c) > density) continue;
            vec2 root = vec2(c) + vec2(Hash(c + ivec2(31, 7)), Hash(c + ivec2(5, 57)));
            // Mostly down the sheet (its rows run downward), fanning out, with a curl.
            float angle = (Hash(c + ivec2(91, 13)) - 0.5) * 1.8;
            vec2 dir = vec2(sin(angle), cos(angle));
            float len = 0.55 + 0.45 * Hash(c + ivec2(17, 3));
            vec2 side = vec2(dir.y, -dir.x) * (Hash(c + ivec2(2, 77)) - 0.5) * 0.5 * len;
            vec2 mid = root + dir * (0.5 * len) + side;
            vec2 tip = root + dir * len;
            float d = min(Segment(cells, root, mid), Segment(cells, mid, tip));
            float width = 0.07 + 0.03 * Hash(c + ivec2(8, 8));
            cover = max(cover, 1.0 - smoothstep(width - 0.5 * pixel, width + 0.5 * pixel, d));
        }
    }
    return cover;
}

// Lather bubbles: 1 in a bubble's middle, falling off to its rim; `id` says which bubble.
float Bubbles(vec2 cells, out float id) {
    ivec2 home = ivec2(floor(cells));
    float f1 = 8.0, f2 = 8.0;
    id = 0.0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            ivec2 c = home + ivec2(i, j);
            vec2 at = vec2(c) + vec2(Hash(c + ivec2(3, 11)), Hash(c + ivec2(29, 5)));
            float d = length(cells - at);
            if (d < f1) {
                f2 = f1;
                f1 = d;
                id = Hash(c);
            } else if (d < f2) {
                f2 = d;
            }
        }
    }
    return smoothstep(0.0, 0.35, f2 - f1);
}

void main() {
    vec4 color = BaseColor();
    vec3 n = SurfaceNormal();
    vec3 toEye = ToEye();
    // Derivatives first: nothing below may be taken after a fragment is dropped.
    vec3 dpx = dFdx(vWorld), dpy = dFdy(vWorld);
    vec2 dux = dFdx(vUv), duy = dFdy(vUv);
    vec2 g = GridPosition();
    float strands = uHairLook.x;
    // A strand's width on the screen (their wander adds a little).
    float strandPixel = 1.2 * strands * fwidth(vUv.x);
    vec2 cells = g * strands;
    float cellPixel = fwidth(cells.x) + fwidth(cells.y);
    vec3 t = StrandDirection(n, dpx, dpy, dux, duy);

    float left = HairLeft(color.a, g) * SheetEdge(g);
    // Below every strand's end nothing shows: dropped before the costly part.
    if (uAlphaMode == 1 && left < uAlphaCutoff - 0.32) discard;
    // Strands wander a little (in strand widths), so they do not look ruled.
    float across = vUv.x * strands + 2.5 * (Noise(vec2(vUv.x * 23.0, vUv.y * 7.0)) - 0.5);
    float shade = 1.0;
    float shift = 0.0;
    float alpha = 1.0;
    // Fine detail gives way to its mean where it gets smaller than a pixel.
    float detail = 1.0 - smoothstep(0.6, 1.4, uHairKind == 0 ? strandPixel : cellPixel * 0.5);
    if (uHairKind == 0) {
        int strand = int(floor(across));
        float own = Hash(strand);
        float along = 0.5 + 0.5 * sin(vUv.y * 40.0 + own * 40.0);
        float clump = Noise(vec2(vUv.x * strands / 14.0, vUv.y * 5.0));
        // Each strand gives out at its own share of the hair left: a cut edge thins out strand
        // by strand, a partly cut patch looks thinned.
        float end = uAlphaCutoff + 0.62 * (Hash(strand * 7 + 3) - 0.5);
        if (uAlphaMode == 1 && left < mix(uAlphaCutoff, end, detail)) discard;
        shade = mix(1.0, (0.74 + 0.4 * own) * (0.84 + 0.32 * along), detail) * (0.8 + 0.4 * clump);
        shift = (own - 0.5) * 0.25 * detail + (clump - 0.5) * 0.3;
        alpha = left;
    } else if (uHairKind == 1) {
        // Denser in the middle of the sheet, thinning out to its edges, in soft patches.
        vec2 u = OnGrid() ? g / vec2(float(uHairGrid.x - 1), float(uHairGrid.z - 1)) : vUv;
        float spread = smoothstep(0.0, 0.2, u.x) * smoothstep(1.0, 0.8, u.x) * smoothstep(0.0, 0.12, u.y) *
                       smoothstep(1.0, 0.78, u.y);
        float density = uHairLook.z * spread * (0.55 + 0.7 * Noise(u * 7.0));
        float hairs = SparseHairs(cells, cellPixel * 0.5, density);
        float haze = 0.22 * density;
        alpha = mix(haze + 0.3 * density, max(hairs, haze), detail) * left;
        if (alpha <= 0.003) discard;
        shade = 0.9;
    } else {
        float id;
        float bubble = Bubbles(cells, id);
        float end = uAlphaCutoff + 0.5 * (id - 0.5);
        if (uAlphaMode == 1 && left < mix(uAlphaCutoff, end, detail)) discard;
        shade = mix(0.95, (0.88 + 0.12 * bubble) * (0.95 + 0.07 * id), detail);
        alpha = left;
    }

    vec3 rgb = color.rgb * shade;
    if (uLit == 1) {
        vec3 l = -uLightDirection;
        vec3 lit = Light(n, max(uWrap, uHairKind == 2 ? 0.8 : 0.5));
        // Lather scatters the light through itself: it stays bright on its shaded side.
        if (uHairKind == 2) lit = mix(lit, vec3(1.0), 0.4);
        float visible = smoothstep(-0.25, 0.35, dot(n, l));
        vec3 h = normalize(l + toEye);
        float sheen = uHairLook.y;
        vec3 shine;
        if (uHairKind == 2) {
            shine = uLightColor * visible * pow(max(dot(n, h), 0.0), 40.0) * 0.5;
        } else {
            float th = dot(t, h), nh = dot(n, h);
            float primary = Sheen(th, nh, shift + 0.08, 90.0);
            float secondary = Sheen(th, nh, shift - 0.12, 20.0);
            shine = uLightColor * visible * (0.5 * primary + 0.9 * secondary * color.rgb);
            shine += uFill * 0.5 * Sheen(dot(t, toEye), dot(n, toEye), shift, 50.0);
        }
        rgb = rgb * lit + shine * sheen * (0.6 + 0.4 * shade);
    }
    fragColor = vec4(rgb, uAlphaMode == 2 ? alpha : 1.0);
}
#else
void main() {
    vec4 color = BaseColor();
    if (uAlphaMode == 1 && color.a < uAlphaCutoff) discard;
    if (uAlphaMode == 2 && color.a <= 0.0) discard;
    vec3 rgb = color.rgb;
    if (uLit == 1) rgb *= Light(SurfaceNormal(), uWrap);
    fragColor = vec4(rgb, uAlphaMode == 2 ? color.a : 1.0);
}
#endif
)";

}  // namespace

// In the hair variant with alpha mode 1, strands end at the cutoff plus or minus 0.31 and foam at
// plus or minus 0.25. The early discard at cutoff minus 0.32 must stay below both: with a cutoff
// of 0.5 it drops hair under 0.18, while the lowest strand end is 0.19. Widening the 0.62 spread
// means moving the 0.32 too. The smoothing weights over three vertices sum to 1: 0.125, 0.75,
// 0.125 on a vertex and 0, 0.5, 0.5 halfway to the next, so the value does not jump where the
// nearest vertex changes.
std::string MeshFragment(bool hair) {
    // The version directive must come before everything but blanks and comments, and HAIR must be
    // defined before the body tests it, hence this order. With HAIR 0 the hair uniforms are not
    // declared at all, so looking up their locations in the plain program gives -1.
    return std::string("#version 330 core\n#define HAIR ") + (hair ? "1" : "0") + "\n" + kMeshFragmentBody;
}

// The shape, fill and clip values are interpolated like the rest, so a quad's vertices must agree
// on them. Clipping keeps the left and low edges and drops the right and high ones, so touching
// clip rectangles share no pixel. Radial fills measure an angle from a start direction: method 5,
// origin 0, clockwise, amount 0.5 allows pi, so a point at (-0.5, 0) from the centre, at pi/2,
// stays and one at (0.5, 0), at 3 pi/2, goes. Rounded corners use a signed distance: on the
// outline it is 0 and alpha is halved.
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

// The corner offset is added after the view transform, so the quad faces the camera however the
// camera is turned. Corners must run from -0.5 to 0.5: that makes aSize the full edge length and
// aCorner + 0.5 a texture coordinate from 0 to 1. Rotation is in degrees, counter-clockwise in
// view space: corner (0.5, 0.5) with size 2 and rotation 90 is offset by (-1, 1).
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

// Without a texture the quad becomes a soft disc. The distance d is 0 in the middle, 1 at the
// middle of each side and about 1.41 in the corners; alpha is full up to 0.55, half at 0.775 and
// zero from 1 outward. Those outer fragments, like fully transparent texels, are discarded and so
// write neither colour nor depth. Flipping V reads row 0.75 for a coordinate of 0.25 and applies
// only to the textured path.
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

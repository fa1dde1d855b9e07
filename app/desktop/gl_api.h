#pragma once
// The GL the renderer is written against: desktop OpenGL 3.3 core through libepoxy, or OpenGL
// ES 3.0 (WebGL2) in the browser build. The renderer keeps to the calls both have; its shaders
// are written once in GLSL 330 core and turned into GLSL ES 3.00 when they are compiled.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace snip::desktop {

/// True when the current context runs the renderer: 3.3 core on the desktop, ES 3.0 (WebGL2)
/// in a browser.
bool GlContextUsable();
/// A shader source in the form the build's GL compiles: unchanged for desktop GL; for GLSL ES its
/// "#version 330 core" line becomes "#version 300 es" with high precision for floats, integers
/// and samplers (what desktop GLSL has). A source without that first line is left as it is, so
/// its compile error names the real fault.
std::string ShaderSourceForGl(const std::string& source, bool es);
/// ShaderSourceForGl for the GL of this build.
std::string ShaderSourceForThisGl(const char* source);

/// Buffer textures: desktop GL reads a buffer of RGBA32F texels as a texture; GL ES 3.0 has none,
/// so there the buffer is copied into a 2D float texture of kBufferTextureRow texels a row (the
/// shaders read it so under GL_ES).
#ifdef __EMSCRIPTEN__
inline constexpr GLenum kBufferTextureTarget = GL_TEXTURE_2D;
/// The texture is a copy: it is made again whenever the buffer may have changed.
inline constexpr bool kBufferTextureFollowsBuffer = false;
#else
inline constexpr GLenum kBufferTextureTarget = GL_TEXTURE_BUFFER;
inline constexpr bool kBufferTextureFollowsBuffer = true;
#endif
inline constexpr int kBufferTextureRow = 1024;
/// Attaches (or copies) the first `bytes` of `buffer` to `texture`; the copy is made on texture
/// unit 1 (where the renderer reads it), and unit 0 is the active one after.
void AttachBufferTexture(GLuint texture, GLuint buffer, GLsizeiptr bytes);
/// Texels a buffer texture can hold.
GLint MaxBufferTextureTexels();

}  // namespace snip::desktop

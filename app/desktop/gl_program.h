#pragma once
// A linked GLSL program and the shader sources of the renderer. Internal to the renderer.

#include "app/desktop/gl_api.h"

#include <string>

namespace snip::desktop {

/// Owns one program object; empty (id 0) when compiling or linking failed.
class GlProgram {
public:
    GlProgram() = default;
    /// Compiles and links; on failure logs the driver's message under `name` and stays empty.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    explicit operator bool() const { return id != 0; }
    GLuint Id() const { return id; }
    /// Location of a uniform (-1 when the program does not use it).
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }

private:
    GLuint id = 0;
};

namespace shaders {
extern const char* const kMeshVertex;
/// The mesh fragment shader: plain, or with the hair's strands, sheen and cut edges.
std::string MeshFragment(bool hair);
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
}  // namespace shaders

}  // namespace snip::desktop

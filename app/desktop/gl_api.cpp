#include "app/desktop/gl_api.h"

#include <algorithm>
#include <cstdint>

namespace snip::desktop {

bool GlContextUsable() {
#ifdef __EMSCRIPTEN__
    // A WebGL2 context is ES 3.0; WebGL 1 contexts are never made by the web platform.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version != nullptr;
#else
    return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
#endif
}

std::string ShaderSourceForGl(const std::string& source, bool es) {
    static const std::string kDesktop = "#version 330 core";
    if (!es || source.compare(0, kDesktop.size(), kDesktop) != 0) return source;
    const size_t lineEnd = source.find('\n');
    if (lineEnd == std::string::npos) return source;
    // Only the version line is ours to replace: anything else written on it would be lost.
    if (source.find_first_not_of(" \t\r", kDesktop.size()) < lineEnd) return source;
    // "#line 2" keeps the compiler's line numbers those of the source as written.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "#line 2\n" +
           source.substr(lineEnd + 1);
}

void AttachBufferTexture(GLuint texture, GLuint buffer, GLsizeiptr bytes) {
#ifdef __EMSCRIPTEN__
    // The copy's target is the 2D one of the first unit's drawing textures: it is made on the
    // unit the renderer reads it from.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(kBufferTextureTarget, texture);
    const GLsizei texels = static_cast<GLsizei>(bytes / 16);
    const GLsizei fullRows = texels / kBufferTextureRow;
    const GLsizei rest = texels % kBufferTextureRow;
    const GLsizei rows = std::max<GLsizei>(1, fullRows + (rest ? 1 : 0));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBufferTextureRow, rows, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Copied on the GPU, from the buffer bound as the source of the upload.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
    if (fullRows > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBufferTextureRow, fullRows, GL_RGBA, GL_FLOAT, nullptr);
    if (rest > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, rest, 1, GL_RGBA, GL_FLOAT,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(fullRows) * kBufferTextureRow * 16));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glBindTexture(kBufferTextureTarget, 0);
    glActiveTexture(GL_TEXTURE0);
#else
    (void)bytes;
    glBindTexture(kBufferTextureTarget, texture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer);
    glBindTexture(kBufferTextureTarget, 0);
#endif
}

GLint MaxBufferTextureTexels() {
    GLint most = 0;
#ifdef __EMSCRIPTEN__
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    most = most >= kBufferTextureRow ? kBufferTextureRow * most : 0;
#else
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &most);
#endif
    return most;
}

std::string ShaderSourceForThisGl(const char* source) {
#ifdef __EMSCRIPTEN__
    return ShaderSourceForGl(source, true);
#else
    return ShaderSourceForGl(source, false);
#endif
}

}  // namespace snip::desktop

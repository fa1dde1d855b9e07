#include "app/desktop/gl_api.h"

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

std::string ShaderSourceForThisGl(const char* source) {
#ifdef __EMSCRIPTEN__
    return ShaderSourceForGl(source, true);
#else
    return ShaderSourceForGl(source, false);
#endif
}

}  // namespace snip::desktop

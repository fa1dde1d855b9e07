// The shader text the browser's GL compiles: only a first line of "#version 330 core" becomes
// GLSL ES 3.00 with high precision, and the line numbers stay those of the source as written.
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/gl_api.h"

namespace snip::desktop {
namespace {

const std::string kEsHead =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n#line 2\n";

TEST(GlApiTest, ShaderSourcesForGlslEs) {
    struct Case {
        const char* name;
        std::string source;
        bool es;
        std::string expected;
    };
    const Case cases[] = {
        {"desktop keeps the source", "#version 330 core\nvoid main() {}\n", false, "#version 330 core\nvoid main() {}\n"},
        {"ES version line", "#version 330 core\nvoid main() {}\n", true, kEsHead + "void main() {}\n"},
        {"trailing space and CR on the line", "#version 330 core \r\nint x;\n", true, kEsHead + "int x;\n"},
        // Anything else is left for the compiler to name.
        {"no version line", "void main() {}\n", true, "void main() {}\n"},
        {"another version", "#version 410 core\nvoid main() {}\n", true, "#version 410 core\nvoid main() {}\n"},
        {"more on the version line", "#version 330 core // x\nint y;\n", true, "#version 330 core // x\nint y;\n"},
        {"version line alone, no newline", "#version 330 core", true, "#version 330 core"},
        {"empty", "", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ShaderSourceForGl(c.source, c.es), c.expected) << c.name;
}

}  // namespace
}  // namespace snip::desktop

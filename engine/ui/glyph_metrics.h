#pragma once
// What the text layout asks of a font: how far each character advances, how neighbours kern, and
// how tall a line is. The desktop installs the metrics of the font it draws with as a service
// on the world (`world.Services().Set<GlyphMetrics>(...)`), so labels, link taps, layout groups
// and the caret measure the text as it is drawn; without one (headless runs, tests) every label
// measures with HeadlessGlyphMetrics(), which needs no font file and never changes.

#include <cstdint>

namespace snip {

/// One of the four faces of a font family.
enum class FontFace : uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

inline constexpr FontFace FaceOf(bool bold, bool italic) {
    return static_cast<FontFace>((bold ? 1 : 0) | (italic ? 2 : 0));
}

/// A face's vertical metrics at one size, in pixels; descent is negative (below the baseline).
struct FaceMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    float LineHeight() const { return ascent - descent + lineGap; }
};

class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    /// Horizontal advance of `codepoint` at `size` pixels per em.
    virtual float Advance(uint32_t codepoint, FontFace face, float size) const = 0;
    /// Adjustment between two neighbours of one face and size (usually zero or negative).
    virtual float Kerning(uint32_t left, uint32_t right, FontFace face, float size) const = 0;
    virtual FaceMetrics Vertical(FontFace face, float size) const = 0;
};

/// The metrics of a headless world: every character (blanks included) advances half its size,
/// no pair kerns, and a line is 1.2 times its size (0.95 above the baseline, 0.25 below).
class FixedGlyphMetrics final : public GlyphMetrics {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kAscent = 0.95f;
    static constexpr float kDescent = -0.25f;

    float Advance(uint32_t, FontFace, float size) const override { return size * kAdvance; }
    float Kerning(uint32_t, uint32_t, FontFace, float) const override { return 0.0f; }
    FaceMetrics Vertical(FontFace, float size) const override { return {size * kAscent, size * kDescent, 0.0f}; }
};

/// The shared fallback metrics, for every world without a font of its own.
const GlyphMetrics& HeadlessGlyphMetrics();

}  // namespace snip

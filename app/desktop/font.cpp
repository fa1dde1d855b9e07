/*
 * Finds the DejaVu Sans faces, loads them through stb_truetype and answers layout and rasterising
 * queries about them. FindDejaVuSans tries the given folder first and the installed fonts second,
 * face by face, and LoadFile hands the file's bytes to FromBytes, which creates the Font.
 * Measurements are cached in font units and scaled to the requested size on the way out. Measuring
 * and rasterising both go through GlyphIndex, so a missing code point is measured with the same
 * fallback glyph that is drawn.
 */
#include "app/desktop/font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace snip::desktop {
namespace {

// The installed file of one DejaVu Sans face, or empty. Fontconfig always answers with its best
// match, so an answer of another family or style (DejaVu not installed) counts as none: its
// metrics would move every text.
std::string InstalledDejaVuSans(const char* style) {
#ifdef __EMSCRIPTEN__
    // A page sees no installed fonts: it brings its own copy with the game's data.
    (void)style;
    return {};
#else
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    // Fontconfig expects both substitutions to be applied to a pattern before it is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    // The strings read below belong to the matched pattern, so the path is copied into this string
    // before the pattern is destroyed.
    std::string file;
    FcChar8* family = nullptr;
    FcChar8* foundStyle = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(match, FC_STYLE, 0, &foundStyle) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans" &&
        std::string(reinterpret_cast<const char*>(foundStyle)) == style)
        file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
    return file;
#endif
}

}  // namespace

struct Font::Impl {
    // The font info keeps a pointer into these bytes, so they must stay unchanged and live as long
    // as it does. Moving the owning pointer into the Font leaves them in place.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;
    int ascent = 0, descent = 0, lineGap = 0;
    int fallbackGlyph = 0;
    // The three caches are filled by const methods without a lock, so one Font must not be
    // measured from two threads at once, even through a const pointer.
    mutable std::unordered_map<uint32_t, int> glyphIndex;
    mutable std::unordered_map<int, int> advance;
    mutable std::unordered_map<uint64_t, int> kerning;
};

Font::Font(std::unique_ptr<Impl> i, std::string n) : impl(std::move(i)), name(std::move(n)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Font: cannot open '" + path + "'");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path);
}

std::unique_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    // Empty input becomes offset -1 here, so stb_truetype is not handed a null pointer to read.
    const int offset = impl->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        Log::Warning("Font: '" + name + "' is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    // The scale for a one-pixel em is the inverse of the em size: 1/2048 gives 2048 units per em.
    // The other branch keeps later divisions away from zero.
    impl->unitsPerEm = scale > 0.0f ? 1.0f / scale : 1.0f;
    // Shown for code points the font lacks: the replacement character, else a question mark.
    impl->fallbackGlyph = stbtt_FindGlyphIndex(&impl->info, 0xFFFD);
    // Index 0 means that the font has no glyph for the code point. If the question mark is missing
    // too, the fallback stays 0 and Rasterize returns an empty bitmap for it.
    if (impl->fallbackGlyph == 0) impl->fallbackGlyph = stbtt_FindGlyphIndex(&impl->info, '?');
    return std::unique_ptr<Font>(new Font(std::move(impl), name));
}

int Font::GlyphIndex(uint32_t codepoint) const {
    auto it = impl->glyphIndex.find(codepoint);
    if (it != impl->glyphIndex.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(codepoint));
    if (g == 0) g = impl->fallbackGlyph;
    // The fallback is cached under the missing code point as well, so the font's tables are
    // searched once for each code point.
    impl->glyphIndex.emplace(codepoint, g);
    return g;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    // Asks the font directly, because GlyphIndex would hide a missing glyph behind the fallback.
    return stbtt_FindGlyphIndex(&impl->info, static_cast<int>(codepoint)) != 0;
}

FontMetrics Font::Metrics(float size) const {
    const float s = size / impl->unitsPerEm;
    return {impl->ascent * s, impl->descent * s, impl->lineGap * s};
}

float Font::Advance(uint32_t codepoint, float size) const {
    const int g = GlyphIndex(codepoint);
    // Keyed by glyph and held in font units, so one entry serves every size and all code points
    // that share the glyph. An advance of 1024 units in a 2048-unit em is 18 pixels at size 36.
    auto it = impl->advance.find(g);
    if (it == impl->advance.end()) {
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl->info, g, &adv, &lsb);
        it = impl->advance.emplace(g, adv).first;
    }
    return static_cast<float>(it->second) * size / impl->unitsPerEm;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    const int a = GlyphIndex(left), b = GlyphIndex(right);
    // The left glyph fills the high 32 bits and the right glyph the low ones, so the pair (3, 5)
    // has a different key from (5, 3).
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
    auto it = impl->kerning.find(key);
    if (it == impl->kerning.end()) it = impl->kerning.emplace(key, stbtt_GetGlyphKernAdvance(&impl->info, a, b)).first;
    return static_cast<float>(it->second) * size / impl->unitsPerEm;
}

GlyphBitmap Font::Rasterize(uint32_t codepoint, float pixelSize) const {
    GlyphBitmap out;
    const int g = GlyphIndex(codepoint);
    if (g == 0 || stbtt_IsGlyphEmpty(&impl->info, g)) return out;
    const float scale = pixelSize / impl->unitsPerEm;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in whole pixels relative to the pen, y down. Corners (1, -20) and (15, 0) give a
    // 14 x 20 bitmap with xoff 1 and yoff -20, starting 20 pixels above the baseline.
    stbtt_GetGlyphBitmapBox(&impl->info, g, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.xoff = x0;
    out.yoff = y0;
    out.alpha.resize(static_cast<size_t>(out.width) * out.height);
    // The stride equals the width, so the rows are packed without padding.
    stbtt_MakeGlyphBitmap(&impl->info, out.alpha.data(), out.width, out.height, out.width, scale, scale, g);
    return out;
}

FontSet FontSet::FindDejaVuSans(const std::string& folder) {
    struct Face {
        const char* file;
        const char* style;
    };
    // In FontStyle order.
    const Face faces[4] = {{"DejaVuSans.ttf", "Book"},
                           {"DejaVuSans-Bold.ttf", "Bold"},
                           {"DejaVuSans-Oblique.ttf", "Oblique"},
                           {"DejaVuSans-BoldOblique.ttf", "Bold Oblique"}};
    FontSet set;
    std::vector<std::string> folders;  // where the faces came from, for the log line
    for (int i = 0; i < 4; ++i) {
        // With an error code passed in, a missing or unreadable folder gives false instead of
        // throwing.
        std::error_code ec;
        std::filesystem::path path = std::filesystem::path(folder) / faces[i].file;
        std::shared_ptr<const Font> f;
        if (!folder.empty() && std::filesystem::is_regular_file(path, ec)) f = Font::LoadFile(path.string());
        // A face the copy lacks, or a damaged one (its warning is logged), comes from the system.
        if (!f) {
            // Overwrites the path as well, so that the log line names the folder the face really
            // came from.
            path = InstalledDejaVuSans(faces[i].style);
            if (!path.empty()) f = Font::LoadFile(path.string());
        }
        // A face found nowhere leaves its slot null, and Get picks a substitute when it is asked
        // for.
        if (!f) continue;
        set.Set(static_cast<FontStyle>(i), std::move(f));
        const std::string dir = path.parent_path().string();
        if (std::find(folders.begin(), folders.end(), dir) == folders.end()) folders.push_back(dir);
    }
    if (set.Empty())
        Log::Warning("Font: DejaVu Sans is neither in '" + folder + "' nor installed (fonts-dejavu-core); text is not drawn");
    else {
        std::string from;
        for (const std::string& dir : folders) from += (from.empty() ? "" : ", ") + dir;
        Log::Info("Font: DejaVu Sans from " + from);
    }
    return set;
}

void FontSet::Set(FontStyle style, std::shared_ptr<const Font> font) { faces[static_cast<size_t>(style)] = std::move(font); }

const Font* FontSet::Get(FontStyle style) const {
    const auto i = static_cast<size_t>(style);
    if (faces[i]) return faces[i].get();
    // Bold italic falls back to bold, then italic; everything ends at regular.
    if (style == FontStyle::BoldItalic) {
        if (faces[1]) return faces[1].get();
        if (faces[2]) return faces[2].get();
    }
    // Goes in index order, so a set without a regular face still answers: with only the oblique
    // face present, a request for bold returns oblique.
    for (const auto& f : faces) {
        if (f) return f.get();
    }
    return nullptr;
}

bool FontSet::Empty() const {
    for (const auto& f : faces) {
        if (f) return false;
    }
    return true;
}

}  // namespace snip::desktop

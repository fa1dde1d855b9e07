/*
 * Turns encoded files or bytes into RGBA pictures through stb_image and writes pictures out as
 * PNG. Both decoders request four channels whatever the source holds and hand the result to
 * FromStb, so an Image owns its pixels in a vector and no stb buffer outlives the call. The two
 * IMPLEMENTATION macros place stb's function bodies in this source; defining them in a second one
 * would give duplicate symbols at link time.
 */
#include "app/desktop/image.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#include <stb_image_write.h>

namespace snip::desktop {

Image Image::Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img;
    // Rejected before the size_t cast, which would turn a negative side into a huge allocation.
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = a;
    }
    return img;
}

void Image::FlipRows() {
    const size_t stride = static_cast<size_t>(width) * 4;
    // Swaps rows from the outside in: of 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         rgba.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
}

namespace {
// Takes over a non-null, four-channel stb buffer and frees it after copying.
Image FromStb(stbi_uc* pixels, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return img;
}
}  // namespace

Image LoadImageFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error("Image: cannot read '" + path + "': " + stbi_failure_reason());
        return {};
    }
    return FromStb(pixels, w, h);
}

Image DecodeImage(std::span<const uint8_t> bytes) {
    // stb takes the length as an int, so larger inputs are refused before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::Error("Image: no bytes to decode");
        return {};
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error(std::string("Image: cannot decode: ") + stbi_failure_reason());
        return {};
    }
    return FromStb(pixels, w, h);
}

bool WritePng(const std::string& path, const Image& image) {
    // The writer reads width * height * 4 bytes, so a shorter buffer would be read past its end.
    if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Image: nothing to write to '" + path + "'");
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("Image: cannot write '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace snip::desktop

#pragma once
// RGBA8 pictures in memory: decoded from PNG (and the other formats stb_image reads), written to
// PNG, and read back from the GPU for screenshots.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace snip::desktop {

/// Rows top first, four bytes (r, g, b, a) per pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    /// A width x height picture filled with one colour.
    static Image Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    /// Pixel (x, y), y counted from the top; x and y must be inside.
    const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    /// Reverses the row order (GL reads rows bottom first).
    void FlipRows();
};

/// Decodes a file; an empty image and an error line when it cannot be read.
Image LoadImageFile(const std::string& path);
/// Decodes encoded bytes (PNG, JPEG, ...); an empty image and an error line when they do not decode.
Image DecodeImage(std::span<const uint8_t> bytes);
/// Writes a PNG; false and an error line when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace snip::desktop

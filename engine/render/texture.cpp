/*
 * Holds the size, name and depth setting of textures, without any pixels. Sizes from the
 * constructor and from later changes both go through Resize, and unusable values are replaced with
 * a warning rather than refused.
 */
#include "engine/render/texture.h"

#include <string>

#include "engine/core/log.h"

namespace snip {

Texture::Texture(int w, int h) {
    Resize(w, h);
}

Texture::~Texture() = default;

void Texture::Resize(int w, int h) {
    if (w < 1 || h < 1) {
        // Create sets the name only after construction, so a warning from the constructor cannot
        // show it.
        Log::Warning("Texture '" + name + "' cannot be " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels; using at least 1 x 1");
    }
    // Each side is raised separately: 0 x 256 becomes 1 x 256.
    widthPx = w < 1 ? 1 : w;
    heightPx = h < 1 ? 1 : h;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int w, int h, int depthBits,
                                                     const std::string& textureName) {
    auto t = std::make_shared<RenderTexture>(w, h, depthBits);
    t->name = textureName;
    return t;
}

RenderTexture::RenderTexture(int w, int h, int depthBits) : Texture(w, h) {
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        Log::Warning("RenderTexture depth must be 0, 16 or 24 bits, not " + std::to_string(depthBits) +
                     "; using 24");
        depthBits = 24;
    }
    depthBuffer = depthBits;
}

RenderTexture::~RenderTexture() = default;

}  // namespace snip

#pragma once
// Textures as the scene sees them: a size and a name. A RenderTexture is the target of a camera
// (the before/after pictures) that UI images show; the desktop renderer owns the pixels and finds
// its GPU copy by the texture's Id(). Shared like meshes (std::shared_ptr).

#include <memory>
#include <string>

#include "engine/core/object.h"

namespace snip {

class Texture : public Object {
  public:
    ~Texture() override;
    int width() const { return widthPx; }
    int height() const { return heightPx; }

  protected:
    Texture(int w, int h);
    /// Sizes below 1 become 1 with a warning line.
    void Resize(int w, int h);

  private:
    int widthPx = 1;
    int heightPx = 1;
};

class RenderTexture final : public Texture {
  public:
    /// A target of `w` x `h` pixels with a depth buffer of `depthBits` (0, 16 or 24).
    static std::shared_ptr<RenderTexture> Create(int w, int h, int depthBits = 24,
                                                 const std::string& textureName = "");
    RenderTexture(int w, int h, int depthBits);
    ~RenderTexture() override;

    int depth() const { return depthBuffer; }
    /// Changes the size; the desktop renderer remakes its buffers on the next frame.
    void SetSize(int w, int h) { Resize(w, h); }

  private:
    int depthBuffer = 24;
};

}  // namespace snip

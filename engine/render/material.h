#pragma once
// A shader name and its named properties: colours, floats, vectors and texture names
// ("_Color", "_GlossMapScale", "_BumpAmt", "_MainTex"). Materials are shared like meshes
// (std::shared_ptr); a renderer's own instance (Renderer::material) is a Clone of the shared one.
// Every material has "_Color" (white at creation), the main colour.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace snip {

class Material final : public Object {
  public:
    /// A new material for `shaderName`, with "_Color" white.
    static std::shared_ptr<Material> Create(const std::string& shaderName = "Standard",
                                            const std::string& materialName = "");
    Material();
    ~Material() override;

    /// An independent copy with the same shader and properties.
    std::shared_ptr<Material> Clone() const;
    /// Takes the shader and every property of `source`.
    void CopyPropertiesFrom(const Material& source);

    std::string shader = "Standard";
    /// Draw order hint for the desktop renderer (lower first); 2000 is opaque geometry.
    int renderQueue = 2000;

    /// The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    /// The main texture name, "_MainTex" ("" when none).
    std::string mainTexture() const;
    void SetMainTexture(const std::string& texture) { SetTexture("_MainTex", texture); }

    void SetColor(const std::string& property, const Color& c);
    /// The colour property, or clear black with a warning line when the material has none.
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    /// The float property, or 0 with a warning line when the material has none.
    float GetFloat(const std::string& property) const;
    void SetInt(const std::string& property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }
    void SetVector(const std::string& property, const Vector4& value);
    /// The vector property, or zero with a warning line when the material has none.
    Vector4 GetVector(const std::string& property) const;
    /// Texture properties hold the name of a texture asset.
    void SetTexture(const std::string& property, const std::string& texture);
    /// The texture name, or "" with a warning line when the material has none.
    std::string GetTexture(const std::string& property) const;
    /// True when a property of any kind has this name.
    bool HasProperty(const std::string& property) const;

    /// Rises with every property change, for the desktop renderer.
    uint64_t version() const { return changeCount; }

    const std::map<std::string, Color>& colorProperties() const { return colors; }
    const std::map<std::string, float>& floatProperties() const { return floats; }
    const std::map<std::string, Vector4>& vectorProperties() const { return vectors; }
    const std::map<std::string, std::string>& textureProperties() const { return textures; }

  private:
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, std::string> textures;
    uint64_t changeCount = 1;
};

}  // namespace snip

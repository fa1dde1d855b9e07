/*
 * Stores a material's properties in four maps by kind, each keyed by property name. Setters create
 * or overwrite an entry and raise changeCount, so that a change can be noticed by comparing
 * version numbers. The Get functions look the name up and, when it is absent, log through Missing
 * and return a zero or empty value without adding an entry.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace snip {
namespace {

void Missing(const Material& m, const char* kind, const std::string& property) {
    Log::Warning("Material '" + m.name + "' (" + m.shader + ") has no " + kind + " property '" + property +
                 "'");
}

}  // namespace

std::shared_ptr<Material> Material::Create(const std::string& shaderName, const std::string& materialName) {
    auto m = std::make_shared<Material>();
    m->shader = shaderName;
    m->name = materialName;
    return m;
}

Material::Material() {
    // Written straight into the map, so a new material still starts at version 1.
    colors["_Color"] = Color::White();
}

Material::~Material() = default;

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    // Leaves the name out, hence the extra line below. The clone's version is its own count, not
    // the source's.
    m->CopyPropertiesFrom(*this);
    m->name = name;
    return m;
}

void Material::CopyPropertiesFrom(const Material& source) {
    // A self copy changes nothing, so the version must not rise.
    if (&source == this) return;
    shader = source.shader;
    renderQueue = source.renderQueue;
    colors = source.colors;
    floats = source.floats;
    vectors = source.vectors;
    textures = source.textures;
    ++changeCount;
}

std::string Material::mainTexture() const {
    // A material may have no main texture, so this skips GetTexture and its warning.
    auto it = textures.find("_MainTex");
    return it == textures.end() ? std::string() : it->second;
}

void Material::SetColor(const std::string& property, const Color& c) {
    colors[property] = c;
    ++changeCount;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors.find(property);
    if (it != colors.end()) return it->second;
    Missing(*this, "colour", property);
    return Color::Clear();
}

void Material::SetFloat(const std::string& property, float value) {
    floats[property] = value;
    ++changeCount;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats.find(property);
    if (it != floats.end()) return it->second;
    Missing(*this, "float", property);
    return 0.0f;
}

void Material::SetVector(const std::string& property, const Vector4& value) {
    vectors[property] = value;
    ++changeCount;
}

Vector4 Material::GetVector(const std::string& property) const {
    auto it = vectors.find(property);
    if (it != vectors.end()) return it->second;
    Missing(*this, "vector", property);
    return Vector4(0, 0, 0, 0);
}

void Material::SetTexture(const std::string& property, const std::string& texture) {
    textures[property] = texture;
    ++changeCount;
}

std::string Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    if (it != textures.end()) return it->second;
    Missing(*this, "texture", property);
    return "";
}

bool Material::HasProperty(const std::string& property) const {
    // The kinds have separate maps, so one name can exist as a float and a colour at once.
    return colors.count(property) || floats.count(property) || vectors.count(property) ||
           textures.count(property);
}

}  // namespace snip

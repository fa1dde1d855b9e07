/*
 * Keeps one process-wide table of 32 layer names and converts between names, indices and bit
 * masks. Lookups read the same table that SetLayerName and ResetNames change, so a mask built
 * earlier keeps its bits when names change later.
 */
#include "engine/physics/layer_mask.h"

#include <array>

#include "engine/core/log.h"

namespace snip {
namespace {

std::array<std::string, 32> BuiltInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    // Built on the first call, so the table is ready even for code that runs during static
    // initialisation.
    static std::array<std::string, 32> names = BuiltInNames();
    return names;
}

template <typename List>
int MaskOf(const List& layerNames) {
    int mask = 0;
    for (const std::string& n : layerNames) {
        const int layer = LayerMask::NameToLayer(n);
        if (layer < 0) {
            Log::Warning("LayerMask: there is no layer named '" + n + "'");
            continue;
        }
        // "Default" and "Water" give 1 | 16 = 17; a repeated name changes nothing.
        mask |= LayerMask::Of(layer);
    }
    return mask;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
    return MaskOf(layerNames);
}

int LayerMask::GetMask(const std::vector<std::string>& layerNames) {
    return MaskOf(layerNames);
}

int LayerMask::NameToLayer(const std::string& layerName) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < 32; ++i)
        if (names[i] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, const std::string& layerName) {
    if (layer < 0 || layer >= 32) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " is outside 0..31; name '" + layerName +
                   "' not set");
        return;
    }
    Names()[layer] = layerName;
}

void LayerMask::ResetNames() {
    Names() = BuiltInNames();
}

}  // namespace snip

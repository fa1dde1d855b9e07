#pragma once
// Physics layers 0..31 and bit masks of them (bit i = layer i). Layer names come from a
// process-wide table: the built-in names below, plus the game's own set by its content with
// SetLayerName. ResetNames restores the built-in table (test fixtures use it).
//   0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"

#include <initializer_list>
#include <string>
#include <vector>

namespace snip {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}  // NOLINT(google-explicit-constructor): masks read as ints
    constexpr operator int() const { return value; }  // NOLINT(google-explicit-constructor)

    /// Mask of the named layers; unknown names are skipped with a warning line.
    static int GetMask(std::initializer_list<std::string> layerNames);
    static int GetMask(const std::vector<std::string>& layerNames);
    /// Layer index of a name, or -1.
    static int NameToLayer(const std::string& layerName);
    /// Name of a layer, or "" for an unnamed or out-of-range one.
    static std::string LayerToName(int layer);
    /// Names layer 0..31 (a user layer of the game's content); out of range is refused with an error line.
    static void SetLayerName(int layer, const std::string& layerName);
    /// Back to the built-in names only.
    static void ResetNames();
    /// The mask with only `layer` set (0 for an out-of-range layer).
    static constexpr int Of(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
    }
    /// True when `layer` is in the mask.
    constexpr bool Contains(int layer) const { return (Of(layer) & value) != 0; }
};

}  // namespace snip

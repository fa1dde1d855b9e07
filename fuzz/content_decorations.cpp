// The designer's decorations file (content/data/decorations.json: each decoration's prices, level
// models and place in the salon, and the decoration camera) read as the game reads it at start: a
// file it cannot use is refused with a ContentError naming the field, never a crash; a file it
// takes gives one price per step, a default level among the models and colliders that can be hit.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/content_reader.h"
#include "content/decorations_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using snipwell::fuzz::Expect;

void Check(const snipwell::content::DecorationLayout& layout) {
    Expect(layout.placements.size() == layout.assets.size(), "placements without their data assets");
    Expect(layout.camera.fieldOfView >= 20.0f && layout.camera.fieldOfView <= 120.0f,
           "a camera field of view out of range is taken");
    int sofas = 0;
    for (size_t i = 0; i < layout.assets.size(); ++i) {
        const snipwell::content::DecorationPlacement& p = layout.placements[i];
        const snipwell::DecorData& d = layout.assets[i];
        if (d.decorName == "Sofa") ++sofas;
        Expect(p.levels == snipwell::content::DecorationModelLevels(p.model) && p.levels >= 1,
               "a decoration with another number of level models than its kind");
        Expect(d.BuyCost.size() == static_cast<size_t>(p.levels - 1),
               "a price list that is not one per step");
        Expect(d.DefaultData.Level >= 0 && d.DefaultData.Level < p.levels,
               "a default level beyond the models");
        // Every step the home screen can offer has its price, and the last level has none.
        for (int32_t level = d.DefaultData.Level; level < p.levels - 1; ++level)
            Expect(d.PriceAt(level).has_value() && *d.PriceAt(level) != 0, "a step without a price");
        Expect(!d.PriceAt(p.levels - 1).has_value(), "the last level model has a price");
        Expect(p.colliderSize.x > 0.0f && p.colliderSize.y > 0.0f && p.colliderSize.z > 0.0f,
               "a collider that cannot be hit");
    }
    Expect(sofas == 1, "the first-time hint's sofa is missing or twice");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = snipwell::fuzz::DataDir() / "decorations.json";
    snipwell::fuzz::WriteFile(file, snipwell::fuzz::Text(data, size));
    try {
        Check(snipwell::content::ReadDecorationsFile(file, "content/data/decorations.json"));
    } catch (const snipwell::content::ContentError& e) {
        snipwell::fuzz::Refused(e.what());  // the refusal the start reports
    }
    return 0;
}

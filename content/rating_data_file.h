#pragma once
// The designer's values of the salon rating and the aprons, read from content/data/rating.json:
// the XP targets and awards, the rating record's key and defaults, the number of star images on
// the panel, and the aprons (name, the cape's tint, its picture, whether a new game has it).

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "progression/apron_data.h"
#include "progression/salon_rating_data.h"

namespace snipwell::content {

/// The rating panel's layout values, shared as a data asset with the scene builder.
struct RatingPanel {
    static constexpr const char* kAssetName = "RatingPanel";
    /// Star images on the panel, left to right.
    int32_t StarImages = 5;
};

/// One apron as the designer describes it.
struct ApronLook {
    std::string name;
    snip::Color tint;
    /// The picture's file, relative to the content folder.
    std::string picture;
};

struct RatingContent {
    SalonRatingData rating;
    RatingPanel panel;
    ApronData aprons;
    std::vector<ApronLook> looks;
};

/// Reads the file; throws ContentError naming the file and the field. Pictures are looked for
/// under `contentRoot`.
RatingContent ReadRatingFile(const std::filesystem::path& file, const std::string& displayName,
                             const std::filesystem::path& contentRoot);

/// Defines the build's SalonRatingData, ApronData and RatingPanel from the file and registers the
/// aprons' pictures as sprites ("Apron_<name>"). `otherKeys` are the records' keys of the other
/// data assets, which the two records must not share.
void DefineRating(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                  const std::vector<std::string>& otherKeys);

}  // namespace snipwell::content

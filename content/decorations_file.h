#pragma once
// The salon's decorations as the designer sets them in content/data/decorations.json: for each
// one its data asset (name, key, default level, prices), which row of level models it shows, where
// it stands, its collider, where its price tag floats and where the reveal's camera looks from;
// and the decoration camera's pose. The order of the list is the price order of the remote
// "Decor_Items_Cost".

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "progression/decor_data.h"

namespace snipwell::content {

/// Where and how one decoration stands in the salon.
struct DecorationPlacement {
    /// The name of its DecorData in DataAssets.
    std::string asset;
    /// Its row of level models: "sofa", "desk", "plant", "lamp", "chair" or "mirror".
    std::string model;
    /// The salon part that holds the models: "OldSaloon", "NewSaloon" (hidden while a client is
    /// worked on), "Room" (always there), "Chair" (the barber chair's two boxes) or "Mirror" (the
    /// mirror before the chair, shown only in the decoration view).
    std::string group;
    /// Number of level models.
    int levels = 0;
    snip::Vector3 position{0, 0, 0};
    snip::Vector3 rotation{0, 0, 0};
    /// The tap collider, in the decoration's own space.
    snip::Vector3 colliderCenter{0, 0, 0};
    snip::Vector3 colliderSize{1, 1, 1};
    /// Where the price tag floats, from the decoration's origin in world units.
    snip::Vector3 tagOffset{0, 1, 0};
    /// Where the reveal's camera stands, in the decoration's own space (it looks at the collider).
    snip::Vector3 revealFrom{0, 1, 2};
    /// The list entry's icon colour.
    snip::Color icon = snip::Color::White();
};

/// The decoration camera's pose: its position, the yaw it starts at (it keeps a 6 degree pitch)
/// and its vertical field of view.
struct DecorCameraPose {
    snip::Vector3 position{0, 2, 0};
    float yaw = 0.0f;
    float fieldOfView = 60.0f;
};

/// The whole file: the placements in price order, their data assets, the camera.
struct DecorationLayout {
    /// The DataAssets name of the layout itself.
    static constexpr const char* kAssetName = "DecorationLayout";
    std::vector<DecorationPlacement> placements;
    std::vector<DecorData> assets;
    DecorCameraPose camera;
};

/// Level models each kind of decoration has ("sofa" 3, ...); 0 for a kind that does not exist.
int DecorationModelLevels(const std::string& model);

/// Reads and checks the file; throws ContentError naming file and field. Checks: known model and
/// group kinds, one decoration named "Sofa" (the first-time hint asks for it), at most one in the
/// "Chair" and "Mirror" groups, distinct assets and keys, a default level among the models, one
/// price per step (models - 1), each price -1 or below (a video step) or 1 to 1,000,000,000, and
/// colliders of positive size.
DecorationLayout ReadDecorationsFile(const std::filesystem::path& file, const std::string& displayName);

/// Defines every decoration's DecorData and the layout in DataAssets from the file.
void DefineDecorations(const std::filesystem::path& file);

}  // namespace snipwell::content

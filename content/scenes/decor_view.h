#pragma once
// The salon's decorations and the decoration view: each decoration's row of level models in the
// part of the room that holds it, its tap collider, its floating price tag, its sparkles and its
// reveal; the overlay with its hints, Back, Continue and the list of every decoration; and the
// decoration camera posed as the data says, turned by swipes.

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "content/scenes/salon_room.h"
#include "engine/core/world.h"

namespace snip {
class Camera;
}  // namespace snip

namespace snipwell {
class DecorData;
class DecorItems;
class DecorScreen;
class GameManager;
}  // namespace snipwell

namespace snipwell::content {

struct DecorView {
    DecorScreen* screen = nullptr;
    /// The decorations in price order, and their data assets.
    std::vector<DecorItems*> items;
    std::vector<std::shared_ptr<DecorData>> data;
};

/// Builds the decorations of the layout in DataAssets into `room`; `decorCam` becomes the
/// decoration camera. The game manager's chair record is the decoration of the "Chair" group.
DecorView BuildDecorView(snip::World& world, const SalonRoom& room, GameManager& gm, snip::Camera& decorCam);

/// The decorations for the state dump, in price order: name, level, number of levels, the next
/// step's price (null at the top, negative for a video step) and the level model the salon shows
/// (null outside the salon).
nlohmann::ordered_json DescribeDecorations(snip::World& world);

}  // namespace snipwell::content

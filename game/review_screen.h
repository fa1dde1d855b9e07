#pragma once
// The store-rating prompt after the sixth level: five stars. Three or more open the game's page
// in the store at once; fewer fill the first three stars one by one, thank the player and close,
// without the store. The store's host is the "host" setting of the "store" section of
// services.json ("store.invalid" when unset); the page is the app-details page of the game's
// package.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/sprite.h"

namespace snip {
class Canvas;
class Image;
}  // namespace snip

namespace snipwell {

class ReviewScreen : public snip::Behaviour {
  public:
    ReviewScreen() = default;
    ~ReviewScreen() override;

    /// The game's package identifier, the store page's "id".
    static constexpr const char* kPackage = "com.tavrik.snipwell";
    /// The store host used when services.json names none.
    static constexpr const char* kDefaultStoreHost = "store.invalid";

    snip::Handle<snip::Canvas> canvas;
    /// The star buttons' pictures, first to fifth.
    std::vector<snip::Handle<snip::Image>> Star;
    /// The picture of a filled star.
    snip::Sprite FillStar;
    snip::Handle<snip::GameObject> ThanksPopup;
    snip::Handle<snip::GameObject> StarPopup;
    snip::Handle<snip::GameObject> NoThanksBtn;

    /// Keeps the empty star pictures, to put them back when the prompt opens again.
    void Awake() override;

    /// Opens the prompt.
    void ShowReview();
    /// Opens the game's store page and closes the prompt.
    void btnRate();
    /// A star button (1 to 5).
    void btnRate(int star);
    /// Closes the prompt.
    void Btnlater();

    /// The address of the game's store page.
    static std::string StoreUrl();

  private:
    snip::Routine IeThanks();

    std::vector<snip::Sprite> emptyStars;
    snip::RoutineId thanks = 0;
    bool thanking = false;
};

}  // namespace snipwell

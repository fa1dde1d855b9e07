// The rating's content file: the shipped one gives the game's rating, star row and aprons, and a
// file with an unusable value stops the start naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_reader.h"
#include "content/rating_data_file.h"
#include "engine/render/material.h"

namespace snipwell::content {
namespace {

// Root of the source tree's content, set by the build. Both tests also pass it as the reader's
// third argument, so the picture paths are looked up here even when the JSON itself is read from
// elsewhere.
const std::filesystem::path kContent = SNIPWELL_SOURCE_CONTENT_DIR;

TEST(RatingContentTest, TheShippedFileGivesTheRatingTheStarsAndSixAprons) {
    RatingContent c = ReadRatingFile(kContent / "data" / "rating.json", "rating.json", kContent);
    // The numbers are checked as lower bounds, so the shipped values can be retuned without
    // touching this test.
    EXPECT_GE(c.rating.StartXpTarget, 1);
    EXPECT_GE(c.rating.AddNextXpTargetValue, 0);
    EXPECT_GE(c.panel.StarImages, 5);
    ASSERT_GE(c.looks.size(), 6u);
    EXPECT_EQ(c.aprons.DefualtData.ApronUnlock.size(), c.looks.size());
    // The apron worn in a new game is an index into the unlock list, so that entry must start
    // unlocked.
    EXPECT_TRUE(c.aprons.DefualtData.ApronUnlock[static_cast<size_t>(c.aprons.DefualtData.currentApron)]);
    // Each record is stored under its own key; with one shared key, saving either would overwrite
    // the other.
    EXPECT_NE(c.rating.SAVE_KEY, c.aprons.SAVE_KEY);
}

struct BadCase {
    // Becomes the test's name, so it must be unique and hold only letters, digits or underscores.
    const char* what;
    // Where the value goes in the JSON; field is the same place as the error spells it, so
    // /Aprons/aprons/2/picture is reported as Aprons.aprons[2].picture, counted from zero.
    nlohmann::json::json_pointer at;
    nlohmann::json value;
    const char* field;
};

class RatingContentErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(RatingContentErrorTest, AnUnusableValueNamesItsField) {
    const BadCase& c = GetParam();
    std::ifstream in(kContent / "data" / "rating.json");
    nlohmann::json file = nlohmann::json::parse(in);
    // Writing through a pointer adds a key that is not there yet, so the misspelled SuccessXp case
    // gains an extra field and leaves SucessXp as it was.
    file[c.at] = c.value;
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snip-rating-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is read.
    std::ofstream(dir / "rating.json") << file.dump(2);
    try {
        // The second argument is the name that errors report, here deliberately different from the
        // real path.
        ReadRatingFile(dir / "rating.json", "content/data/rating.json", kContent);
        // Reached only when nothing was thrown; it records a failure without returning, so the
        // folder is still removed.
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "content/data/rating.json");
        EXPECT_EQ(e.Field(), c.field) << e.what();
    }
    std::filesystem::remove_all(dir);
}

using P = nlohmann::json::json_pointer;

// Each case spoils one value in a fresh copy of the shipped file, so the error can be pinned to
// that field.
INSTANTIATE_TEST_SUITE_P(
    Rating, RatingContentErrorTest,
    ::testing::Values(
        BadCase{"NoFirstTarget", P("/SalonRating/StartXpTarget"), 0, "SalonRating.StartXpTarget"},
        BadCase{"ShrinkingTargets", P("/SalonRating/AddNextXpTargetValue"), -5,
                "SalonRating.AddNextXpTargetValue"},
        BadCase{"NegativeXp", P("/SalonRating/SucessXp"), -50, "SalonRating.SucessXp"},
        BadCase{"AFullBarInANewGame", P("/SalonRating/DefualtData/xpValue"), 100,
                "SalonRating.DefualtData.xpValue"},
        BadCase{"NoStars", P("/SalonRating/StarImages"), 0, "SalonRating.StarImages"},
        BadCase{"NoAprons", P("/Aprons/aprons"), nlohmann::json::array(), "Aprons.aprons"},
        BadCase{"ALockedAprontoWear", P("/Aprons/DefualtData/currentApron"), 1,
                "Aprons.DefualtData.currentApron"},
        BadCase{"AMissingPicture", P("/Aprons/aprons/2/picture"), "data/ui/aprons/none.png",
                "Aprons.aprons[2].picture"},
        // The file system refuses to look a 5,000-letter name up; that is a missing picture too.
        BadCase{"APictureNameTooLongToLookUp", P("/Aprons/aprons/2/picture"), std::string(5000, 'a') + ".png",
                "Aprons.aprons[2].picture"},
        BadCase{"APictureOutOfTheFolder", P("/Aprons/aprons/2/picture"), "../content/data/ui/aprons/cherry.png",
                "Aprons.aprons[2].picture"},
        BadCase{"AnAbsolutePicture", P("/Aprons/aprons/2/picture"), std::string(SNIPWELL_SOURCE_CONTENT_DIR) +
                "/data/ui/aprons/cherry.png", "Aprons.aprons[2].picture"},
        BadCase{"TwoApronsOfOneName", P("/Aprons/aprons/3/name"), "Cherry", "Aprons.aprons[3].name"},
        BadCase{"AMisspelledField", P("/SalonRating/SuccessXp"), 50, "SalonRating.SuccessXp"},
        BadCase{"OneKeyForBoth", P("/Aprons/SAVE_KEY"), "SalonRating", "Aprons.SAVE_KEY"}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace snipwell::content

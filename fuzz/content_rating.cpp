// The designer's rating file (content/data/rating.json: the salon rating's XP values and the
// aprons) read as the game reads it at start: a file it cannot use is refused with a ContentError
// naming the field, never a crash; a file it takes gives values the rating and the aprons can run
// on, a new game's record among them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/rating_data_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using snipwell::fuzz::Expect;

void Check(snipwell::content::RatingContent& read) {
    snipwell::SalonRatingData& rating = read.rating;
    Expect(!rating.SAVE_KEY.empty() && rating.SAVE_KEY != read.aprons.SAVE_KEY,
           "the two records share a key");
    Expect(rating.StartXpTarget >= 1 && rating.AddNextXpTargetValue >= 0,
           "an XP target of 0 or less is taken");
    Expect(read.panel.StarImages >= 1 && read.panel.StarImages <= 10,
           "a star count the panel cannot lay out");
    const snipwell::SaveSalonRating& start = rating.DefualtData;
    Expect(start.xpValue >= 0 && start.xpValue < rating.TargetOf(start.CurrentXpCycle),
           "a new game starts with its bar full or below empty");

    // A new game, then a level won and a decoration bought, as the rating takes them.
    rating.MyData = start;
    rating.SetTartgetXpValue();
    (void)rating.UpdateXpValue(rating.SucessXp);
    (void)rating.UpdateXpValue(rating.DecorXp);
    Expect(rating.MyData.xpValue >= 0 && rating.WholeStars() >= 0, "the rating runs below zero");

    const snipwell::SaveApronData& worn = read.aprons.DefualtData;
    Expect(!read.looks.empty() && worn.ApronUnlock.size() == read.looks.size(), "aprons without their locks");
    Expect(worn.currentApron >= 0 && static_cast<size_t>(worn.currentApron) < read.looks.size() &&
               worn.ApronUnlock[static_cast<size_t>(worn.currentApron)],
           "a new game wears an apron it has not got");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path content = snipwell::content::ContentRoot();
    const std::filesystem::path file = snipwell::fuzz::DataDir() / "rating.json";
    snipwell::fuzz::WriteFile(file, snipwell::fuzz::Text(data, size));
    try {
        snipwell::content::RatingContent read =
            snipwell::content::ReadRatingFile(file, "content/data/rating.json", content);
        Check(read);
    } catch (const snipwell::content::ContentError& e) {
        snipwell::fuzz::Refused(e.what());  // the refusal the start reports
    }
    return 0;
}

// The designer's training-centre file (content/data/training.json: the economy and the seven
// station kinds) read as the game reads it at start: a file it cannot use is refused with a
// ContentError naming the field, never a crash; a file it takes gives ratios, prices and times a
// station can divide by and multiply with, and they stay usable after an upgrade.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/training/training_data_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using snipwell::IsUsableAmount;
using snipwell::fuzz::Expect;

// Some of the keys the files before it keep records under, as the start passes them.
const std::vector<std::string> kTaken = {"SaveData", "Decor_Sofa",     "SalonRating", "ApronData",
                                         "DT",       "Tool_Trimmer_0", "Trimmer_item"};

void Check(snipwell::content::TrainingDesign& design) {
    snipwell::IdleGameData& economy = design.economy;
    Expect(design.items.size() == static_cast<size_t>(snipwell::content::kTrainingKinds),
           "another number of station kinds is taken");
    Expect(economy.SpeedIncreaseRatio >= 0.0f && economy.SpeedIncreaseRatio < 100.0f,
           "a speed upgrade that takes a service's whole time is taken");
    Expect(
        economy.DefaultData.Speed >= 0.0f && economy.DefaultData.Speed <= snipwell::IdleGameData::kMaxSpeed,
        "a base service time out of range is taken");
    Expect(IsUsableAmount(economy.DefaultData.Earning), "an unusable earning multiplier is taken");

    // One earning upgrade, then what each kind pays a client and costs after a purchase.
    economy.MyData = economy.DefaultData;
    economy.MyData.EarningUpdate = snipwell::IdleCurrency(200);
    economy.MyData.Earning = snipwell::RaisedByPercent(economy.MyData.Earning, economy.EarningIncreaseRatio);
    Expect(IsUsableAmount(economy.MyData.Earning), "one earning upgrade makes the multiplier unusable");
    for (snipwell::ItemData& item : design.items) {
        Expect(item.completeTime > 0.0f && item.completeTime <= 86400.0f,
               "a service time out of range is taken");
        Expect(IsUsableAmount(item.EarningPerClient) && IsUsableAmount(item.DefaultData.CurrentUnlockCost),
               "an unusable pay or price is taken");
        Expect(!item.SAVE_KEY.empty() && item.SAVE_KEY != economy.SAVE_KEY,
               "a station shares the economy's key");
        snipwell::IdleCurrency pay = item.EarningPerClient * economy.MyData.Earning;
        (void)pay.ToShortStringRound(true);
        const snipwell::IdleCurrency price =
            snipwell::RaisedByPercent(item.DefaultData.CurrentUnlockCost, item.IncreaseRatio);
        Expect(IsUsableAmount(price), "one purchase makes a station's price unusable");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path content = snipwell::content::ContentRoot();
    const std::filesystem::path file = snipwell::fuzz::DataDir() / "training.json";
    snipwell::fuzz::WriteFile(file, snipwell::fuzz::Text(data, size));
    try {
        snipwell::content::TrainingDesign design =
            snipwell::content::ReadTrainingDataFile(file, "content/data/training.json", content, kTaken);
        Check(design);
    } catch (const snipwell::content::ContentError& e) {
        snipwell::fuzz::Refused(e.what());  // the refusal the start reports
    }
    return 0;
}

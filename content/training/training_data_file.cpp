/*
 * Turns the training JSON into a TrainingDesign and publishes its records in DataAssets. Each
 * object is first checked for unknown keys, then its fields are read through helpers that check
 * ranges and unique store keys and report the offending node with Fail. Nothing is defined until
 * the whole file has passed. DefineTrainingData has to run before TrainingItems, which looks the
 * records up under the same names.
 */
#include "content/training/training_data_file.h"

#include <set>

#include "content/content_reader.h"
#include "engine/ui/sprite.h"
#include "game/data_assets.h"

namespace snipwell::content {
namespace {

// Both ends are allowed unless `includeHi` is false: with 0 to 100 and false, 99.9 passes and 100
// fails. The message cuts the bounds to whole numbers, so give whole ones.
float RatioIn(const ContentNode& n, float lo, float hi, bool includeHi) {
    const float v = n.Float();
    if (v < lo || v > hi || (!includeHi && v == hi))
        n.Fail("expected a percentage in " + std::to_string(static_cast<int>(lo)) + ".." +
               std::to_string(static_cast<int>(hi)) + (includeHi ? "" : " (not reaching it)"));
    return v;
}

// Zero is accepted only where the caller says so, such as for an unlock cost; the starting earning
// must be above it.
IdleCurrency Amount(const ContentNode& n, bool allowZero) {
    const double v = n.Number();
    if (v < 0 || (!allowZero && v == 0))
        n.Fail(allowZero ? "an amount cannot be negative" : "an amount must be above 0");
    return IdleCurrency(v);
}

// Also enters the key in `seen`, so call it once per record. One set serves the entire file, and a
// clash with a reserved key fails in the same way as a clash between two records.
std::string Key(const ContentNode& n, std::set<std::string>& seen) {
    const std::string key = n.String();
    if (key.empty()) n.Fail("the record needs a key");
    if (!seen.insert(key).second)
        n.Fail("the key \"" + key + "\" is used twice; two records would overwrite each other");
    return key;
}

}  // namespace

// The definition and the lookup both go through this name, for instance "TrainingItem3" for index
// 3.
std::string TrainingItemAssetName(int index) {
    return "TrainingItem" + std::to_string(index);
}

TrainingDesign ReadTrainingDataFile(const std::filesystem::path& file, const std::string& displayName,
                                    const std::filesystem::path& contentRoot,
                                    const std::vector<std::string>& reservedKeys) {
    ContentFile f = ContentFile::Load(file, displayName);
    ContentNode root = f.Root();
    root.OnlyKeys({"IdleGameData", "items"});
    TrainingDesign d;
    std::set<std::string> keys(reservedKeys.begin(), reservedKeys.end());
    // Held back even when the caller passes no reserved keys.
    keys.insert("SaveData");

    ContentNode idle = root["IdleGameData"];
    idle.OnlyKeys({"SAVE_KEY", "EarningIncreaseRatio", "SpeedIncreaseRatio", "EarningUpdateRatio",
                   "SpeedUpdateRatio", "DefaultData"});
    IdleGameData& e = d.economy;
    e.SAVE_KEY = Key(idle["SAVE_KEY"], keys);
    e.EarningIncreaseRatio = RatioIn(idle["EarningIncreaseRatio"], 0, 1000, true);
    // At 100 % one upgrade would make every service take no time at all.
    e.SpeedIncreaseRatio = RatioIn(idle["SpeedIncreaseRatio"], 0, 100, false);
    e.EarningUpdateRatio = RatioIn(idle["EarningUpdateRatio"], 0, 1000, true);
    e.SpeedUpdateRatio = RatioIn(idle["SpeedUpdateRatio"], 0, 1000, true);
    ContentNode def = idle["DefaultData"];
    def.OnlyKeys({"Earning", "Speed", "IsFirstUpdate"});
    e.DefaultData.Earning = Amount(def["Earning"], false);
    // Both 0 and kMaxSpeed itself are accepted.
    e.DefaultData.Speed = def["Speed"].Float();
    if (e.DefaultData.Speed < 0 || e.DefaultData.Speed > IdleGameData::kMaxSpeed)
        def["Speed"].Fail("the base service time lies in 0.." +
                          std::to_string(static_cast<int>(IdleGameData::kMaxSpeed)) + " s");
    e.DefaultData.IsFirstUpdate = def["IsFirstUpdate"].Bool();

    ContentNode items = root["items"];
    // A kind's place in the array is its item index, and TrainingItems later asks for exactly
    // kTrainingKinds records, so a shorter or longer list is refused before any entry is read.
    if (!items.IsArray() || static_cast<int>(items.Size()) != kTrainingKinds)
        items.Fail("expected the " + std::to_string(kTrainingKinds) + " station kinds in item order");
    for (const ContentNode& n : items.Elements()) {
        n.OnlyKeys({"ItemName", "ItemSprite", "IncreaseRatio", "EarningPerClient", "completeTime",
                    "CurrentUnlockCost", "SAVE_KEY"});
        ItemData item;
        item.ItemName = n["ItemName"].String();
        if (item.ItemName.empty()) n["ItemName"].Fail("a station kind needs a name");
        const std::string picture = n["ItemSprite"].Picture(contentRoot);
        // The sprite's registered name comes from ItemName, so renaming a kind also changes the
        // name its picture is found under.
        item.ItemSprite = snip::Sprite{"TrainingItem_" + item.ItemName, {256, 256}, picture};
        item.IncreaseRatio = RatioIn(n["IncreaseRatio"], 0, 1000, true);
        item.EarningPerClient = Amount(n["EarningPerClient"], true);
        item.completeTime = n["completeTime"].Float();
        // The test is written as "not above 0" so that a NaN is refused too. Exactly 86400
        // seconds, one day, still passes.
        if (!(item.completeTime > 0.0f) || item.completeTime > 86400.0f)
            n["completeTime"].Fail("a service takes more than 0 s (and at most a day)");
        item.DefaultData.CurrentUnlockCost = Amount(n["CurrentUnlockCost"], true);
        item.SAVE_KEY = Key(n["SAVE_KEY"], keys);
        d.items.push_back(item);
    }
    return d;
}

void DefineTrainingData(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                        const std::vector<std::string>& reservedKeys) {
    TrainingDesign design = ReadTrainingDataFile(file, "content/data/training.json", contentRoot, reservedKeys);
    // Copied so that the factory below owns its record; `design` is gone once this function
    // returns.
    const IdleGameData economy = design.economy;
    DataAssets::Define<IdleGameData>(IdleGameData::kAssetName, [economy] { return economy; });
    for (size_t i = 0; i < design.items.size(); ++i) {
        // A copy per pass, so each factory keeps its own kind instead of referring to the local
        // list.
        const ItemData item = design.items[i];
        snip::SpriteRegistry::Register(item.ItemSprite);
        DataAssets::Define<ItemData>(TrainingItemAssetName(static_cast<int>(i)), [item] { return item; });
    }
}

std::vector<std::shared_ptr<ItemData>> TrainingItems() {
    std::vector<std::shared_ptr<ItemData>> out;
    // Walks the indices in order, so position `i` of the result is station kind `i`.
    for (int i = 0; i < kTrainingKinds; ++i)
        out.push_back(DataAssets::Get<ItemData>(TrainingItemAssetName(i)));
    return out;
}

}  // namespace snipwell::content

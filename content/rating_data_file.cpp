/*
 * Turns the rating JSON into the data assets for the salon rating, the aprons and the rating
 * panel. ReadRatingFile parses and checks the whole file into a RatingContent. DefineRating then
 * compares the record keys with those of the other assets, adds a material and a sprite per apron,
 * and registers the three assets. These checks come before the first registration, so a rejected
 * file leaves nothing half defined.
 */
#include "content/rating_data_file.h"

#include <limits>
#include <set>

#include "content/content_reader.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"
#include "game/data_assets.h"

namespace snipwell::content {
namespace {

// The panel lays its stars out in one row.
constexpr int kMaxStarImages = 10;
// The apron pictures' natural size.
constexpr snip::Vector2 kApronPictureSize{512, 512};

std::string Key(const ContentNode& node) {
    std::string key = node.String();
    if (key.empty()) node.Fail("the record needs a key");
    return key;
}

int NotNegative(const ContentNode& node) {
    return node.IntIn(0, std::numeric_limits<int32_t>::max());
}

void ReadSalonRating(const ContentNode& node, RatingContent& out) {
    node.OnlyKeys({"SAVE_KEY", "StartXpTarget", "AddNextXpTargetValue", "SucessXp", "FailXp", "DecorXp",
                   "DefualtData", "StarImages"});
    SalonRatingData& d = out.rating;
    d.SAVE_KEY = Key(node["SAVE_KEY"]);
    // A target of 0 would complete a cycle with every step.
    d.StartXpTarget = node["StartXpTarget"].IntIn(1, std::numeric_limits<int32_t>::max());
    d.AddNextXpTargetValue = NotNegative(node["AddNextXpTargetValue"]);
    d.SucessXp = NotNegative(node["SucessXp"]);
    d.FailXp = NotNegative(node["FailXp"]);
    d.DecorXp = NotNegative(node["DecorXp"]);
    ContentNode def = node["DefualtData"];
    def.OnlyKeys({"xpValue", "CurrentXpCycle"});
    d.DefualtData.CurrentXpCycle = NotNegative(def["CurrentXpCycle"]);
    // The cycle is read first because its target bounds the XP: with a target of 100, xpValue may
    // be 0 to 99, as 100 would already finish the cycle.
    const int32_t target = d.TargetOf(d.DefualtData.CurrentXpCycle);
    d.DefualtData.xpValue = def["xpValue"].IntIn(0, target - 1);
    // The new game's stars follow from its cycle and XP, as every record's do.
    d.CurrentXpTarget = target;
    // A cycle is worth half a star and the XP its share of the next half: cycle 3 with 50 of 100
    // XP gives 1.5 + 0.25 = 1.75. The casts matter, since 50 / 100 in integers is 0.
    d.DefualtData.StarValue = static_cast<float>(d.DefualtData.CurrentXpCycle) * 0.5f +
                              (static_cast<float>(d.DefualtData.xpValue) / static_cast<float>(target)) * 0.5f;
    out.panel.StarImages = node["StarImages"].IntIn(1, kMaxStarImages);
}

void ReadAprons(const ContentNode& node, const std::filesystem::path& contentRoot, RatingContent& out) {
    node.OnlyKeys({"SAVE_KEY", "DefualtData", "aprons"});
    ApronData& d = out.aprons;
    d.SAVE_KEY = Key(node["SAVE_KEY"]);
    ContentNode list = node["aprons"];
    std::set<std::string> names;
    for (const ContentNode& a : list.Elements()) {
        a.OnlyKeys({"name", "tint", "picture", "unlocked"});
        ApronLook look;
        look.name = a["name"].String();
        if (look.name.empty()) a["name"].Fail("an apron needs a name");
        // insert reports a repeat through `second`. Names must differ because DefineRating builds
        // the material and sprite names from them.
        if (!names.insert(look.name).second) a["name"].Fail("another apron has this name");
        look.tint = a["tint"].Colour();
        look.picture = a["picture"].Picture(contentRoot);
        // Filled in step with `looks`, so one index means the same apron in both, and later in the
        // materials and sprites too.
        d.DefualtData.ApronUnlock.push_back(a["unlocked"].Bool());
        out.looks.push_back(look);
    }
    // Has to come before the range check below, whose upper end would be -1 for an empty list.
    if (out.looks.empty()) list.Fail("needs at least one apron");
    ContentNode def = node["DefualtData"];
    def.OnlyKeys({"currentApron"});
    const int worn = def["currentApron"].IntIn(0, static_cast<int>(out.looks.size()) - 1);
    if (!d.DefualtData.ApronUnlock[static_cast<size_t>(worn)])
        def["currentApron"].Fail("a new game wears an apron it has not unlocked");
    d.DefualtData.currentApron = worn;
}

}  // namespace

RatingContent ReadRatingFile(const std::filesystem::path& file, const std::string& displayName,
                             const std::filesystem::path& contentRoot) {
    ContentFile f = ContentFile::Load(file, displayName);
    ContentNode root = f.Root();
    root.OnlyKeys({"SalonRating", "Aprons"});
    RatingContent out;
    ReadSalonRating(root["SalonRating"], out);
    ReadAprons(root["Aprons"], contentRoot, out);
    // DefineRating compares only with the keys it is passed, so a clash between the file's own two
    // records is caught here.
    if (out.rating.SAVE_KEY == out.aprons.SAVE_KEY)
        root["Aprons"]["SAVE_KEY"].Fail("the rating's record has the same key");
    return out;
}

void DefineRating(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                  const std::vector<std::string>& otherKeys) {
    RatingContent read = ReadRatingFile(file, "content/data/rating.json", contentRoot);
    for (const std::string& key : otherKeys) {
        // Two records under one key would overwrite each other.
        if (key == read.rating.SAVE_KEY)
            throw ContentError("content/data/rating.json", "SalonRating.SAVE_KEY",
                               "another record has the key \"" + key + "\"");
        if (key == read.aprons.SAVE_KEY)
            throw ContentError("content/data/rating.json", "Aprons.SAVE_KEY",
                               "another record has the key \"" + key + "\"");
    }
    // Runs before the Define calls, since the apron asset captures a copy of read.aprons and would
    // otherwise miss the materials and sprites.
    for (const ApronLook& look : read.looks) {
        auto material = snip::Material::Create("Standard", "Apron " + look.name);
        material->SetColor("_Color", look.tint);
        read.aprons.materials.push_back(std::move(material));
        snip::Sprite picture{"Apron_" + look.name, kApronPictureSize, look.picture};
        snip::SpriteRegistry::Register(picture);
        read.aprons.apronSprites.push_back(picture);
    }
    // `read` ends with this function, so each factory owns a copy of its part.
    DataAssets::Define<SalonRatingData>(SalonRatingData::kAssetName,
                                        [rating = read.rating] { return rating; });
    DataAssets::Define<ApronData>(ApronData::kAssetName, [aprons = read.aprons] { return aprons; });
    DataAssets::Define<RatingPanel>(RatingPanel::kAssetName, [panel = read.panel] { return panel; });
}

}  // namespace snipwell::content

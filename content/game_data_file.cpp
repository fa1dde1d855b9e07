/*
 * Builds the GameData asset from its JSON file. ReadGameDataFile rejects unknown fields first,
 * then copies each value through the checked ContentNode readers, and DefineGameData adds the
 * client templates and registers the result. Nothing is registered when the file is bad, because
 * reading comes before the Define call.
 */
#include "content/game_data_file.h"

#include "content/content_reader.h"
#include "game/data_assets.h"

namespace snipwell::content {
namespace {

// An empty list fails at the list's own path, so the four colour lists in a loaded GameData have
// at least one entry.
std::vector<snip::Color> Colours(const ContentNode& node) {
    std::vector<snip::Color> out;
    for (const ContentNode& c : node.Elements()) out.push_back(c.Colour());
    if (out.empty()) node.Fail("needs at least one colour");
    return out;
}

// Only the list must be non-empty; an empty text inside it passes.
std::vector<std::string> Lines(const ContentNode& node) {
    std::vector<std::string> out = node.Strings();
    if (out.empty()) node.Fail("needs at least one line");
    return out;
}

}  // namespace

GameData ReadGameDataFile(const std::filesystem::path& file, const std::string& displayName) {
    ContentFile f = ContentFile::Load(file, displayName);
    ContentNode root = f.Root();
    // Runs before the reads, so a misspelled "SuitColor" is reported as an unknown field rather
    // than as a missing "SuitColors".
    root.OnlyKeys({"SAVE_KEY", "DefaultData", "TShirtColors", "SuitColors", "ShirtColors", "SuitTieColors",
                   "SucessTexts", "FailTexts", "SurpriseSucessTexts", "SurpriseFailTexts"});
    GameData d;
    d.SAVE_KEY = root["SAVE_KEY"].String();
    if (d.SAVE_KEY.empty()) root["SAVE_KEY"].Fail("the record needs a key");
    ContentNode def = root["DefaultData"];
    def.OnlyKeys({"money", "Sound", "Music", "Haptic", "Client", "IsOnBoard"});
    double money = def["money"].Number();
    // Zero is allowed. The node is looked up again so that the error carries the path
    // "DefaultData.money".
    if (money < 0) def["money"].Fail("a balance cannot be negative");
    d.DefaultData.money = IdleCurrency(money);
    d.DefaultData.Sound = def["Sound"].Bool();
    d.DefaultData.Music = def["Music"].Bool();
    d.DefaultData.Haptic = def["Haptic"].Bool();
    // A level index counted from 0. The upper limit is not tied to the number of clients, which
    // are added later in DefineGameData.
    d.DefaultData.Client = def["Client"].IntIn(0, 1000000);
    d.DefaultData.IsOnBoard = def["IsOnBoard"].Bool();
    d.TShirtColors = Colours(root["TShirtColors"]);
    d.SuitColors = Colours(root["SuitColors"]);
    d.ShirtColors = Colours(root["ShirtColors"]);
    d.SuitTieColors = Colours(root["SuitTieColors"]);
    d.SucessTexts = Lines(root["SucessTexts"]);
    d.FailTexts = Lines(root["FailTexts"]);
    d.SurpriseSucessTexts = Lines(root["SurpriseSucessTexts"]);
    d.SurpriseFailTexts = Lines(root["SurpriseFailTexts"]);
    return d;
}

void DefineGameData(const std::filesystem::path& file, std::vector<snip::Prefab> clients) {
    GameData designed = ReadGameDataFile(file, "content/data/game_data.json");
    designed.Clients = std::move(clients);
    // The callback owns its copy of the data and returns a new copy per call, so changes to one
    // returned GameData do not alter the designed values.
    DataAssets::Define<GameData>(GameData::kAssetName, [designed] { return designed; });
}

}  // namespace snipwell::content

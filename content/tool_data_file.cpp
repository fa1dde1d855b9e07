/*
 * Turns the tool file into data assets in two stages. ReadToolDataFile parses and checks the whole
 * file into a plain ToolDataFile, leaning on Fail to throw at the offending field, so later steps
 * can rely on what earlier ones checked. DefineToolData then registers the sprites and defines the
 * variants and the catalogue from that result. Asset names tie the parts together: the rows, the
 * meter and the asset definitions use the same strings. InstalledToolCatalog and MeterTools look
 * those assets up, so they need DefineToolData to have run first.
 */
#include "content/tool_data_file.h"

#include <algorithm>
#include <set>

#include "content/content_reader.h"
#include "content/tools/tool_templates.h"
#include "engine/ui/sprite.h"
#include "game/data_assets.h"

namespace snipwell::content {
namespace {

// A picture is a PNG inside the data folder, named by a plain relative path.
std::string PicturePath(const ContentNode& node, const std::filesystem::path& root) {
    // The text is checked before the disk is touched, and the path is returned as written, still
    // relative to `root`.
    const std::string text = node.String();
    const std::filesystem::path path(text);
    if (text.empty() || path.is_absolute()) node.Fail("a picture is a path inside the data folder");
    // Whole path parts are compared: "a/../b.png" is refused though it stays inside, while
    // "a..b.png" passes.
    for (const auto& part : path)
        if (part == "..") node.Fail("a picture may not lead out of the data folder");
    if (path.extension() != ".png") node.Fail("a picture is a .png file");
    // With the error code, a failed disk lookup reads as false instead of throwing, so it too is
    // reported at this field.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root / path, ec)) node.Fail("no such picture in the data folder");
    return text;
}

}  // namespace

std::string ToolAssetName(const std::string& setName, size_t index) {
    return setName + " " + std::to_string(index);
}

ToolDataFile ReadToolDataFile(const std::filesystem::path& file, const std::string& displayName,
                              const std::filesystem::path& contentRoot,
                              const std::vector<std::string>& reservedKeys) {
    ContentFile f = ContentFile::Load(file, displayName);
    ContentNode root = f.Root();
    root.OnlyKeys({"sets", "meter"});
    ToolDataFile out;
    // Starts with the reserved keys and is shared by the sets, so one insert catches a clash with
    // either a reserved key or an earlier variant.
    std::set<std::string> keys(reservedKeys.begin(), reservedKeys.end());
    std::set<std::string> setNames;

    const std::vector<ContentNode> sets = root["sets"].Elements();
    if (sets.empty()) root["sets"].Fail("needs at least one tool set");
    for (const ContentNode& set : sets) {
        set.OnlyKeys({"ToolSetName", "variants"});
        ToolSetRow row;
        row.ToolSetName = set["ToolSetName"].String();
        // The set's selection key is read by the tool of the same name, whose variants the
        // cards stand for one by one.
        const int wanted = ToolVariantCount(row.ToolSetName);
        // Zero is ToolVariantCount's answer for an unknown name, so past this check a set needs at
        // least one variant.
        if (wanted == 0) set["ToolSetName"].Fail("no tool is named \"" + row.ToolSetName + "\"");
        if (!setNames.insert(row.ToolSetName).second) set["ToolSetName"].Fail("a tool set is listed once");
        const std::vector<ContentNode> variants = set["variants"].Elements();
        if (static_cast<int>(variants.size()) != wanted)
            set["variants"].Fail("the " + row.ToolSetName + " tool has " + std::to_string(wanted) +
                                 " variants, one card each");
        for (size_t k = 0; k < variants.size(); ++k) {
            const ContentNode& v = variants[k];
            v.OnlyKeys({"SAVE_KEY", "ToolSprite", "unlockCash", "DefaultData"});
            ToolData d;
            d.ToolSetName = row.ToolSetName;
            d.SAVE_KEY = v["SAVE_KEY"].String();
            if (d.SAVE_KEY.empty()) v["SAVE_KEY"].Fail("the record needs a key");
            if (!keys.insert(d.SAVE_KEY).second)
                v["SAVE_KEY"].Fail("the key \"" + d.SAVE_KEY + "\" is already taken");
            const std::string picture = PicturePath(v["ToolSprite"], contentRoot);
            // Variant 0 of Trimmer gets the sprite name "ToolTrimmer0", distinct from its asset
            // name "Trimmer 0".
            d.ToolSprite = {
                "Tool" + row.ToolSetName + std::to_string(k), {kToolPictureSize, kToolPictureSize}, picture};
            d.unlockCash = v["unlockCash"].Int();
            ContentNode def = v["DefaultData"];
            def.OnlyKeys({"IsUnlock"});
            d.DefaultData.IsUnlock = def["IsUnlock"].Bool();
            // A new player holds the first variant of every tool: the selection starts there.
            if (k == 0 && !d.DefaultData.IsUnlock)
                def["IsUnlock"].Fail("the first variant of a set starts unlocked");
            d.MyData = d.DefaultData;
            row.variants.push_back(ToolAssetName(row.ToolSetName, k));
            out.variants.emplace_back(row.variants.back(), d);
        }
        out.catalog.sets.push_back(std::move(row));
    }

    // Each set's selection lives under its own loose key, which no record may take.
    std::set<std::string> selectionKeys;
    // Checked after the loop because a variant may take the key of a set listed later. The suffix
    // must match the ItemKey that BuildTool gives the tool, such as "Trimmer_item".
    for (const std::string& name : setNames) selectionKeys.insert(name + "_item");
    for (const ContentNode& set : sets)
        for (const ContentNode& v : set["variants"].Elements())
            if (selectionKeys.count(v["SAVE_KEY"].String()))
                v["SAVE_KEY"].Fail("the key is a tool set's selection key");

    // Without a meter section the list stays empty and MeterTools returns an empty vector.
    if (root.Has("meter")) {
        for (const ContentNode& entry : root["meter"].Elements()) {
            entry.OnlyKeys({"ToolSetName", "item"});
            const std::string setName = entry["ToolSetName"].String();
            auto set = std::find_if(out.catalog.sets.begin(), out.catalog.sets.end(),
                                    [&](const ToolSetRow& s) { return s.ToolSetName == setName; });
            if (set == out.catalog.sets.end())
                entry["ToolSetName"].Fail("no tool set is named \"" + setName + "\"");
            // With four variants the range is 0 to 3, but 0 is refused below because the first
            // variant starts unlocked.
            const int item = entry["item"].IntIn(0, static_cast<int>(set->variants.size()) - 1);
            const std::string name = set->variants[static_cast<size_t>(item)];
            // This search cannot miss, since each name in a row was added to `out.variants`
            // alongside it, so the result is used without an end check.
            auto variant = std::find_if(out.variants.begin(), out.variants.end(),
                                        [&](const auto& v) { return v.first == name; });
            if (variant->second.DefaultData.IsUnlock)
                entry["item"].Fail("this variant starts unlocked, so the meter would never offer it");
            if (std::find(out.catalog.meter.begin(), out.catalog.meter.end(), name) !=
                out.catalog.meter.end())
                entry.Fail("the meter lists each variant once");
            out.catalog.meter.push_back(name);
        }
    }
    return out;
}

void DefineToolData(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                    const std::vector<std::string>& reservedKeys) {
    // Reading finishes before anything is registered, so a file that fails a check defines
    // nothing. The display name is fixed, whatever path `file` holds.
    ToolDataFile read = ReadToolDataFile(file, "content/data/tools.json", contentRoot, reservedKeys);
    for (const auto& variant : read.variants) {
        // Copied by name: clang 14 cannot capture a structured binding.
        const ToolData data = variant.second;
        snip::SpriteRegistry::Register(data.ToolSprite);
        // The lambda owns its copy, so it does not depend on `read`, which ends with this
        // function.
        DataAssets::Define<ToolData>(variant.first, [data] { return data; });
    }
    DataAssets::Define<ToolCatalog>(ToolCatalog::kAssetName, [catalog = read.catalog] { return catalog; });
}

std::shared_ptr<ToolCatalog> InstalledToolCatalog() {
    return DataAssets::Get<ToolCatalog>(ToolCatalog::kAssetName);
}

std::vector<std::shared_ptr<IUnlockableTool>> MeterTools() {
    std::vector<std::shared_ptr<IUnlockableTool>> out;
    for (const std::string& name : InstalledToolCatalog()->meter)
        out.push_back(DataAssets::Get<ToolData>(name));
    return out;
}

}  // namespace snipwell::content

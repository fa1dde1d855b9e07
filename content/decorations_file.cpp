/*
 * Reads the camera and the decorations from JSON, checks them and registers them as data assets.
 * ReadDecorationsFile fills two lists in step, so placements[i] and assets[i] describe the same
 * decoration, and DefineDecorations relies on that shared index. The file is read whole before the
 * first asset is defined, so a bad file registers nothing.
 */
#include "content/decorations_file.h"

#include <set>

#include "content/content_reader.h"
#include "game/data_assets.h"

namespace snipwell::content {
namespace {

// Dearest step the data may ask for; the remote prices are int32 like the list itself.
constexpr int kMaxPrice = 1000000000;

// One axis at 0 is enough to refuse the size, as in [1, 0, 2].
snip::Vector3 PositiveSize(const ContentNode& node) {
    const snip::Vector3 v = node.Vec3();
    if (!(v.x > 0.0f && v.y > 0.0f && v.z > 0.0f)) node.Fail("a collider's size is above 0 on every axis");
    return v;
}

}  // namespace

// The names here must match the models ReadDecorationsFile accepts. A model missing here would get
// 0 levels, and the range 0 to -1 would then refuse every DefaultLevel.
int DecorationModelLevels(const std::string& model) {
    static const std::set<std::string> kinds = {"sofa", "desk", "plant", "lamp", "chair", "mirror"};
    return kinds.count(model) ? 3 : 0;
}

DecorationLayout ReadDecorationsFile(const std::filesystem::path& file, const std::string& displayName) {
    ContentFile f = ContentFile::Load(file, displayName);
    ContentNode root = f.Root();
    root.OnlyKeys({"camera", "decorations"});

    DecorationLayout layout;
    ContentNode cam = root["camera"];
    cam.OnlyKeys({"position", "yaw", "fieldOfView"});
    layout.camera.position = cam["position"].Vec3();
    layout.camera.yaw = cam["yaw"].Float();
    layout.camera.fieldOfView = cam["fieldOfView"].Float();
    if (layout.camera.fieldOfView < 20.0f || layout.camera.fieldOfView > 120.0f)
        cam["fieldOfView"].Fail("a field of view from 20 to 120 degrees");

    std::set<std::string> assets, keys;
    int chairs = 0, mirrors = 0, sofas = 0;
    for (const ContentNode& d : root["decorations"].Elements()) {
        d.OnlyKeys({"asset", "decorName", "SAVE_KEY", "model", "group", "DefaultLevel", "BuyCost", "position",
                    "rotation", "collider", "tag", "reveal", "icon"});
        DecorationPlacement p;
        DecorData data;
        p.asset = d["asset"].String();
        // A single insert both tests for a duplicate and records the name.
        if (p.asset.empty() || !assets.insert(p.asset).second) d["asset"].Fail("an asset name used once");
        data.decorName = d["decorName"].String();
        if (data.decorName.empty()) d["decorName"].Fail("a decoration needs a name");
        if (data.decorName == "Sofa") ++sofas;
        data.SAVE_KEY = d["SAVE_KEY"].String();
        if (data.SAVE_KEY.empty() || !keys.insert(data.SAVE_KEY).second)
            d["SAVE_KEY"].Fail("a key distinct from every other decoration's");
        p.model = d["model"].OneOf({"sofa", "desk", "plant", "lamp", "chair", "mirror"});
        p.group = d["group"].OneOf({"OldSaloon", "NewSaloon", "Room", "Chair", "Mirror"});
        // The counter rises only for this group, because && skips the increment otherwise. A
        // second chair makes it 2 and fails; having none is allowed.
        if (p.group == "Chair" && ++chairs > 1) d["group"].Fail("only one decoration is the barber chair");
        if (p.group == "Mirror" && ++mirrors > 1) d["group"].Fail("only one decoration is the mirror");
        // Has to be set before the two checks that follow: 3 levels allow a DefaultLevel from 0 to
        // 2 and require 2 prices.
        p.levels = DecorationModelLevels(p.model);
        data.DefaultData.Level = d["DefaultLevel"].IntIn(0, p.levels - 1);
        ContentNode prices = d["BuyCost"];
        if (prices.Size() != static_cast<size_t>(p.levels - 1))
            prices.Fail("one price per step: " + std::to_string(p.levels - 1) + " for " + std::to_string(p.levels) +
                        " level models");
        for (const ContentNode& price : prices.Elements()) {
            const int v = price.Int();
            // Negative prices are stored as they are, so readers of BuyCost meet -1 as well as
            // real amounts.
            if (v == 0 || v > kMaxPrice)
                price.Fail("a price from 1 to " + std::to_string(kMaxPrice) + ", or below 0 for a video step");
            data.BuyCost.push_back(v);
        }
        p.position = d["position"].Vec3();
        p.rotation = d["rotation"].Vec3();
        ContentNode collider = d["collider"];
        collider.OnlyKeys({"center", "size"});
        p.colliderCenter = collider["center"].Vec3();
        p.colliderSize = PositiveSize(collider["size"]);
        p.tagOffset = d["tag"].Vec3();
        p.revealFrom = d["reveal"].Vec3();
        p.icon = d["icon"].Colour();
        // Copied only after DefaultData has its level, so the decoration starts in its designed
        // state.
        data.MyData = data.DefaultData;
        // Both lists grow together at the end of each pass, which keeps their indexes equal.
        layout.placements.push_back(std::move(p));
        layout.assets.push_back(std::move(data));
    }
    // Counts decorations by their name, not their model, and waits for the end of the list so that
    // having none is caught too.
    if (sofas != 1) root["decorations"].Fail("the first-time hint asks for the sofa: one decoration is named \"Sofa\"");
    return layout;
}

void DefineDecorations(const std::filesystem::path& file) {
    const DecorationLayout layout = ReadDecorationsFile(file, "content/data/decorations.json");
    for (size_t i = 0; i < layout.assets.size(); ++i) {
        const DecorData designed = layout.assets[i];
        // The lambda holds its own copy because `layout` is gone once this function returns. Each
        // call returns a fresh copy of the designed data.
        DataAssets::Define<DecorData>(layout.placements[i].asset, [designed] { return designed; });
    }
    DataAssets::Define<DecorationLayout>(DecorationLayout::kAssetName, [layout] { return layout; });
}

}  // namespace snipwell::content

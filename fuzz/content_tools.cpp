// The designer's tool file (content/data/tools.json: the tool sets' variants and the
// level-complete meter) read as the game reads it at start, with the keys the game keeps from
// it: a file it cannot use is refused with a ContentError naming the field, never a crash; a file
// it takes gives one card per variant of each tool, free first variants, distinct keys and a meter
// of locked variants that exist.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "content/content_reader.h"
#include "content/content_root.h"
#include "content/tool_data_file.h"
#include "content/tools/tool_templates.h"
#include "fuzz/fuzz_support.h"

namespace {

using snipwell::fuzz::Expect;

// The keys of the progress record, the decorations, the rating, the aprons and the hints, as the
// start passes them.
const std::vector<std::string> kTaken = {"SaveData",   "Decor_Sofa",  "Decor_Desk",   "Decor_Plant",
                                         "Decor_Lamp", "Decor_Chair", "Decor_Mirror", "SalonRating",
                                         "ApronData",  "DT",          "TT",           "ST"};

void Check(const snipwell::content::ToolDataFile& read) {
    std::set<std::string> keys(kTaken.begin(), kTaken.end());
    // Each set's selection is kept under "<set>_item", which no record may take.
    for (const snipwell::content::ToolSetRow& row : read.catalog.sets) keys.insert(row.ToolSetName + "_item");
    size_t cards = 0;
    for (const snipwell::content::ToolSetRow& row : read.catalog.sets) {
        Expect(static_cast<int>(row.variants.size()) == snipwell::content::ToolVariantCount(row.ToolSetName),
               "a tool set's cards are not its tool's variants");
        cards += row.variants.size();
    }
    Expect(cards == read.variants.size(), "the catalogue names other variants than the file has");
    for (size_t i = 0; i < read.variants.size(); ++i) {
        const snipwell::ToolData& tool = read.variants[i].second;
        Expect(keys.insert(tool.SAVE_KEY).second, "a variant takes a key that is already taken");
        Expect(tool.MyData.IsUnlock == tool.DefaultData.IsUnlock, "a new game's variant is not its default");
    }
    for (const std::string& name : read.catalog.meter) {
        auto it = std::find_if(read.variants.begin(), read.variants.end(),
                               [&](const auto& v) { return v.first == name; });
        Expect(it != read.variants.end() && !it->second.DefaultData.IsUnlock,
               "the meter offers a variant that is missing or free");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path content = snipwell::content::ContentRoot();
    const std::filesystem::path file = snipwell::fuzz::DataDir() / "tools.json";
    snipwell::fuzz::WriteFile(file, snipwell::fuzz::Text(data, size));
    try {
        Check(snipwell::content::ReadToolDataFile(file, "content/data/tools.json", content, kTaken));
    } catch (const snipwell::content::ContentError& e) {
        snipwell::fuzz::Refused(e.what());  // the refusal the start reports
    }
    return 0;
}

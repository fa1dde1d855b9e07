#pragma once
// The tool variants of the build, read from content/data/tools.json: one data asset (ToolData)
// per variant, named "<ToolSetName> <index>", its picture registered as a sprite, and the
// catalogue that says which rows the tools screen shows and in which order the level-complete
// meter offers locked variants.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "progression/tool_data.h"

namespace snipwell::content {

/// One row of the tools screen: the set's name and its variants' asset names, in variant order.
struct ToolSetRow {
    std::string ToolSetName;
    std::vector<std::string> variants;
};

/// What the scene builder and the reports need to know of the tools; a data asset of its own.
struct ToolCatalog {
    static constexpr const char* kAssetName = "ToolCatalog";
    std::vector<ToolSetRow> sets;
    /// Asset names of the variants the level-complete meter fills towards, in order.
    std::vector<std::string> meter;
};

/// The natural size of a tool picture, in pixels (the offer shows it at this size).
inline constexpr float kToolPictureSize = 360.0f;

/// The asset name of variant `index` of the set `setName`.
std::string ToolAssetName(const std::string& setName, size_t index);

/// A read file: the catalogue and the variants by asset name.
struct ToolDataFile {
    ToolCatalog catalog;
    std::vector<std::pair<std::string, ToolData>> variants;
};

/// Reads and checks the file; `contentRoot` is where the pictures must be and `reservedKeys` are
/// store keys a variant's SAVE_KEY may not take. Throws ContentError naming file and field.
ToolDataFile ReadToolDataFile(const std::filesystem::path& file, const std::string& displayName,
                              const std::filesystem::path& contentRoot,
                              const std::vector<std::string>& reservedKeys);

/// Reads the file and defines the variants, the catalogue and the pictures' sprites.
void DefineToolData(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                    const std::vector<std::string>& reservedKeys);

/// The build's catalogue.
std::shared_ptr<ToolCatalog> InstalledToolCatalog();
/// The live data assets of the meter's variants, in order.
std::vector<std::shared_ptr<IUnlockableTool>> MeterTools();

}  // namespace snipwell::content

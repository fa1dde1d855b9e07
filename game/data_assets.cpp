/*
 * Keeps the process-wide asset table, built on first use so that static initialisers elsewhere can
 * already call Define.
 */
#include "game/data_assets.h"

namespace snipwell {

std::map<DataAssets::Key, DataAssets::Entry>& DataAssets::Table() {
    static std::map<Key, Entry> table;
    return table;
}

void DataAssets::Reset() {
    // Definitions whose asset was never requested are skipped.
    for (auto& [key, e] : Table())
        if (e.asset) e.assign(e.asset.get(), e.designer().get());
}

void DataAssets::Clear() {
    Table().clear();
}

}  // namespace snipwell

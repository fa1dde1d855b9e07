/*
 * Keeps a process-wide table from path to a type-erased asset and the type it was registered with.
 * The templates in the header go through Put and Find, and cast an asset back only when the stored
 * type matches the requested one. Prefabs use the same table, with a name filled in beforehand and
 * a fallback when loading fails.
 */
#include "engine/scene/resources.h"

#include "engine/core/log.h"

namespace snip {

std::map<std::string, Resources::Entry>& Resources::Table() {
    // Built on first use, so registering during static initialisation works in any order.
    static std::map<std::string, Entry> table;
    return table;
}

void Resources::Put(const std::string& path, std::type_index type, std::shared_ptr<void> asset) {
    Table()[path] = Entry{type, std::move(asset)};
}

// The pointer goes into the map: other insertions leave it valid, but Remove or Reset of the entry
// ends it.
const Resources::Entry* Resources::Find(const std::string& path) {
    auto& t = Table();
    auto it = t.find(path);
    return it == t.end() ? nullptr : &it->second;
}

void Resources::WarnMissing(const std::string& path, bool otherType) {
    if (otherType) {
        Log::Warning("Resources: '" + path + "' holds an asset of another type");
    } else {
        Log::Warning("Resources: nothing is registered at '" + path + "'");
    }
}

void Resources::RefuseNull(const std::string& path) {
    Log::Warning("Resources: a null asset cannot be registered at '" + path + "'");
}

void Resources::RegisterPrefab(const std::string& path, Prefab prefab) {
    // Only a warning: the prefab is registered anyway and Instantiate refuses it later.
    if (!prefab.IsValid()) Log::Warning("Resources: the prefab at '" + path + "' has no builder");
    if (prefab.name.empty()) {
        // Templates loaded by path are named after the last part of it.
        auto slash = path.find_last_of('/');
        // "UI/Popup" gives "Popup"; a path without a slash is used whole.
        prefab.name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    Register(path, std::make_shared<Prefab>(std::move(prefab)));
}

Prefab Resources::LoadPrefab(const std::string& path) {
    std::shared_ptr<Prefab> p = Load<Prefab>(path);
    // An empty prefab still carries the path, so the refusal to instantiate it names it.
    return p ? *p : Prefab{path, nullptr};
}

bool Resources::Contains(const std::string& path) { return Find(path) != nullptr; }

bool Resources::Remove(const std::string& path) { return Table().erase(path) > 0; }

void Resources::Reset() { Table().clear(); }

}  // namespace snip

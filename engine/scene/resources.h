#pragma once
// The templates and data the game loads by path ("QorvelSDK/Settings", "GDPRView", ...), as a
// build would carry them. Content registers each asset once at start-up; process-wide, shared by
// every world, with Reset for tests. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/scene/prefab.h"

namespace snip {

class Resources {
public:
    /// Registers `asset` under `path`, replacing what was there. A null asset is refused.
    template <typename T>
    static void Register(const std::string& path, std::shared_ptr<T> asset) {
        if (!asset) {
            RefuseNull(path);
            return;
        }
        Put(path, typeid(T), std::static_pointer_cast<void>(std::move(asset)));
    }
    /// Registers a template under `path` (loaded with LoadPrefab).
    static void RegisterPrefab(const std::string& path, Prefab prefab);

    /// The asset of type T under `path` (shared, not copied); null with a warning when nothing of
    /// that type is there.
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path) {
        const Entry* e = Find(path);
        if (!e || e->type != std::type_index(typeid(T))) {
            WarnMissing(path, e != nullptr);
            return nullptr;
        }
        return std::static_pointer_cast<T>(e->asset);
    }
    /// The template under `path`; an empty prefab named `path` (which Instantiate refuses) with a
    /// warning when there is none.
    static Prefab LoadPrefab(const std::string& path);

    /// True when something is registered under `path`.
    static bool Contains(const std::string& path);
    /// Removes what is under `path`; false when there was nothing.
    static bool Remove(const std::string& path);
    /// Forgets every asset (tests start from an empty registry).
    static void Reset();

private:
    struct Entry {
        std::type_index type = typeid(void);
        std::shared_ptr<void> asset;
    };
    static void Put(const std::string& path, std::type_index type, std::shared_ptr<void> asset);
    static const Entry* Find(const std::string& path);
    static void WarnMissing(const std::string& path, bool otherType);
    static void RefuseNull(const std::string& path);
    static std::map<std::string, Entry>& Table();
};

}  // namespace snip

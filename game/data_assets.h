#pragma once
// The data assets of the build (GameData, the tool, decoration, apron, rating and training-centre
// assets): made once per process from the designer's values and shared by every component that
// refers to them, so their live records survive scene changes (the training centre changes the
// balance on the same GameData the game scene loaded). Main thread only.
//
//     DataAssets::Define<GameData>(GameData::kAssetName, [] { GameData d; ...; return d; });  // content
//     std::shared_ptr<GameData> data = DataAssets::Get<GameData>(GameData::kAssetName);      // components

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace snipwell {

class DataAssets {
  public:
    /// Sets how the asset `name` of type T is made from the designer's values. An asset already
    /// made takes the new values in place, so references to it stay valid.
    template <typename T>
    static void Define(const std::string& name, std::function<T()> designer) {
        Entry& e = Table()[Key{typeid(T), name}];
        e.designer = [designer = std::move(designer)]() -> std::shared_ptr<void> {
            return std::make_shared<T>(designer());
        };
        e.assign = [](void* target, void* source) { *static_cast<T*>(target) = *static_cast<T*>(source); };
        if (e.asset) e.assign(e.asset.get(), e.designer().get());
    }

    /// The asset `name` of type T, made on first use from its definition (T's own built-in values
    /// when it has none) and the same object for the rest of the process.
    template <typename T>
    static std::shared_ptr<T> Get(const std::string& name) {
        Entry& e = Table()[Key{typeid(T), name}];
        if (!e.asset) {
            if (!e.designer) {
                e.designer = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
                e.assign = [](void* target, void* source) {
                    *static_cast<T*>(target) = *static_cast<T*>(source);
                };
            }
            e.asset = e.designer();
        }
        return std::static_pointer_cast<T>(e.asset);
    }

    /// True when the asset `name` of type T has been made.
    template <typename T>
    static bool IsLoaded(const std::string& name) {
        auto it = Table().find(Key{typeid(T), name});
        return it != Table().end() && it->second.asset != nullptr;
    }

    /// Puts every asset made so far back to its designer values, live records included; the objects
    /// stay the same. For tests, which must not see an earlier test's play.
    static void Reset();
    /// Forgets every definition and asset (references held elsewhere keep their objects).
    static void Clear();

  private:
    using Key = std::pair<std::type_index, std::string>;
    struct Entry {
        std::function<std::shared_ptr<void>()> designer;
        std::function<void(void*, void*)> assign;
        std::shared_ptr<void> asset;
    };
    static std::map<Key, Entry>& Table();
};

}  // namespace snipwell

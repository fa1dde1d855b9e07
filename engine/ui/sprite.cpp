/*
 * Keeps sprites in one map keyed by name and hands out copies, so a result outlives a later Reset
 * or replacement.
 */
#include "engine/ui/sprite.h"

#include <map>

#include "engine/core/log.h"

namespace snip {

namespace {
std::map<std::string, Sprite>& Table() {
    // Built on first use, so sprites can be registered during static initialisation.
    static std::map<std::string, Sprite> table;
    return table;
}
}  // namespace

void SpriteRegistry::Register(const Sprite& sprite) {
    if (sprite.name.empty()) {
        Log::Warning("SpriteRegistry: a sprite needs a name; not registered");
        return;
    }
    Table()[sprite.name] = sprite;
}

std::optional<Sprite> SpriteRegistry::Find(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

Sprite SpriteRegistry::Get(const std::string& name) {
    if (auto s = Find(name)) return *s;
    Log::Warning("SpriteRegistry: no sprite named '" + name + "'");
    Sprite s;
    s.name = name;
    return s;
}

void SpriteRegistry::Reset() {
    Table().clear();
}

}  // namespace snip

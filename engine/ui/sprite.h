#pragma once
// Sprites are named pictures with a natural size in pixels. The UI stores them by value; the
// registry holds the designer's sprites so that an image can look up a sprite's natural size by
// name (SetNativeSize) and the desktop renderer can find its texture.

#include <optional>
#include <string>

#include "engine/math/math.h"

namespace snip {

struct Sprite {
    /// Asset name; empty means no sprite (an image then draws a plain rectangle of its colour).
    std::string name;
    /// Natural size in pixels; zero when unknown (the registry is asked).
    Vector2 size{0, 0};
    /// Where the desktop finds the picture (a file in the content, or a generated texture key).
    std::string texture;

    bool empty() const { return name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

/// Process-wide table of known sprites by name.
class SpriteRegistry {
  public:
    /// Adds or replaces a sprite under its name; a sprite without a name is refused with a warning.
    static void Register(const Sprite& sprite);
    /// The registered sprite named `name`, or none.
    static std::optional<Sprite> Find(const std::string& name);
    /// The sprite named `name`: the registered one, or a sprite with only the name (and a warning).
    static Sprite Get(const std::string& name);
    /// Forgets every sprite (test fixtures).
    static void Reset();
};

}  // namespace snip

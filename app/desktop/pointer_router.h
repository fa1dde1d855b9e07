#pragma once
// Turns window-space presses, moves and releases of the mouse and of touch fingers into the
// engine's pointer events in logical pixels.
//
// Pointer ids: the mouse is always pointer 0; a finger takes the smallest id no other held
// pointer uses, so the first finger is pointer 0 too, as on a phone.
// Bars: a press that starts in a letterbox bar is ignored (nothing is there to touch); moves and
// the release of a pointer already down are clamped to the screen edge, so a drag that leaves the
// game area still ends where the player let go.

#include <cstdint>
#include <map>

#include "app/desktop/letterbox.h"
#include "engine/core/input.h"

namespace snip::desktop {

class PointerRouter {
public:
    /// Source id of the mouse; touch fingers use their own (non-negative) device ids.
    static constexpr int64_t kMouse = -1;

    /// The game area used for every later mapping.
    void SetLetterbox(const Letterbox& box) { letterbox = box; }
    const Letterbox& GetLetterbox() const { return letterbox; }

    /// A press at a window point (top-left origin, continuous); pushes PointerDown unless the
    /// point is in a bar, the source is already down, or (mouse only) a finger holds pointer 0.
    void Press(int64_t source, Vector2 windowPoint, InputQueue& queue);
    /// A move; pushes PointerMove for a held pointer, and for the hovering mouse.
    void Move(int64_t source, Vector2 windowPoint, InputQueue& queue);
    /// A release; pushes PointerUp for a held pointer, nothing otherwise.
    void Release(int64_t source, Vector2 windowPoint, InputQueue& queue);
    /// Releases every held pointer where it last was (focus lost: no pointer is left stuck down).
    void ReleaseAll(InputQueue& queue);

    /// Pointer id held by `source`, or -1.
    int PointerOf(int64_t source) const;
    int HeldCount() const { return static_cast<int>(held.size()); }

private:
    struct Held {
        int pointer = 0;
        Vector2 last{0, 0};
    };
    bool PointerInUse(int pointer) const;

    Letterbox letterbox;
    std::map<int64_t, Held> held;
};

}  // namespace snip::desktop

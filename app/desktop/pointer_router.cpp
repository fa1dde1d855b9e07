/*
 * Turns presses, moves and releases of the mouse and other sources into pointer events in logical
 * coordinates. The held map ties a source to its pointer number from Press until Release or
 * ReleaseAll. A refused press leaves no entry, so its release sends nothing.
 */
#include "app/desktop/pointer_router.h"

namespace snip::desktop {

namespace {
InputEvent PointerEvent(InputEvent::Kind kind, int pointer, Vector2 position) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = pointer;
    e.position = position;
    return e;
}
}  // namespace

bool PointerRouter::PointerInUse(int pointer) const {
    for (const auto& [source, h] : held) {
        if (h.pointer == pointer) return true;
    }
    return false;
}

int PointerRouter::PointerOf(int64_t source) const {
    auto it = held.find(source);
    return it == held.end() ? -1 : it->second.pointer;
}

void PointerRouter::Press(int64_t source, Vector2 windowPoint, InputQueue& queue) {
    if (held.count(source)) return;
    const LogicalPoint p = letterbox.ToLogical(windowPoint);
    // A press must start inside the game area; a drag begun there may leave it and continues at
    // clamped positions.
    if (!p.inside) return;
    // Other sources take the lowest free number: with 0 and 2 held, the next gets 1. The mouse
    // takes only 0, and its press is dropped while 0 is taken.
    int pointer = 0;
    if (source == kMouse) {
        if (PointerInUse(0)) return;
    } else {
        while (PointerInUse(pointer)) ++pointer;
    }
    held[source] = {pointer, p.position};
    queue.Push(PointerEvent(InputEvent::Kind::PointerDown, pointer, p.position));
}

void PointerRouter::Move(int64_t source, Vector2 windowPoint, InputQueue& queue) {
    const LogicalPoint p = letterbox.ToLogical(windowPoint);
    if (letterbox.Empty()) return;
    auto it = held.find(source);
    if (it != held.end()) {
        it->second.last = p.position;
        queue.Push(PointerEvent(InputEvent::Kind::PointerMove, it->second.pointer, p.position));
        return;
    }
    // A hovering mouse still moves the mouse position, unless a finger owns pointer 0.
    if (source == kMouse && !PointerInUse(0)) {
        queue.Push(PointerEvent(InputEvent::Kind::PointerMove, 0, p.position));
    }
}

void PointerRouter::Release(int64_t source, Vector2 windowPoint, InputQueue& queue) {
    auto it = held.find(source);
    if (it == held.end()) return;
    const LogicalPoint p = letterbox.ToLogical(windowPoint);
    // A window without area maps every point to (0, 0), so the last known position is sent
    // instead.
    const Vector2 position = letterbox.Empty() ? it->second.last : p.position;
    queue.Push(PointerEvent(InputEvent::Kind::PointerUp, it->second.pointer, position));
    held.erase(it);
}

// Ends each held press at its last position, as no window point is given here.
void PointerRouter::ReleaseAll(InputQueue& queue) {
    for (const auto& [source, h] : held) {
        queue.Push(PointerEvent(InputEvent::Kind::PointerUp, h.pointer, h.last));
    }
    held.clear();
}

}  // namespace snip::desktop

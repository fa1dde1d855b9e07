/*
 * Keeps raw input events queued and turns them into one frame's state at a time. `BuildFrame`
 * first ages the pointers and clears the frame's one-shot fields, then drains the queue into
 * `pointers`, `held` and the frame, and last derives touches and mouse button 0 from the pointers.
 * An event that must wait ends the drain and stays at the front, so later events keep their order.
 * The static `Input` readers only look at the current world's frame and change nothing.
 */
#include "engine/core/input.h"

#include "engine/core/world.h"

namespace snip {

// Forgets held keys and pointers without reporting releases: a key-up or pointer-up that arrives
// afterwards finds no entry and is dropped.
void InputQueue::Clear() {
    pending.clear();
    pointers.clear();
    held.clear();
}

// Pass the same frame each time, since `mousePosition` is not reset here and carries over when
// pointer 0 sends nothing.
void InputQueue::BuildFrame(InputFrame& frame) {
    for (int b = 0; b < 3; ++b) {
        frame.mouseDown[b] = false;
        frame.mouseUp[b] = false;
    }
    frame.keysDown.clear();
    frame.keysUp.clear();
    frame.typed.clear();
    frame.scrollDelta = 0.0f;

    // Pointers lifted last frame are gone now.
    for (auto it = pointers.begin(); it != pointers.end();) {
        if (it->second.justReleased) {
            it = pointers.erase(it);
            continue;
        }
        it->second.justPressed = false;
        // Taken before any event is applied, so the delta covers all of this frame's moves
        // together.
        it->second.lastFramePosition = it->second.position;
        ++it;
    }

    std::set<int> changedPointers;
    std::set<Key> changedKeys;
    while (!pending.empty()) {
        const InputEvent& e = pending.front();
        bool deferToNextFrame = false;
        switch (e.kind) {
            case InputEvent::Kind::PointerDown: {
                // Only a press or release that took effect counts as a change. With down and up
                // queued together, the first frame reports the press and the up waits for the next
                // call.
                if (changedPointers.count(e.pointerId)) {
                    deferToNextFrame = true;
                    break;
                }
                Pointer& p = pointers[e.pointerId];
                if (!p.down) {
                    p.down = true;
                    p.justPressed = true;
                    // Starts the delta at the press point: a press at (100, 200) then a move to
                    // (110, 200) gives Began with delta (10, 0).
                    p.lastFramePosition = e.position;
                    changedPointers.insert(e.pointerId);
                }
                p.position = e.position;
                if (e.pointerId == 0) frame.mousePosition = e.position;
                break;
            }
            case InputEvent::Kind::PointerMove: {
                auto it = pointers.find(e.pointerId);
                // A move of a pointer that is not down creates no touch; for pointer 0 it still
                // moves the mouse position.
                if (it != pointers.end()) it->second.position = e.position;
                if (e.pointerId == 0) frame.mousePosition = e.position;
                break;
            }
            case InputEvent::Kind::PointerUp: {
                auto it = pointers.find(e.pointerId);
                if (it == pointers.end() || !it->second.down) break;
                if (changedPointers.count(e.pointerId)) {
                    deferToNextFrame = true;
                    break;
                }
                it->second.down = false;
                it->second.justReleased = true;
                it->second.position = e.position;
                changedPointers.insert(e.pointerId);
                if (e.pointerId == 0) frame.mousePosition = e.position;
                break;
            }
            case InputEvent::Kind::Scroll: frame.scrollDelta += e.scroll; break;
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp: {
                if (changedKeys.count(e.key)) {
                    deferToNextFrame = true;
                    break;
                }
                bool down = e.kind == InputEvent::Kind::KeyDown;
                // A repeated down of a held key, or an up of a key not held, changes nothing and
                // is simply consumed.
                if (down && !held.count(e.key)) {
                    held.insert(e.key);
                    frame.keysDown.insert(e.key);
                    changedKeys.insert(e.key);
                    frame.typed.push_back({{}, true, e.key});
                } else if (!down && held.count(e.key)) {
                    held.erase(e.key);
                    frame.keysUp.insert(e.key);
                    changedKeys.insert(e.key);
                }
                break;
            }
            // Text waits behind a deferred key, so "a", Backspace, "b" always edits in that order.
            case InputEvent::Kind::Text:
                if (!e.text.empty()) frame.typed.push_back({e.text, false, Key::Escape});
                break;
            case InputEvent::Kind::KeyRepeat:
                if (held.count(e.key)) frame.typed.push_back({{}, true, e.key});
                break;
        }
        // Leaves before the pop, so the deferred event is the first one handled next frame.
        if (deferToNextFrame) break;
        pending.pop_front();
    }

    frame.keysHeld = held;
    frame.touches.clear();
    // The map is sorted by id, so touch index 0 is the lowest pointer id present. A lifted pointer
    // is still here for this frame, which lets it report Ended even if it also moved.
    for (auto& [id, p] : pointers) {
        Touch t;
        t.fingerId = id;
        t.position = p.position;
        t.deltaPosition = p.position - p.lastFramePosition;
        if (p.justPressed) t.phase = TouchPhase::Began;
        else if (p.justReleased) t.phase = TouchPhase::Ended;
        else if (t.deltaPosition != Vector2(0, 0)) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        frame.touches.push_back(t);
    }
    auto p0 = pointers.find(0);
    frame.mouseDown[0] = p0 != pointers.end() && p0->second.justPressed;
    frame.mouseHeld[0] = p0 != pointers.end() && p0->second.down;
    frame.mouseUp[0] = p0 != pointers.end() && p0->second.justReleased;
}

namespace {
const InputFrame& Frame() {
    // Readers get this blank frame when no world is current.
    static const InputFrame empty;
    World* w = World::Current();
    return w ? w->CurrentInput() : empty;
}
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

int Input::touchCount() { return static_cast<int>(Frame().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = Frame().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

// The range check must come first, because it guards the index into a three-element array.
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && Frame().mouseDown[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && Frame().mouseHeld[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && Frame().mouseUp[button]; }
Vector3 Input::mousePosition() { return Vector3(Frame().mousePosition, 0.0f); }
float Input::mouseScrollDelta() { return Frame().scrollDelta; }
bool Input::GetKey(Key k) { return Frame().keysHeld.count(k) > 0; }
bool Input::GetKeyDown(Key k) { return Frame().keysDown.count(k) > 0; }
bool Input::GetKeyUp(Key k) { return Frame().keysUp.count(k) > 0; }

}  // namespace snip

#pragma once
// Pointer, touch, scroll and key input for one frame, in logical screen pixels (1080 x 1920,
// origin at the bottom left, y up, as a touch screen reports it). A backend fills it once per
// frame: the scripted backend for tests and the headless runner, the SDL backend on the desktop.
// Pointer 0 is also reported as mouse button 0, so mouse-style and touch-style code both work.

#include <deque>
#include <map>
#include <set>
#include <vector>

#include "engine/math/math.h"

namespace snip {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game and the runner use.
enum class Key { Escape, Back, Space, Return, Left, Right, Up, Down, F1, F12, S, P };

/// Input state of the current frame.
struct InputFrame {
    std::vector<Touch> touches;
    Vector2 mousePosition{0, 0};
    bool mouseDown[3] = {false, false, false};
    bool mouseHeld[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    float scrollDelta = 0.0f;
    std::set<Key> keysHeld, keysDown, keysUp;
};

/// One raw input event as a backend receives it.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Scroll, KeyDown, KeyUp };
    Kind kind = Kind::PointerMove;
    int pointerId = 0;
    Vector2 position{0, 0};
    float scroll = 0.0f;
    Key key = Key::Escape;
};

/// Turns a stream of raw events into per-frame input states. Each pointer changes phase at most
/// once per frame (a press and a release queued together are seen on two frames), so no press is
/// ever missed by a per-frame reader.
class InputQueue {
public:
    void Push(const InputEvent& e) { pending.push_back(e); }
    /// Builds the state of the next frame from the previous one and the queued events.
    void BuildFrame(InputFrame& frame);
    bool HasPending() const { return !pending.empty(); }
    /// Takes the queued events out, oldest first (for a filter that passes them on to another queue).
    std::vector<InputEvent> TakePending() {
        std::vector<InputEvent> out(pending.begin(), pending.end());
        pending.clear();
        return out;
    }
    void Clear();

private:
    struct Pointer {
        Vector2 position{0, 0};
        Vector2 lastFramePosition{0, 0};
        bool down = false;
        bool justPressed = false;
        bool justReleased = false;
    };
    std::deque<InputEvent> pending;
    std::map<int, Pointer> pointers;
    std::set<Key> held;
};

/// Scripted pointer for tests and the headless runner: queue what the finger does; each call is
/// seen from the next frame on.
class ScriptedInput {
public:
    explicit ScriptedInput(InputQueue& q) : queue(&q) {}
    void Press(Vector2 position, int pointer = 0) { queue->Push({InputEvent::Kind::PointerDown, pointer, position, 0, {}}); }
    void Move(Vector2 position, int pointer = 0) { queue->Push({InputEvent::Kind::PointerMove, pointer, position, 0, {}}); }
    void Release(Vector2 position, int pointer = 0) { queue->Push({InputEvent::Kind::PointerUp, pointer, position, 0, {}}); }
    void Scroll(float delta) { queue->Push({InputEvent::Kind::Scroll, 0, {}, delta, {}}); }
    void KeyDown(Key k) { queue->Push({InputEvent::Kind::KeyDown, 0, {}, 0, k}); }
    void KeyUp(Key k) { queue->Push({InputEvent::Kind::KeyUp, 0, {}, 0, k}); }

private:
    InputQueue* queue;
};

/// Static reading of the current world's input, in the shape game code expects.
class Input {
public:
    static int touchCount();
    /// Touch by index; a default touch when out of range.
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static float mouseScrollDelta();
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
};

}  // namespace snip

#pragma once
// The page's canvas as the game's screen: a WebGL2 context on it, its drawing buffer kept at the
// canvas's size on the screen times the device pixel ratio (so a phone draws sharp), the 1080 x
// 1920 logical screen letterboxed in it, and the browser's events as the engine's input: mouse
// and touch as the finger (through the desktop's PointerRouter), Escape and the browser's back
// as Back, the tab hidden or shown as pause, the window's focus as focus. Only app/web includes
// emscripten's headers.

#include <functional>
#include <memory>
#include <string>

#include "app/desktop/letterbox.h"
#include "app/desktop/rect.h"
#include "engine/core/input.h"

namespace snipwell::web {

struct PlatformCallbacks {
    /// Keyboard focus of the page gained (true) or lost (false).
    std::function<void(bool focused)> onFocus;
    /// The tab was hidden (true) or shown again (false).
    std::function<void(bool paused)> onPause;
};

class WebPlatform {
public:
    /// Longest frame time BeginFrame reports: a tab that comes back must not take one huge step.
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    /// Makes the WebGL2 context on the canvas named by `canvasSelector` (made current) and starts
    /// listening to the page's events; null with an error line when the browser has no WebGL2.
    static std::unique_ptr<WebPlatform> Create(const std::string& canvasSelector = "#canvas");
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void SetCallbacks(PlatformCallbacks callbacks);
    /// Moves the input that arrived since the last call into `queue`, in logical pixels.
    void PumpEvents(snip::InputQueue& queue);
    /// The kind of text a field takes, for the phone's keyboard layout.
    enum class TextKind { Text, Email, Number, Password };
    /// While true, printable keys reach the queue as typed text and Backspace edits. Starting it
    /// focuses the page's hidden text box over `field` (logical pixels, y up), so a phone shows
    /// its keyboard; what is typed there arrives as text and Backspace presses. `text` is the
    /// field's text as the game has it: the box is kept equal to it.
    void SetTextInput(bool active, const snip::desktop::Rect& field = {}, const std::string& text = {},
                      TextKind kind = TextKind::Text);
    /// Text the hidden box received (a phone's keyboard): `erase` characters removed before the
    /// caret, then `text` typed.
    void PushTyped(int erase, const std::string& text);

    /// Seconds since the previous call (0 on the first), capped at kMaxDeltaTime.
    double BeginFrame();
    /// The drawing buffer (pixels) and its game area, resized to the canvas first if it changed.
    snip::desktop::ScreenTarget Screen();

    /// Back pressed outside the canvas's own events (the browser's back button).
    void PushBack();

    struct Impl;

private:
    explicit WebPlatform(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace snipwell::web

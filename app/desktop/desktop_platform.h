#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, the letterboxed logical
// screen, input pumped into the engine's InputQueue, application events reported as callbacks,
// and the measured frame time. SDL stays inside the .cpp; nothing here needs its headers.
//
// The loop a player runs:
//   auto platform = DesktopPlatform::Create({});
//   while (!platform->QuitRequested()) {
//       double dt = platform->BeginFrame();
//       platform->PumpEvents(queue);
//       world.Step(dt); renderer->Render(drawList, platform->Screen());
//       platform->Present();
//   }

#include <functional>
#include <memory>
#include <string>

#include "app/desktop/letterbox.h"
#include "app/desktop/rect.h"
#include "engine/core/input.h"

namespace snip::desktop {

struct PlatformOptions {
    int width = 720;
    int height = 1280;
    std::string title = "Snipwell";
    bool resizable = true;
    /// Ask for vertical sync (adaptive first, then plain); Create logs when none is available.
    /// With vsync asked for, Present also never shows frames faster than the display's refresh
    /// (60 Hz when the display does not say): a driver that accepts the swap interval but does
    /// not wait (a virtual display, a software renderer) is paced by a timer instead.
    bool vsync = true;
    /// Upper bound on frames per second enforced by Present (0: none beyond the vsync pacing).
    int maxFramesPerSecond = 0;
    /// Longest frame time BeginFrame reports, so a stall (a dragged window, a breakpoint) does not
    /// become one huge step.
    double maxDeltaTime = 1.0 / 3.0;
};

/// Application events, called from PumpEvents on the main thread. Unset callbacks are skipped.
struct PlatformCallbacks {
    /// The window was closed or the system asked the application to quit.
    std::function<void()> onQuit;
    /// Keyboard focus gained (true) or lost (false).
    std::function<void(bool focused)> onFocus;
    /// Minimised or sent to the background (true), restored (false).
    std::function<void(bool paused)> onPause;
    /// The drawable size changed, in pixels.
    std::function<void(int width, int height)> onResize;
};

/// The shortest time Present keeps between frames: the frame cap's, and with vsync asked for a
/// little under one refresh of `refreshHz` (60 Hz when it is 0 or not believable), since a swap
/// may return at once; 0 when neither is asked for.
double FrameFloorSeconds(const PlatformOptions& options, int refreshHz);

class DesktopPlatform {
public:
    /// Opens the window and its GL context (made current); null with an error line when SDL,
    /// the window or a 3.3 core context cannot be had.
    static std::unique_ptr<DesktopPlatform> Create(const PlatformOptions& options = {});
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    void SetCallbacks(PlatformCallbacks callbacks);

    /// Handles every pending window event: pointer, wheel and key input go to `queue` in logical
    /// pixels; quit, focus, pause and resize reach the callbacks. Focus loss releases held pointers.
    void PumpEvents(InputQueue& queue);
    /// Opens (true) or closes SDL's text input, as a text field takes or gives up the focus;
    /// `field` is its place in logical pixels, where an input method puts its window. While open,
    /// typed text reaches the queue and Backspace is the editing key (otherwise it is Back), and
    /// held editing keys repeat.
    void SetTextInput(bool active, const Rect& field = {});
    bool TextInputActive() const;
    /// True once the window was closed or RequestQuit was called.
    bool QuitRequested() const;
    void RequestQuit();

    /// Seconds since the previous call (0 on the first), measured with the performance counter
    /// and capped at maxDeltaTime.
    double BeginFrame();
    /// Shows the frame drawn since the last Present, then waits out the rest of the frame when
    /// it came sooner than the refresh (with vsync) or the frame cap allow.
    void Present();
    /// Minimised, hidden or sent to the background: nothing is on the screen to draw.
    bool Paused() const;
    /// While paused, sleeps on the window's events (up to `maxSeconds`) instead of spinning,
    /// handling them as PumpEvents does; returns at once when not paused. The next BeginFrame
    /// counts from the wake-up, so the sleep does not become one long step.
    void WaitWhilePaused(InputQueue& queue, double maxSeconds);
    /// The shortest time between two presented frames Present keeps to (0: none).
    double MinFrameSeconds() const;

    /// The drawable (pixels) and its game area, for the renderer.
    ScreenTarget Screen() const;
    /// The game area in window points, the space pointer events arrive in.
    const Letterbox& InputLetterbox() const;
    /// Resizes the window (points); the new size is seen by Screen() at once.
    void SetWindowSize(int width, int height);

    bool VsyncEnabled() const;
    /// Name of SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;
    /// "major.minor" of the context, as the driver reports it.
    std::string GlVersion() const;

private:
    struct Impl;
    explicit DesktopPlatform(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl;
};

}  // namespace snip::desktop

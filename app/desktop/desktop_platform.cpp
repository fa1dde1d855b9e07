/*
 * Opens one SDL window with an OpenGL context and turns SDL's events, clock and swaps into what a
 * frame loop needs. Create fills an Impl, which holds the state that the public methods share.
 * Events enter through PumpEvents or WaitWhilePaused and both hand them to Impl::Handle, which
 * sends pointers through the router, puts wheel, key and text input straight on the queue, and
 * turns window changes into callbacks. BeginFrame and Present each keep their own performance
 * counter, one for measuring and one for pacing, and a paused wait resets both.
 */
#include <epoxy/gl.h>

#include "app/desktop/desktop_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "app/desktop/pointer_router.h"
#include "engine/core/log.h"

namespace snip::desktop {

namespace {

// Works from the keycode, so S and P follow the keyboard layout and not a fixed place on the
// board. A key without a mapping gives nullopt, and Handle then queues nothing for it.
std::optional<Key> MapKey(SDL_Keycode code, bool typing) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        // The phone's back button; Backspace stands in for it unless a text field is being typed in.
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_BACKSPACE: return typing ? Key::Backspace : Key::Back;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_F1: return Key::F1;
        case SDLK_F12: return Key::F12;
        case SDLK_s: return Key::S;
        case SDLK_p: return Key::P;
        default: return std::nullopt;
    }
}

bool RepeatsWhileTyping(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}

// The display's refresh in whole hertz, 0 when it does not say.
int RefreshOf(SDL_Window* window) {
    // A failed display query ends as 0, which FrameFloorSeconds treats as an unknown rate and
    // replaces with 60.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

// Mouse coordinates name a pixel; its centre is the point that pixel shows.
Vector2 PixelCentre(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

}  // namespace

// Create fills this in step by step, and an early return there destroys it half built, so window
// and context may still be null in the destructor.
struct DesktopPlatform::Impl {
    PlatformOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    PlatformCallbacks callbacks;
    PointerRouter router;
    // Measured in window points, the space of mouse events. Screen() fits a separate box in
    // drawable pixels, and on a high-DPI display the two differ, so they must not be swapped.
    Letterbox inputBox;
    bool quitRequested = false;
    bool vsyncEnabled = false;
    bool paused = false;
    bool typing = false;
    Rect typingArea;
    // Zero means that no frame has begun yet, which makes the first BeginFrame report 0 seconds.
    uint64_t lastFrameCounter = 0;
    // The point the next frame's due time is counted from. It can be the time a frame was due and
    // not the moment it was really shown.
    uint64_t lastPresentCounter = 0;
    double minFrameSeconds = 0.0;

    // The context goes before the window it was made for. The last call balances the
    // SDL_InitSubSystem in Create, which has succeeded whenever an Impl exists; SDL counts these
    // calls, so other users of the subsystems keep theirs.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Keeps inputBox and the router's copy in step. Both must change together, because FingerPoint
    // scales by inputBox before the router sees the point.
    void RefreshLetterbox() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        inputBox = Letterbox::Fit(w, h);
        router.SetLetterbox(inputBox);
    }

    // SDL can report one change through several events, such as minimised and then hidden. Only a
    // real change of state gets past the first line, so onPause is not called twice in a row with
    // the same value.
    void SetPaused(bool value) {
        if (paused == value) return;
        paused = value;
        if (callbacks.onPause) callbacks.onPause(value);
    }

    // The flag is set first, so a callback that asks QuitRequested already sees true.
    void Quit() {
        quitRequested = true;
        if (callbacks.onQuit) callbacks.onQuit();
    }

    // SDL's finger ids are device-chosen; keep them clear of the mouse's source id.
    static int64_t FingerSource(SDL_FingerID id) {
        // A finger with the same id as kMouse would be taken for the mouse, so it is moved to
        // INT64_MIN. Press, move and release must all go through here, or the router could not
        // match them to one pointer.
        const auto v = static_cast<int64_t>(id);
        return v == PointerRouter::kMouse ? INT64_MIN : v;
    }

    Vector2 FingerPoint(const SDL_TouchFingerEvent& f) const {
        // SDL gives finger positions as fractions of the window. Scaling brings them to window
        // points like the mouse: x = 0.5 in a window 720 wide becomes 360.
        return {f.x * static_cast<float>(inputBox.windowWidth), f.y * static_cast<float>(inputBox.windowHeight)};
    }

    void Handle(const SDL_Event& e, InputQueue& queue) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: Quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
            case SDL_WINDOWEVENT: HandleWindow(e.window, queue); break;
            // Touch screens also send mouse events for the first finger; the finger events carry
            // them already, so those copies are dropped.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    router.Press(PointerRouter::kMouse, PixelCentre(e.button.x, e.button.y), queue);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    router.Release(PointerRouter::kMouse, PixelCentre(e.button.x, e.button.y), queue);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    router.Move(PointerRouter::kMouse, PixelCentre(e.motion.x, e.motion.y), queue);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The precise value keeps the fractions that smooth wheels and touchpads send. A
                // flipped device reports the opposite sign, so negating it gives one direction for
                // all; a purely sideways scroll has 0 here and is dropped.
                float amount = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
                if (amount == 0.0f) break;
                InputEvent scroll;
                scroll.kind = InputEvent::Kind::Scroll;
                scroll.scroll = amount;
                queue.Push(scroll);
                break;
            }
            case SDL_FINGERDOWN: router.Press(FingerSource(e.tfinger.fingerId), FingerPoint(e.tfinger), queue); break;
            case SDL_FINGERMOTION: router.Move(FingerSource(e.tfinger.fingerId), FingerPoint(e.tfinger), queue); break;
            case SDL_FINGERUP: router.Release(FingerSource(e.tfinger.fingerId), FingerPoint(e.tfinger), queue); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const std::optional<Key> key = MapKey(e.key.keysym.sym, typing);
                if (!key) break;
                InputEvent k;
                k.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                k.key = *key;
                // Held keys repeat only for editing text; the game's keys act once per press.
                if (e.key.repeat) {
                    // Holding Backspace in a text field gives one KeyDown and then KeyRepeat
                    // events. Holding Left with no field open gives just the first KeyDown.
                    if (!typing || e.type != SDL_KEYDOWN || !RepeatsWhileTyping(*key)) break;
                    k.kind = InputEvent::Kind::KeyRepeat;
                }
                queue.Push(k);
                break;
            }
            case SDL_TEXTINPUT: {
                if (!typing) break;
                InputEvent t;
                t.kind = InputEvent::Kind::Text;
                t.text = e.text.text;
                queue.Push(t);
                break;
            }
            default: break;
        }
    }

    void HandleWindow(const SDL_WindowEvent& w, InputQueue& queue) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (callbacks.onFocus) callbacks.onFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A release that happens outside the focused window never arrives.
                router.ReleaseAll(queue);
                if (callbacks.onFocus) callbacks.onFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: SetPaused(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                // The letterbox is refitted before onResize runs, so a callback that reads
                // InputLetterbox gets the new one. The callback receives drawable pixels, which is
                // why the size is queried and not taken from the event.
                RefreshLetterbox();
                int dw = 0, dh = 0;
                SDL_GL_GetDrawableSize(window, &dw, &dh);
                if (callbacks.onResize) callbacks.onResize(dw, dh);
                break;
            }
            default: break;
        }
    }
};

DesktopPlatform::DesktopPlatform(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
DesktopPlatform::~DesktopPlatform() = default;

std::unique_ptr<DesktopPlatform> DesktopPlatform::Create(const PlatformOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Desktop: SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    // From here on the Impl owns the started subsystems, so each later failure can simply return
    // null and its destructor undoes what was done.
    auto impl = std::make_unique<Impl>();
    impl->options = options;

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const int width = options.width > 0 ? options.width : 720;
    const int height = options.height > 0 ? options.height : 1280;
    if (width != options.width || height != options.height) {
        Log::Warning("Desktop: window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                     " is not usable; opening 720x1280");
    }
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, flags);
    if (!impl->window) {
        Log::Error(std::string("Desktop: the window could not open: ") + SDL_GetError());
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        Log::Error(std::string("Desktop: no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    // Epoxy's queries below ask the current context, so it must be current first. The version
    // comes as ten times major plus minor: 3.3 is 33. An OpenGL ES context is refused whatever its
    // number.
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        Log::Error("Desktop: the OpenGL context is older than 3.3 core (version " +
                   std::to_string(epoxy_gl_version()) + ")");
        return nullptr;
    }

    if (options.vsync) {
        // -1 asks for adaptive sync and 1 for plain sync, which is tried only when the first is
        // refused. Success means that the driver took the setting, not that its swaps really wait.
        impl->vsyncEnabled = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!impl->vsyncEnabled) Log::Info("Desktop: vertical sync is not available; frames are not paced");
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Needs the window to exist, since the refresh rate is that of the display it is on. It is
    // worked out once and not again when the window moves.
    impl->minFrameSeconds = FrameFloorSeconds(options, RefreshOf(impl->window));
    impl->RefreshLetterbox();
    // Starts the pacing here, so the first Present is spaced from the window's creation.
    impl->lastPresentCounter = SDL_GetPerformanceCounter();
    // SDL starts text input with the video; it stays closed until a text field has the focus.
    SDL_StopTextInput();

    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("Desktop: ") + SDL_GetCurrentVideoDriver() + " video, OpenGL " +
              std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) + " on " +
              (renderer ? renderer : "an unknown renderer"));
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<DesktopPlatform>(new DesktopPlatform(std::move(impl)));
}

void DesktopPlatform::SetCallbacks(PlatformCallbacks c) { impl->callbacks = std::move(c); }

void DesktopPlatform::PumpEvents(InputQueue& queue) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl->Handle(e, queue);
}

void DesktopPlatform::SetTextInput(bool active, const Rect& field) {
    // Cheap to call every frame: the rectangle is sent to SDL only when typing begins or the field
    // has moved, and SDL's text input is switched only when the state changes. The rectangle goes
    // first, so it is in place when text input starts.
    if (active && !(impl->typing && field == impl->typingArea)) {
        impl->typingArea = field;
        // Logical y grows upwards and window y downwards, so the field's top edge gives the
        // smaller window y. Taking top left and bottom right keeps the width and height positive.
        const Vector2 a = impl->inputBox.ToWindow({field.x, field.Top()});
        const Vector2 b = impl->inputBox.ToWindow({field.Right(), field.y});
        SDL_Rect area{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                      static_cast<int>(b.y - a.y)};
        SDL_SetTextInputRect(&area);
    }
    if (active == impl->typing) return;
    impl->typing = active;
    if (active) SDL_StartTextInput();
    else SDL_StopTextInput();
}

bool DesktopPlatform::TextInputActive() const { return impl->typing; }

bool DesktopPlatform::QuitRequested() const { return impl->quitRequested; }
// Sets only the flag; unlike closing the window, it does not call onQuit.
void DesktopPlatform::RequestQuit() { impl->quitRequested = true; }
bool DesktopPlatform::VsyncEnabled() const { return impl->vsyncEnabled; }

double DesktopPlatform::BeginFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = 0.0;
    if (impl->lastFrameCounter != 0) {
        dt = static_cast<double>(now - impl->lastFrameCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    // The true time is stored even when the result is capped, so the excess is dropped and not
    // carried into later frames. With the default cap, a stall of 2 s reports 1/3 s and the next
    // frame is measured normally.
    impl->lastFrameCounter = now;
    const double cap = impl->options.maxDeltaTime > 0.0 ? impl->options.maxDeltaTime : 1.0 / 3.0;
    return dt > cap ? cap : dt;
}

void DesktopPlatform::Present() {
    SDL_GL_SwapWindow(impl->window);
    const double minFrame = impl->minFrameSeconds;
    if (minFrame > 0.0) {
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        // Counted from the previous reference point and not from now, so small oversleeps do not
        // add up. At 120 frames per second the interval is 8.3 ms: waking 1 ms late leaves the
        // next due time on schedule, while being over 8.3 ms late restarts the schedule from now.
        const uint64_t due = impl->lastPresentCounter + static_cast<uint64_t>(minFrame * freq);
        uint64_t now = SDL_GetPerformanceCounter();
        // Sleep to within a millisecond of the due time, then give up the rest in short naps:
        // SDL_Delay may oversleep by a scheduler tick.
        while (now < due) {
            // The loop condition keeps due above now, so the unsigned difference cannot wrap. With
            // 10 ms left it sleeps 9; at 2 ms or less it passes 0, which only yields, and the 2 ms
            // limit also keeps the subtraction from going below zero.
            const double left = static_cast<double>(due - now) / freq;
            SDL_Delay(left > 0.002 ? static_cast<Uint32>(left * 1000.0) - 1 : 0);
            now = SDL_GetPerformanceCounter();
        }
        // A frame that ran late starts the next one from now, not from when it was due.
        impl->lastPresentCounter = now - due > static_cast<uint64_t>(minFrame * freq) ? now : due;
        return;
    }
    impl->lastPresentCounter = SDL_GetPerformanceCounter();
}

double FrameFloorSeconds(const PlatformOptions& options, int refreshHz) {
    double floor = options.maxFramesPerSecond > 0 ? 1.0 / options.maxFramesPerSecond : 0.0;
    if (options.vsync) {
        const int hz = refreshHz < 24 || refreshHz > 1000 ? 60 : refreshHz;
        // A hair under the refresh, so that a real vsync's own wait is never stretched to two.
        floor = std::max(floor, 0.97 / hz);
    }
    return floor;
}

bool DesktopPlatform::Paused() const { return impl->paused; }

double DesktopPlatform::MinFrameSeconds() const { return impl->minFrameSeconds; }

void DesktopPlatform::WaitWhilePaused(InputQueue& queue, double maxSeconds) {
    // Returning here leaves the counters alone, so calling this in every pass of the loop does not
    // disturb normal frame timing.
    if (!impl->paused || impl->quitRequested) return;
    const uint64_t start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (impl->paused && !impl->quitRequested) {
        // The limit covers the whole call, so a stream of events that leaves the window paused
        // cannot extend the wait.
        const double left = maxSeconds - static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        if (left <= 0.0) break;
        SDL_Event e;
        // With less than a millisecond left the cast gives 0, which would not wait at all, so at
        // least 1 ms is asked for. After the first event the rest of the queue is drained before
        // the pause is checked again.
        if (SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(left * 1000.0)))) {
            impl->Handle(e, queue);
            while (SDL_PollEvent(&e)) impl->Handle(e, queue);
        }
    }
    impl->lastFrameCounter = SDL_GetPerformanceCounter();
    // Present also counts from the wake-up, so its next due time does not lie back in the pause.
    impl->lastPresentCounter = impl->lastFrameCounter;
}

ScreenTarget DesktopPlatform::Screen() const {
    ScreenTarget t;
    // Asked afresh on each call, so the result follows a resize even before its event has been
    // handled.
    SDL_GL_GetDrawableSize(impl->window, &t.drawableWidth, &t.drawableHeight);
    t.letterbox = Letterbox::Fit(t.drawableWidth, t.drawableHeight);
    return t;
}

const Letterbox& DesktopPlatform::InputLetterbox() const { return impl->inputBox; }

void DesktopPlatform::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Desktop: window size " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
        return;
    }
    SDL_SetWindowSize(impl->window, width, height);
    // Pointer mapping uses the new size at once, without waiting for the size event. onResize is
    // not called from here; it comes when that event is handled.
    impl->RefreshLetterbox();
}

std::string DesktopPlatform::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    return name ? name : "";
}

std::string DesktopPlatform::GlVersion() const {
    // Splits epoxy's combined number: 46 becomes "4.6".
    const int v = epoxy_gl_version();
    return std::to_string(v / 10) + "." + std::to_string(v % 10);
}

}  // namespace snip::desktop

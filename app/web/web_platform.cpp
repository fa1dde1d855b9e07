/*
 * Connects the game to a canvas in the page: it creates the WebGL2 context, keeps the drawing
 * buffer at the canvas's real pixel size, and turns browser events into the engine's input events.
 * Browser callbacks run between frames, so they put their events in a pending queue, which
 * PumpEvents hands over in order. Pointer events pass through a router that knows the letterbox,
 * and text comes either from key events or from the page's hidden box through PushTyped. Whether
 * the game is taking text decides how several keys are read.
 */
#include "app/web/web_platform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/desktop/pointer_router.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace snipwell::web {
namespace dk = snip::desktop;
using snip::InputEvent;
using snip::Key;

namespace {

// Where the canvas's box starts in the page (CSS pixels): pointer events come in client space.
EM_JS(void, snip_canvas_origin, (const char* selector, double* left, double* top), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});

// The page's hidden text box (snipwell-page.js): focused over the field while the game takes
// text, so a phone opens its keyboard; blurred when it stops. `text` is the field's text.
EM_JS(void, snip_text_box_start, (double left, double top, double width, double height, const char* text, int kind), {
    if (Module.snipwellTextBox) Module.snipwellTextBox.start(left, top, width, height, UTF8ToString(text), kind);
});
EM_JS(void, snip_text_box_sync, (const char* text), {
    if (Module.snipwellTextBox) Module.snipwellTextBox.sync(UTF8ToString(text));
});
EM_JS(void, snip_text_box_stop, (), {
    if (Module.snipwellTextBox) Module.snipwellTextBox.stop();
});

// Backspace erases while text is being typed and otherwise means back. Keys without a mapping give
// nothing, which leaves them to the browser.
std::optional<Key> MapKey(const char* key, bool typing) {
    const std::string k = key;
    if (k == "Escape") return Key::Escape;
    if (k == "BrowserBack" || k == "GoBack") return Key::Back;
    if (k == "Backspace") return typing ? Key::Backspace : Key::Back;
    if (k == "Delete") return Key::Delete;
    if (k == "Home") return Key::Home;
    if (k == "End") return Key::End;
    if (k == " ") return Key::Space;
    if (k == "Enter") return Key::Return;
    if (k == "ArrowLeft") return Key::Left;
    if (k == "ArrowRight") return Key::Right;
    if (k == "ArrowUp") return Key::Up;
    if (k == "ArrowDown") return Key::Down;
    if (k == "F1") return Key::F1;
    if (k == "s" || k == "S") return Key::S;
    if (k == "p" || k == "P") return Key::P;
    return std::nullopt;
}

// The other mapped keys act once per press, however long they are held.
bool RepeatsWhileTyping(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}

// A key value that is one character (not "Enter", "Shift", ...) is typed text.
bool IsOneCharacter(const char* key) {
    // One code point takes at most 4 bytes in UTF-8, so "Enter" is refused by length alone. "Tab"
    // passes this test but decodes to three characters, while "é" is two bytes and one character.
    const size_t n = std::strlen(key);
    if (n == 0 || n > 4) return false;
    bool malformed = false;
    return snip::DecodeUtf8(key, &malformed).size() == 1 && !malformed;
}

}  // namespace

// Its address is handed to the browser callbacks as their user data, so it lives on the heap and
// keeps its place when the owning pointer is moved.
struct WebPlatform::Impl {
    std::string canvas;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    PlatformCallbacks callbacks;
    dk::PointerRouter router;
    // Filled by the browser callbacks, PushTyped and PushBack, and emptied by PumpEvents.
    snip::InputQueue pending;
    bool typing = false;
    // The hidden box's place (CSS pixels).
    dk::Rect typingArea;
    // In seconds; negative until the first frame has begun.
    double lastFrame = -1.0;
    // CSS size and origin of the canvas, and its drawing buffer, as last measured.
    double cssWidth = 0, cssHeight = 0, left = 0, top = 0;
    int bufferWidth = 0, bufferHeight = 0;

    // Brings the buffer, the letterbox and the origin in line with the page. It is cheap to
    // repeat, as the buffer and the letterbox are touched only when their sizes changed.
    void Measure() {
        double w = 0, h = 0;
        emscripten_get_element_css_size(canvas.c_str(), &w, &h);
        const double ratio = emscripten_get_device_pixel_ratio();
        // Device pixels, rounded: 801 CSS pixels at a ratio of 1.5 are 1201.5, so 1202. A canvas
        // without a size, as when it is not displayed, still gets a buffer of 1x1.
        const int bw = std::max(1, static_cast<int>(std::lround(w * ratio)));
        const int bh = std::max(1, static_cast<int>(std::lround(h * ratio)));
        // Setting a canvas's size clears it even when the numbers stay the same, so it is done
        // only on a change.
        if (bw != bufferWidth || bh != bufferHeight) {
            emscripten_set_canvas_element_size(canvas.c_str(), bw, bh);
            bufferWidth = bw;
            bufferHeight = bh;
        }
        if (w != cssWidth || h != cssHeight) {
            cssWidth = w;
            cssHeight = h;
            // The letterbox is fitted in CSS pixels, not buffer pixels, because pointer positions
            // arrive in CSS pixels.
            router.SetLetterbox(dk::Letterbox::Fit(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))));
        }
        // Read again each time: scrolling or a layout change can move the canvas without resizing
        // it.
        snip_canvas_origin(canvas.c_str(), &left, &top);
    }

    snip::Vector2 Point(long clientX, long clientY) const {
        // A pixel's centre, as the desktop maps its points.
        return {static_cast<float>(clientX - left) + 0.5f, static_cast<float>(clientY - top) + 0.5f};
    }

    // Returning true cancels the browser's default action. Moves and releases are heard on the
    // whole document, so they return false and the rest of the page keeps working.
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<Impl*>(user);
        const snip::Vector2 p = self->Point(e->clientX, e->clientY);
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                // Only the main button plays; the others keep their meaning in the browser.
                if (e->button != 0) return false;
                self->router.Press(dk::PointerRouter::kMouse, p, self->pending);
                return true;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                if (e->button != 0) return false;
                self->router.Release(dk::PointerRouter::kMouse, p, self->pending);
                return false;
            case EMSCRIPTEN_EVENT_MOUSEMOVE: self->router.Move(dk::PointerRouter::kMouse, p, self->pending); return false;
            default: return false;
        }
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<Impl*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that did not change in this event. Passing those on
            // would press or release them a second time.
            if (!t.isChanged) continue;
            // Touch identifiers are the browser's; they stay clear of the mouse's source id.
            const int64_t source = t.identifier < 0 ? INT64_MIN + 1 + t.identifier : t.identifier;
            const snip::Vector2 p = self->Point(t.clientX, t.clientY);
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART: self->router.Press(source, p, self->pending); break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE: self->router.Move(source, p, self->pending); break;
                // An end and a cancel both release, so a touch the browser takes away does not
                // stay pressed.
                default: self->router.Release(source, p, self->pending); break;
            }
        }
        // Handled here: no emulated mouse events, no scrolling or zooming of the page.
        return true;
    }

    static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
        auto* self = static_cast<Impl*>(user);
        // A purely sideways scroll is left to the page.
        if (e->deltaY == 0.0) return false;
        InputEvent scroll;
        scroll.kind = InputEvent::Kind::Scroll;
        // One notch of a wheel is about 100 CSS pixels (deltaMode 0) or 3 lines; up is positive.
        const double notches = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0
                               : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0
                                                                : e->deltaY;
        // The browser counts downwards as positive, hence the sign: a deltaY of 100 pixels becomes
        // -1, and -6 lines become 2.
        scroll.scroll = static_cast<float>(-notches);
        self->pending.Push(scroll);
        return true;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<Impl*>(user);
        // The browser's own shortcuts stay the browser's.
        if (e->ctrlKey || e->metaKey || e->altKey) return false;
        // Comes before the key mapping, so that "s" or a space typed into a field arrives as text
        // and not as a key press. A held letter passes here on every repeat and is typed again
        // each time.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && self->typing && IsOneCharacter(e->key)) {
            InputEvent t;
            t.kind = InputEvent::Kind::Text;
            t.text = e->key;
            self->pending.Push(t);
            return true;
        }
        const std::optional<Key> key = MapKey(e->key, self->typing);
        if (!key) return false;
        InputEvent k;
        k.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        k.key = *key;
        if (e->repeat) {
            // Other repeats are dropped but still reported as handled, so a held arrow key or
            // space does not scroll the page.
            if (!self->typing || type != EMSCRIPTEN_EVENT_KEYDOWN || !RepeatsWhileTyping(*key)) return true;
            k.kind = InputEvent::Kind::KeyRepeat;
        }
        self->pending.Push(k);
        return true;
    }

    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
        auto* self = static_cast<Impl*>(user);
        const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
        // A release that happens outside the focused page never arrives.
        if (!focused) self->router.ReleaseAll(self->pending);
        if (self->callbacks.onFocus) self->callbacks.onFocus(focused);
        return false;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* self = static_cast<Impl*>(user);
        if (e->hidden) self->router.ReleaseAll(self->pending);
        // True when the page becomes hidden and false when it is shown again.
        if (self->callbacks.onPause) self->callbacks.onPause(e->hidden != 0);
        return false;
    }

    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
        static_cast<Impl*>(user)->Measure();
        return false;
    }
};

WebPlatform::WebPlatform(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

WebPlatform::~WebPlatform() {
    // The listeners hold a bare pointer to impl, so they have to go before it is destroyed. This
    // call removes every listener registered through Emscripten's HTML5 interface, not just those
    // of this object.
    emscripten_html5_remove_all_event_listeners();
    if (impl->context) emscripten_webgl_destroy_context(impl->context);
}

std::unique_ptr<WebPlatform> WebPlatform::Create(const std::string& canvasSelector) {
    auto impl = std::make_unique<Impl>();
    impl->canvas = canvasSelector;
    EmscriptenWebGLContextAttributes attributes;
    // Fills in the defaults first; the lines below change only what matters here.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // As the desktop's default framebuffer: opaque, depth and stencil, no multisampling.
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = true;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    impl->context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    // Failure is zero or a negative code. No listener is registered yet, so freeing impl is all
    // the cleanup needed.
    if (impl->context <= 0) {
        snip::Log::Error("Web: this browser gives the canvas no WebGL2 context");
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    // Done before the listeners are set, so the first pointer event already finds a letterbox and
    // an origin.
    impl->Measure();

    // Stays valid after the move at the end, which passes on ownership but leaves the object where
    // it is.
    Impl* self = impl.get();
    const char* c = impl->canvas.c_str();
    emscripten_set_mousedown_callback(c, self, true, &Impl::OnMouse);
    // Moves and releases outside the canvas still belong to a drag that started on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, true, &Impl::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, true, &Impl::OnMouse);
    emscripten_set_touchstart_callback(c, self, true, &Impl::OnTouch);
    emscripten_set_touchmove_callback(c, self, true, &Impl::OnTouch);
    emscripten_set_touchend_callback(c, self, true, &Impl::OnTouch);
    emscripten_set_touchcancel_callback(c, self, true, &Impl::OnTouch);
    emscripten_set_wheel_callback(c, self, true, &Impl::OnWheel);
    // Keys are heard on the window because a canvas normally has no keyboard focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, &Impl::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, &Impl::OnKey);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, &Impl::OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, &Impl::OnFocus);
    emscripten_set_visibilitychange_callback(self, true, &Impl::OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, &Impl::OnResize);

    // Needs the context to be current. The result can be null, which the log line allows for.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(0x1F01 /* GL_RENDERER */));
    snip::Log::Info(std::string("Web: WebGL2 on ") + (renderer ? renderer : "an unknown renderer") + ", canvas " +
                    std::to_string(impl->bufferWidth) + "x" + std::to_string(impl->bufferHeight) + " pixels");
    return std::unique_ptr<WebPlatform>(new WebPlatform(std::move(impl)));
}

void WebPlatform::SetCallbacks(PlatformCallbacks callbacks) { impl->callbacks = std::move(callbacks); }

void WebPlatform::PumpEvents(snip::InputQueue& queue) {
    // Taking the events empties the pending queue, so each is delivered once and in the order it
    // arrived.
    for (const InputEvent& e : impl->pending.TakePending()) queue.Push(e);
}

// Meant to be called each frame with the present state. Starting, moving and stopping the page's
// box follow from comparing that with the last call, so repeated calls with `active` false reach
// the page once at most.
void WebPlatform::SetTextInput(bool active, const dk::Rect& field, const std::string& text, TextKind kind) {
    if (!active) {
        if (impl->typing) snip_text_box_stop();
        impl->typing = false;
        return;
    }
    const dk::Letterbox& box = impl->router.GetLetterbox();
    // The game's y axis points up and the window's points down, so the top left and bottom right
    // corners are converted separately. That keeps b.y - a.y positive as the height. The canvas
    // origin then moves the box from canvas to page coordinates.
    const snip::Vector2 a = box.ToWindow({field.x, field.Top()});
    const snip::Vector2 b = box.ToWindow({field.Right(), field.y});
    const dk::Rect area{static_cast<float>(impl->left) + a.x, static_cast<float>(impl->top) + a.y, b.x - a.x, b.y - a.y};
    // A resize or scroll also changes the area, and the box is then started again at its new
    // place.
    if (!impl->typing || !(area == impl->typingArea)) {
        impl->typing = true;
        impl->typingArea = area;
        snip_text_box_start(area.x, area.y, area.width, area.height, text.c_str(), static_cast<int>(kind));
    } else {
        // Every frame: the box may hold what the field refused (a character of the wrong kind).
        snip_text_box_sync(text.c_str());
    }
}

void WebPlatform::PushTyped(int erase, const std::string& text) {
    // Changes that arrive after the field was left are dropped; otherwise a late Backspace would
    // reach the game as a key.
    if (!impl->typing) return;
    // No field holds more than this; a box emptied of a pasted book erases no more.
    constexpr int kMostErased = 4096;
    // Erasures go first so that the new text takes the place of the old: erase 2 with "a" queues
    // four key events and then one text event. A negative count erases nothing.
    for (int i = 0; i < std::min(erase, kMostErased); ++i) {
        for (InputEvent::Kind kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
            InputEvent k;
            k.kind = kind;
            k.key = Key::Backspace;
            impl->pending.Push(k);
        }
    }
    if (text.empty()) return;
    bool malformed = false;
    snip::DecodeUtf8(text, &malformed);
    // Badly encoded text is dropped whole, while the erasures queued above still take place.
    if (malformed) return;
    InputEvent t;
    t.kind = InputEvent::Kind::Text;
    t.text = text;
    impl->pending.Push(t);
}

// The first call gives 0, and later ones the seconds since the call before: 1000 ms and then 1016
// ms give 0.016. The result is held between 0 and kMaxDeltaTime, so a long stay in a hidden tab is
// not played back as one huge step. The real time is stored, so what was cut off is not made up
// later.
double WebPlatform::BeginFrame() {
    const double now = emscripten_get_now() / 1000.0;
    const double dt = impl->lastFrame < 0 ? 0.0 : now - impl->lastFrame;
    impl->lastFrame = now;
    return std::min(std::max(dt, 0.0), kMaxDeltaTime);
}

dk::ScreenTarget WebPlatform::Screen() {
    // Measured on each call, which catches layout and pixel ratio changes that come without a
    // resize event.
    impl->Measure();
    return dk::ScreenTarget::Of(impl->bufferWidth, impl->bufferHeight);
}

// Queues a full press and release, so the key is not left held. It bypasses MapKey, so it means
// back even while text is being typed.
void WebPlatform::PushBack() {
    for (InputEvent::Kind kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
        InputEvent k;
        k.kind = kind;
        k.key = Key::Back;
        impl->pending.Push(k);
    }
}

}  // namespace snipwell::web

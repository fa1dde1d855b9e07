/*
 * Turns a text script into input events sorted by time, then releases them into an input queue as
 * game time advances. Load reads a file into a string and hands it to Parse, which expands taps,
 * key presses and drags into single events. Feed walks the sorted list with a cursor that Parse
 * resets, so a script has to be parsed before it is fed, and each step is pushed once per parse. A
 * parse that fails leaves no steps behind.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace snipwell::app {
namespace {

using Kind = snip::InputEvent::Kind;

constexpr int kMaxDragSeconds = 3600;
// About 40 MB of steps made ahead, four hour-long drags' worth.
constexpr size_t kMostSteps = 1000000;

snip::InputEvent Pointer(Kind k, float x, float y, int id) {
    snip::InputEvent e;
    e.kind = k;
    e.position = {x, y};
    e.pointerId = id;
    return e;
}

}  // namespace

// The name is lowered before the search because the table is all lower case, so "Escape" and
// "ESCAPE" both match. `out` is left untouched when nothing matches.
bool KeyFromName(const std::string& name, snip::Key& out) {
    static const std::pair<const char*, snip::Key> names[] = {
        {"escape", snip::Key::Escape}, {"back", snip::Key::Back},   {"space", snip::Key::Space},
        {"return", snip::Key::Return}, {"left", snip::Key::Left},   {"right", snip::Key::Right},
        {"up", snip::Key::Up},         {"down", snip::Key::Down},   {"f1", snip::Key::F1},
        {"f12", snip::Key::F12},       {"s", snip::Key::S},         {"p", snip::Key::P},
        {"backspace", snip::Key::Backspace}, {"delete", snip::Key::Delete}, {"home", snip::Key::Home},
        {"end", snip::Key::End},
    };
    std::string lower = name;
    // tolower is undefined for negative values, so each byte goes in as an unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (auto& [n, k] : names)
        if (lower == n) {
            out = k;
            return true;
        }
    return false;
}

bool InputScript::Parse(const std::string& text, std::string& error) {
    steps.clear();
    next = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Dropping the steps gathered so far keeps a half-read script from being played.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        steps.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string first;
        if (!(ls >> first) || first[0] == '#') continue;
        double t = 0;
        try {
            size_t used = 0;
            t = std::stod(first, &used);
            // stod stops at the first character it cannot use, so the length it used is compared:
            // "1.5x" uses 3 of 4 characters and is refused. It also accepts "inf" and "nan", which
            // the finite check turns away.
            if (used != first.size() || !std::isfinite(t) || t < 0) return fail("bad time '" + first + "'");
        } catch (...) {
            // stod throws when the word does not start with a number or the value is out of range.
            return fail("bad time '" + first + "'");
        }
        std::string action;
        if (!(ls >> action)) return fail("missing action");
        float x = 0, y = 0;
        int id = 0;
        if (action == "down" || action == "move" || action == "up" || action == "tap") {
            if (!(ls >> x >> y)) return fail(action + " needs X Y");
            // The pointer is optional, so a failed read means finger 0 and not a bad line.
            if (!(ls >> id)) id = 0;
            if (id < 0 || id > 9) return fail("pointer id must be 0..9");
            if (action == "down") steps.push_back({t, Pointer(Kind::PointerDown, x, y, id)});
            else if (action == "move") steps.push_back({t, Pointer(Kind::PointerMove, x, y, id)});
            else if (action == "up") steps.push_back({t, Pointer(Kind::PointerUp, x, y, id)});
            else {
                steps.push_back({t, Pointer(Kind::PointerDown, x, y, id)});
                steps.push_back({t, Pointer(Kind::PointerUp, x, y, id)});  // the queue shows it a frame later
            }
        } else if (action == "drag") {
            float x2 = 0, y2 = 0, d = 0;
            // The negated comparison also refuses a NaN duration, which a plain d < 0 would let
            // through.
            if (!(ls >> x >> y >> x2 >> y2 >> d) || !(d >= 0)) return fail("drag needs X1 Y1 X2 Y2 SECONDS");
            // One move per frame: a longer drag would be millions of steps (and past the int range).
            if (d > kMaxDragSeconds)
                return fail("a drag lasts at most " + std::to_string(kMaxDragSeconds) + " s");
            steps.push_back({t, Pointer(Kind::PointerDown, x, y, 0)});
            // One move per 1/60 s, so the drag looks the same at any runner step.
            int n = std::max(1, static_cast<int>(std::ceil(d * 60.0)));
            // A drag of 0.5 s gives n = 30 moves, the first 1/60 s after the press and the last
            // exactly on the end point. A drag of 0 s still gets one move, straight to the end at
            // time t.
            for (int i = 1; i <= n; ++i) {
                float f = static_cast<float>(i) / static_cast<float>(n);
                steps.push_back({t + d * f, Pointer(Kind::PointerMove, x + (x2 - x) * f, y + (y2 - y) * f, 0)});
            }
            steps.push_back({t + d, Pointer(Kind::PointerUp, x2, y2, 0)});
        } else if (action == "scroll") {
            float delta = 0;
            if (!(ls >> delta)) return fail("scroll needs DELTA");
            snip::InputEvent e;
            e.kind = Kind::Scroll;
            e.scroll = delta;
            steps.push_back({t, e});
        } else if (action == "key") {
            std::string name;
            snip::Key k;
            if (!(ls >> name) || !KeyFromName(name, k)) return fail("unknown key");
            snip::InputEvent e;
            e.kind = Kind::KeyDown;
            e.key = k;
            steps.push_back({t, e});
            e.kind = Kind::KeyUp;
            steps.push_back({t, e});
        } else if (action == "type") {
            // The rest of the line is the text, as typed (blanks inside it included).
            std::string typed;
            std::getline(ls, typed);
            // Only the blanks before the text are dropped; trailing ones stay, apart from the
            // carriage return of a file with Windows line ends.
            const size_t start = typed.find_first_not_of(" \t");
            typed = start == std::string::npos ? std::string() : typed.substr(start);
            while (!typed.empty() && typed.back() == '\r') typed.pop_back();
            if (typed.empty()) return fail("type needs TEXT");
            snip::InputEvent e;
            e.kind = Kind::Text;
            e.text = typed;
            steps.push_back({t, e});
        } else {
            return fail("unknown action '" + action + "'");
        }
        // Checked after each line, so the list can overshoot by one line's steps at most: an
        // hour-long drag adds 216002.
        if (steps.size() > kMostSteps)
            return fail("the script makes more than " + std::to_string(kMostSteps) + " steps");
    }
    // The sort must be stable because equal times are common: a tap's down and up share one time,
    // as do a drag's last move and its up, and they must stay in that order.
    std::stable_sort(steps.begin(), steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
    return true;
}

// An unreadable file returns before Parse runs, so the steps of an earlier script stay as they
// were.
bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

// Pushes all overdue steps in order, however far the time has jumped. The small tolerance keeps a
// step from slipping a frame when rounding leaves the time a hair short.
void InputScript::Feed(double time, snip::InputQueue& queue) {
    while (next < steps.size() && steps[next].time <= time + 1e-9) queue.Push(steps[next++].event);
}

}  // namespace snipwell::app

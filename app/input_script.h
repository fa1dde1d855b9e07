#pragma once
// Timed pointer, key and text events for the headless runner and the window, one per line:
//   <seconds> down X Y [pointer]     finger goes down at logical pixel (X, Y)
//   <seconds> move X Y [pointer]
//   <seconds> up X Y [pointer]
//   <seconds> tap X Y                down now, up on the next frame
//   <seconds> drag X1 Y1 X2 Y2 D     down at 1, moves each frame to 2 over D seconds (0..3600), up
//   <seconds> scroll DELTA
//   <seconds> key NAME               press and release (escape, back, space, return, ...)
//   <seconds> type TEXT              TEXT (the rest of the line) typed into the focused field
// Blank lines and lines starting with # are ignored. Times are game seconds from the start.

#include <string>
#include <vector>

#include "engine/core/input.h"

namespace snipwell::app {

struct ScriptStep {
    double time = 0.0;
    snip::InputEvent event;
};

class InputScript {
public:
    /// Parses `text`; on a bad line returns false with "line N: reason" in `error`.
    bool Parse(const std::string& text, std::string& error);
    /// Reads and parses a file.
    bool Load(const std::string& path, std::string& error);
    /// Pushes every step due by `time` (game seconds) into the queue, with a frame step `dt` for drags.
    void Feed(double time, snip::InputQueue& queue);
    bool Finished() const { return next >= steps.size(); }
    size_t StepCount() const { return steps.size(); }

private:
    std::vector<ScriptStep> steps;
    size_t next = 0;
};

/// Key names the script and the desktop share; false when unknown.
bool KeyFromName(const std::string& name, snip::Key& out);

}  // namespace snipwell::app

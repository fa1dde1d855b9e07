#pragma once
// The start-up as a player sees it, measured: the first frame of the intro and the salon's first
// frame with a button to press, each with its wall time and game time. A measuring harness reads
// the monotonic times against the moment it started the process (docs/PERFORMANCE.md, "Start").

#include <string>
#include <vector>

#include "app/game_hooks.h"

namespace snipwell::app {

class StartReport {
  public:
    /// Notes the time main was entered; call it first thing in main.
    static void MarkMainEntry();

    /// After each frame is made (and on a window, shown): notes each moment the first time the
    /// game shows it. True once the salon's moment has been seen, when the run may end.
    bool Observe(snip::World& world, const GameHooks& hooks, long long frame);

    /// Writes the report as JSON to `path`; false (with a message on stderr) when it cannot.
    bool Write(const std::string& path) const;

  private:
    struct Moment {
        std::string name;
        long long frame = 0;
        double gameSeconds = 0;
        double monotonicSeconds = 0;
    };
    std::vector<Moment> moments;
};

}  // namespace snipwell::app

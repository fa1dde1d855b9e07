#pragma once
// Completions of the outside services reach game code here, on the main thread, once per frame
// (in the systems' AfterUpdate step), never inside the call that started the work. Delays are in
// the world's unscaled game time, so a fixed step gives the same frames on every run, and a
// paused game (time scale 0) still hears from its services.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/world.h"

namespace snip {

class MainThreadDispatcher final : public WorldSystem {
  public:
    /// The dispatcher of `world`, made on first use.
    static MainThreadDispatcher& Of(World& world) { return world.GetSystem<MainThreadDispatcher>(); }

    /// Runs `fn` at the next dispatch. Safe from any thread (worker continuations use it).
    void Post(std::function<void()> fn);
    /// Runs `fn` at the first dispatch whose unscaled time reaches now + `seconds` (negative as 0).
    /// Main thread only.
    void PostAfter(double seconds, std::function<void()> fn);
    /// Unscaled game seconds of the current frame; the clock every service records with.
    double Now() const;
    /// Callbacks not run yet.
    size_t PendingCount() const;

    /// Runs every due callback, earliest first (ties in the order posted). Callbacks posted while
    /// this runs wait for the next frame. A callback that throws is logged and the rest still run.
    void AfterUpdate() override;

  private:
    struct Item {
        double due = 0.0;
        uint64_t sequence = 0;
        std::function<void()> fn;
    };

    mutable std::mutex mutex;
    std::vector<Item> items;
    uint64_t nextSequence = 0;
};

}  // namespace snip

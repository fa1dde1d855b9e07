#pragma once
// What the screens ask of the tool unlocks: the offer of a tool when the level-complete meter is
// full, and the tools screen behind the home screen's Tools button. The tool unlock feature
// installs it on its world (`world.Services().Set<IToolUnlocks>(...)`); without one a full meter
// opens nothing and the Tools button does nothing.

#include <memory>

namespace snipwell {

class IUnlockableTool;

class IToolUnlocks {
  public:
    virtual ~IToolUnlocks() = default;

    /// Opens the offer of `tool` for one rewarded video; the level-complete screen's canvas stays
    /// hidden until the offer closes.
    virtual void ShowToolUnlockScreen(const std::shared_ptr<IUnlockableTool>& tool) = 0;
    /// Opens the tools screen in place of the home screen.
    virtual void ShowToolsScreen() = 0;

  protected:
    IToolUnlocks() = default;
    IToolUnlocks(const IToolUnlocks&) = default;
    IToolUnlocks& operator=(const IToolUnlocks&) = default;
};

}  // namespace snipwell

#pragma once
// What the screens ask of the tool unlocks: the offer of a tool when the level-complete meter is
// full, and the tools screen behind the home screen's Tools button. The tool unlock feature
// (ToolUnlocks, below) installs itself on its world's services when it is made; without one a
// full meter opens nothing and the Tools button does nothing.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/sprite.h"

namespace snipwell {

class ToolsScreen;
class ToolUnlockScreen;

/// A tool variant as the unlock meter reads it: whether it is unlocked and its picture. The tool
/// variants' data asset (ToolData) implements it.
class IUnlockableTool {
  public:
    virtual ~IUnlockableTool() = default;
    virtual bool IsUnlock() const = 0;
    /// The variant's picture, shown by the meter.
    virtual snip::Sprite Picture() const = 0;

  protected:
    IUnlockableTool() = default;
    IUnlockableTool(const IUnlockableTool&) = default;
    IUnlockableTool& operator=(const IUnlockableTool&) = default;
};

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

/// The feature on the world's services: the scene's tools screen and offer screen behind the
/// interface. Installed when it wakes, removed when it is destroyed.
class ToolUnlocks final : public snip::Behaviour, public IToolUnlocks {
  public:
    snip::Handle<ToolsScreen> toolsScreen;
    snip::Handle<ToolUnlockScreen> toolUnlockScreen;

    void Awake() override;
    void OnDestroy() override;

    /// The offer screen's ShowScreen; a tool that is not a tool variant's data asset is refused
    /// with a warning and nothing opens.
    void ShowToolUnlockScreen(const std::shared_ptr<IUnlockableTool>& tool) override;
    /// The tools screen's ShowToolsScreen.
    void ShowToolsScreen() override;
};

}  // namespace snipwell

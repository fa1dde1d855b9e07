#pragma once
// How the client looks while it is worked on (the work-area blink, the recolouring of a colour
// task), as the level flow starts and ends it. Implemented by a component on the client's own
// object; the client finds it there at each use and skips the call when there is none. The
// presentation changes meshes and colours only, never the level's state.

namespace snipwell {

class IClientPresentation {
  public:
    virtual ~IClientPresentation() = default;

    /// At the chair: the current task's work area starts blinking until the finger goes down.
    virtual void StartBlinking() = 0;
    /// Paints the work area in its normal colour (the blink has ended).
    virtual void HideCutArea() = 0;
    /// A colour task is complete: 1 s later the paint mesh takes the client's PaintColor.
    virtual void StartRecolouring() = 0;

  protected:
    IClientPresentation() = default;
    IClientPresentation(const IClientPresentation&) = default;
    IClientPresentation& operator=(const IClientPresentation&) = default;
};

}  // namespace snipwell

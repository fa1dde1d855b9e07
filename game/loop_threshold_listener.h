#pragma once
// Implemented by the components whose vertex sweep is sized by the game manager's loop lengths
// (the haircut). When the player picks a trimmer size the lengths change, and the client asks
// every such component in the scene to size its sweep again (Client::SetTrimmerSize).

namespace snipwell {

class LoopThresholdListener {
  public:
    virtual ~LoopThresholdListener() = default;
    /// Re-reads ToolLoop1..3 of GameManager::Instance for this component's mesh.
    virtual void SetLoopThreshold() = 0;

  protected:
    LoopThresholdListener() = default;
    LoopThresholdListener(const LoopThresholdListener&) = default;
    LoopThresholdListener& operator=(const LoopThresholdListener&) = default;
};

}  // namespace snipwell

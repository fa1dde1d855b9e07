#pragma once
// The task sequence of the level in play: turns the current task's progress into its two moments
// (the Next button at the client's NextBtnProgress, the task completing itself at
// AutoCompletePer), carries out Next, and the rewarded skip. One per game scene, on the UI
// manager's object, reached through Instance.
//
// The UI manager hands its good progress here from SetProgress once it has drawn its bars; the
// gameplay screen's Next (button, automatic, the shampoo's finish, the surprise screen's finish)
// ends in BtnNext. What the screens show at each moment goes through ILevelScreens.
//
// How a task reaches its end, by type: every task shows Next at NextBtnProgress and completes
// itself at AutoCompletePer; a wax task instead hides Next again at NextBtnProgress and hands over
// to the client's strip (its peeling then reports progress 1); a spa task swaps the dirty hair for
// the styled hair there; every type but shampoo presses Next by itself 2 s after completing (the
// shampoo tool finishes its task itself).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/client.h"

namespace snipwell {

class TaskSequence : public snip::Behaviour {
  public:
    TaskSequence() = default;
    ~TaskSequence() override;

    /// The live sequence: set when one is created while none is live; null once it is destroyed.
    static inline snip::Handle<TaskSequence> Instance;

    /// The Next moment of the current task has happened.
    bool IsConfetti75 = false;
    /// The auto-complete moment of the current task has happened.
    bool IsConfetti100 = false;
    /// A rewarded skip is in progress: the next Next finishes the level.
    bool IsSkip = false;

    /// Takes Instance when none is live.
    void Awake() override;

    /// The good progress of the current task (0..1; clamped) as the UI manager took it: at or
    /// above AutoCompletePer the task completes itself (once), at or above NextBtnProgress Next
    /// shows (its moment once), below it Next hides. Ignored unless the level is working.
    void SetProgress(float good);
    /// Next: the tool goes, then the next task, or the end of the level on the last task or
    /// after a skip.
    void BtnNext();
    /// The automatic Next: the gameplay screen's Next when there is one, else BtnNext.
    void AutoNext();
    /// The rewarded skip: every task's visuals complete, and the level ends 2 s later. Refused
    /// (false, with a warning) unless the level is working: a reward that comes back after the
    /// level has ended would otherwise end the next client's level on its first Next.
    bool SkipLevel();
    /// Clears the per-task moments (Next and level end do it; so does the level-end screen).
    void ResetTaskState();

  private:
    void NextMoment(Client& client, const snipwell::TaskDetails& task);
    void AutoCompleteMoment(Client& client, const snipwell::TaskDetails& task);
    void HideTool();

    /// The client whose stray progress outside its work was last reported (one line per client).
    snip::Handle<Client> strayWarnedFor;
};

}  // namespace snipwell

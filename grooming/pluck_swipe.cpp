#include "grooming/pluck_swipe.h"

#include "engine/core/input.h"
#include "game/game_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/tool.h"

namespace snipwell {

PluckSwipe::~PluckSwipe() = default;

void PluckSwipe::Update() {
    const snip::Vector3 finger = snip::Input::mousePosition();
    if (snip::Input::GetMouseButtonDown(0)) startPos = finger;
    if (!snip::Input::GetMouseButton(0)) return;
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
    if (finger.y < startPos.y) {
        GameManager* manager = GameManager::Instance.Get();
        Tool* tool = manager ? manager->CurrentTool.Get() : nullptr;
        // Only shown tweezers that hold a hair are pulled: a free tool sits at its resting place,
        // low enough to count as a hair pulled out at the first step, and the tool hidden after
        // the last hair would count more plucks.
        if (tool && tool->IsPlucking && tool->gameObject()->activeInHierarchy()) tool->Plucking();
    }
    startPos = finger;
}

}  // namespace snipwell

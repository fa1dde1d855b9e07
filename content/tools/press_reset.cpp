/*
 * On enable, clears "Press" before playing "Idle", which would otherwise transition straight back.
 */
#include "content/tools/press_reset.h"

namespace snipwell::content {

void ToolPressReset::OnEnable() {
    snip::Animator* a = animator.Get();
    if (!a) return;
    a->SetBool("Press", false);
    a->Play("Idle");
}

}  // namespace snipwell::content

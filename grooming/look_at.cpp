/*
 * Start caches the object's own transform; Update aims it at LookTrans, skipping frames where
 * either is missing.
 */
#include "grooming/look_at.h"

namespace snipwell {

void LookAt::Start() { myTrans = transform(); }

void LookAt::Update() {
    snip::Transform* own = myTrans.Get();
    const snip::Transform* target = LookTrans.Get();
    if (!own || !target) return;
    own->LookAt(*target);
}

}  // namespace snipwell

/*
 * On Awake, asks the world that owns its object to keep it across scene changes.
 */
#include "game/dont_destroy_obj_on_load.h"

#include "engine/core/world.h"

namespace snipwell {

DontDestroyObjOnLoad::~DontDestroyObjOnLoad() = default;

void DontDestroyObjOnLoad::Awake() {
    gameObject()->world()->DontDestroyOnLoad(gameObject());
}

}  // namespace snipwell

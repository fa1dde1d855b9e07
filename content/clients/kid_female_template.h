#pragma once
// The companion who brings a kid to the salon: a standing woman in a top and jeans, with the
// KidFemale component and its three animators (body, top, jeans).

#include "content/clients/client_build.h"
#include "engine/scene/prefab.h"

namespace snipwell::content {

/// The companion template for a kid whose companion looks like `look`.
snip::Prefab KidFemaleTemplate(const CompanionSpec& look);

}  // namespace snipwell::content

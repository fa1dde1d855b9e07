#pragma once
// Markers on the pimple task's objects, without fields or behaviour of their own.

#include "engine/core/component.h"

namespace snipwell {

/// Marks the object that takes the squeeze swipes.
class PimpleSwipe final : public snip::Behaviour {
  public:
    PimpleSwipe() = default;
};

/// Marks the pimple tool's model.
class PimpleTool final : public snip::Behaviour {
  public:
    PimpleTool() = default;
};

}  // namespace snipwell

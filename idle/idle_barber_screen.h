#pragma once
// The training centre's screen marker: a component with no behaviour of its own.

#include "engine/core/component.h"

namespace snipwell {

class IdleBarberScreen : public snip::Behaviour {};

}  // namespace snipwell

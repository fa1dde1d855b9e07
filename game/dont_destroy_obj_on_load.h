#pragma once
// Marks its object, when created, to survive scene changes (it moves to the world's persistent
// scene). On a child object the whole hierarchy from its root survives, with a warning.

#include "engine/core/component.h"

namespace snipwell {

class DontDestroyObjOnLoad : public snip::Behaviour {
  public:
    DontDestroyObjOnLoad() = default;
    ~DontDestroyObjOnLoad() override;

    void Awake() override;
};

}  // namespace snipwell
